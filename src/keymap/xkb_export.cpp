#include "xkb_export.h"

#include "platform/printable_text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace morva {

namespace {
// A group's keysyms without the NoSymbol at its end; at least one.
std::vector<XKeysym> pairGroupLevels(const XKeysym &level1, const XKeysym &level2)
{
    if (level2.value == 0)
        return {level1};
    return {level1, level2};
}

// A name fit for a string in the keymap.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text)
        out += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return out + '"';
}

// The key's symbols: columns 1 and 2 as group 1, columns 3 and 4 as group 2
// where they differ. A key of F1 to F12 or of the keypad's operators keeps
// the Ctrl+Alt level xkeyboard-config gives it (sessionControlOf): the text
// consoles, the grabs and video modes.
std::string keySymbols(const XKeymap &map, const XKey &key)
{
    const std::vector<XKeysym> first = pairGroupLevels(key.columns[0], key.columns[1]);
    const bool hasSecond = key.columns[2].value != 0 || key.columns[3].value != 0;
    const std::vector<XKeysym> second = hasSecond ? pairGroupLevels(key.columns[2], key.columns[3]) : first;
    const bool ownSecond = !sameLevels(first, second);
    std::string text;
    const XKeysym control = sessionControlOf(first[0].value);
    if (control.value) {
        const XKeysym &shifted = first.back();
        text = groupStatement("CTRL+ALT", {first[0], shifted, first[0], shifted, control}, 1);
    } else {
        // An oss keypad's Mode_switch levels are characters of its own; a
        // second layout's keypad has keypad keysyms there.
        text = groupStatement(neededKeyType(map, first, ownSecond && !isKeypadKeysym(second[0].value)), first, 1);
    }
    if (ownSecond)
        text += ", " + groupStatement(neededKeyType(map, second), second, 2);
    return text;
}
} // namespace

std::string xkbKeyName(uint32_t keycode)
{
    // XKB key names hold at most four characters: K and three digits fill them, up to <K255>.
    char name[16];
    std::snprintf(name, sizeof name, "<K%03u>", keycode);
    return name;
}

std::string xkbKeymap(const XKeymap &map, const std::string &source)
{
    std::ostringstream out;
    out << "// The keyboard " << printableText(source) << " as an XKB keymap (morva-kbf export-xkb).\n"
        << "// Columns 1 and 2: group 1; columns 3 and 4: group 2, selected by Mode_switch.\n";
    out << leftOutComments(map, "//");
    out << "xkb_keymap {\n"
        << "    xkb_keycodes \"morva\" {\n"
        << "        minimum = 8;\n"
        << "        maximum = 255;\n";
    for (const XKey &key : map.keys)
        out << "        " << xkbKeyName(key.keycode) << " = " << key.keycode << ";\n";
    out << "    };\n"
        << "    xkb_types \"complete\" {\n"
        << "        include \"complete\"\n"
        << "        // xkeyboard-config's FOUR_LEVEL_MIXED_KEYPAD in a group of two levels: the digit with\n"
        << "        // Shift or Num Lock, for keypads that have levels of their own with Mode_switch.\n"
        << "        type \"MORVA_MIXED_KEYPAD\" {\n"
        << "            modifiers = Shift+NumLock;\n"
        << "            map[Shift] = Level2;\n"
        << "            map[NumLock] = Level2;\n"
        << "            level_name[Level1] = \"Base\";\n"
        << "            level_name[Level2] = \"Number\";\n"
        << "        };\n"
        << "    };\n"
        << "    xkb_compat \"complete\" { include \"complete\" };\n"
        << "    xkb_symbols \"morva\" {\n"
        << "        name[Group1] = " << quoted(source) << ";\n";
    for (const XKey &key : map.keys) {
        out << "        key " << xkbKeyName(key.keycode) << " { ";
        if (!key.repeat)
            out << "repeat = false, ";
        out << keySymbols(map, key) << " };\n";
    }
    for (size_t m = 0; m < kXModifierNames.size(); ++m) {
        std::string keys;
        for (const XKey &key : map.keys) {
            if (key.modifiers & (1u << m))
                keys += (keys.empty() ? "" : ", ") + xkbKeyName(key.keycode);
        }
        if (!keys.empty())
            out << "        modifier_map " << kXModifierNames[m] << " { " << keys << " };\n";
    }
    out << "    };\n"
        << "};\n";
    return out.str();
}

} // namespace morva
