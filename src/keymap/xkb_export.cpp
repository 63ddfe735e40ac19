#include "xkb_export.h"

#include "platform/printable_text.h"

#include <cstdio>
#include <sstream>

namespace morva {

namespace {
// A group's keysyms without the NoSymbols at its end; at least one.
std::string groupText(const XKeysym &level1, const XKeysym &level2)
{
    std::string text = "[ " + keysymText(level1);
    if (level2.value != 0)
        text += ", " + keysymText(level2);
    return text + " ]";
}

// A name fit for a string in the keymap.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text)
        out += (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    return out + '"';
}
} // namespace

std::string xkbKeyName(uint32_t keycode)
{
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
        << "    xkb_types \"complete\" { include \"complete\" };\n"
        << "    xkb_compat \"complete\" { include \"complete\" };\n"
        << "    xkb_symbols \"morva\" {\n"
        << "        name[Group1] = " << quoted(source) << ";\n";
    for (const XKey &key : map.keys) {
        out << "        key " << xkbKeyName(key.keycode) << " { ";
        if (!key.repeat)
            out << "repeat = false, ";
        out << "symbols[Group1] = " << groupText(key.columns[0], key.columns[1]);
        if (key.columns[2].value != 0 || key.columns[3].value != 0)
            out << ", symbols[Group2] = " << groupText(key.columns[2], key.columns[3]);
        out << " };\n";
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
