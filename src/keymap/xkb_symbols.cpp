#include "xkb_symbols.h"

#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "platform/printable_text.h"

#include <QString>

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>

namespace morva {

namespace {
// The keys every layout gets from the evdev rules around it (model pc105:
// "pc" before the layout, "inet(evdev)" after it), and the evdev keycodes'
// names, as libxkbcommon compiles them.
struct IncludedKey {
    XKey key;          // as bindKeysFromState would bind it
    size_t levels = 0; // of its first group
};
struct Included {
    std::map<uint32_t, std::string> names;
    std::map<uint32_t, IncludedKey> keys;
};

const Included &included()
{
    static const Included cache = [] {
        Included in;
        std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                            &xkb_context_unref);
        if (!context)
            return in;
        xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
        const char *text = "xkb_keymap {\n"
                           "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                           "  xkb_types { include \"complete\" };\n"
                           "  xkb_compat { include \"complete\" };\n"
                           "  xkb_symbols { include \"pc+inet(evdev)\" };\n"
                           "};\n";
        std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
            xkb_keymap_new_from_string(context.get(), text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS),
            &xkb_keymap_unref);
        if (!keymap)
            return in;
        for (const XKey &key : xKeymapOfState(xKeyboardStateOf(keymap.get())).keys) {
            if (const char *name = xkb_keymap_key_get_name(keymap.get(), key.keycode))
                in.names[key.keycode] = name;
            if (xkb_keymap_num_layouts_for_key(keymap.get(), key.keycode) > 0)
                in.keys[key.keycode] = {key, xkb_keymap_num_levels_for_key(keymap.get(), key.keycode, 0)};
        }
        return in;
    }();
    return cache;
}

// The keys of the main block, which layouts define (TLDE, AE01 to AB11,
// BKSL, LSGT, SPCE): always written, as the first layout of a desktop may
// give them other symbols than the rules do.
bool isAlphanumericKey(const std::string &name)
{
    if (name == "TLDE" || name == "BKSL" || name == "LSGT" || name == "SPCE")
        return true;
    return name.size() == 4 && name[0] == 'A' && std::string("EDCB").find(name[1]) != std::string::npos
           && std::isdigit(static_cast<unsigned char>(name[2])) && std::isdigit(static_cast<unsigned char>(name[3]));
}

bool sameKey(const XKey &a, const XKey &b)
{
    return typesAlike(a, b) && a.modifiers == b.modifiers && a.repeat == b.repeat;
}

// A group's levels without the repeats the X meaning adds: one level where
// both are one keysym, two where 3 and 4 repeat 1 and 2.
std::vector<XKeysym> groupLevels(std::vector<XKeysym> l)
{
    if (l.size() == 4 && l[2].value == l[0].value && l[3].value == l[1].value)
        l.resize(2);
    if (l.size() == 2 && l[1].value == l[0].value)
        l.resize(1);
    return l;
}

// At least as many levels as the includes give the key (from their
// definition, levels the file leaves out would stay): a key the includes
// give a Ctrl+Alt level (F1 to F12, the keypad's operators) keeps it.
std::vector<XKeysym> padded(std::vector<XKeysym> l, size_t includedLevels)
{
    if (includedLevels <= l.size())
        return l;
    while (l.size() < 2)
        l.push_back(l.back());
    if (includedLevels > 2 && l.size() == 2) {
        l.push_back(l[0]);
        l.push_back(l[1]);
    }
    if (includedLevels > 4) {
        const XKeysym control = sessionControlOf(l[0].value);
        l.push_back(control.value ? control : l[0]);
    }
    return l;
}

// A group of the key, its type named only where libxkbcommon would choose
// another (neededKeyType).
std::string symbols(const XKeymap &map, const std::vector<XKeysym> &levels, int group)
{
    return groupStatement(neededKeyType(map, levels), levels, group);
}

// Whether the keyboard's columns 3 and 4 are a second group: no key types
// Mode_switch, some key switches groups, and some key has a pair 3-4 of
// its own.
bool hasSecondGroup(const XKeymap &map)
{
    bool groupKeys = false, ownPair = false;
    for (const XKey &key : map.keys) {
        const std::array<XKeysym, 4> t = typedColumns(key);
        for (const XKeysym &k : t) {
            if (k.value == kModeSwitch)
                return false;
            groupKeys = groupKeys || isGroupKeysym(k.value);
        }
        ownPair = ownPair || t[2].value != t[0].value || t[3].value != t[1].value;
    }
    return groupKeys && ownPair;
}

// The key repeats where nothing says otherwise: it stands for no modifier
// and its keysym is no modifier's.
bool repeatsByDefault(const XKey &key, uint32_t plain)
{
    return key.modifiers == 0 && !isModifierKeysym(plain);
}
} // namespace

XkbSymbols xkbSymbols(const XKeymap &map, const std::string &name, const std::string &source)
{
    const Included &in = included();
    XkbSymbols out;
    out.secondGroup = hasSecondGroup(map);
    std::ostringstream text;
    text << kXkbSymbolsMark << name << ", installed from " << printableText(source) << "; morva-kbf uninstall-xkb " << name
         << " removes it.\n";
    if (out.secondGroup)
        text << "// Columns 1 and 2 of each key are group 1, columns 3 and 4 group 2, as the keyboard's group keys"
                " switch them.\n";
    else
        text << "// Columns 1 to 4 of each key are levels 1 to 4; Mode_switch is AltGr (ISO_Level3_Shift).\n";
    text << "// Keys the evdev rules give every layout (modifiers, function keys, the keypad) are written only where"
            " the keyboard changes them.\n";
    text << leftOutComments(map, "//");
    text << "default partial alphanumeric_keys modifier_keys\n"
         << "xkb_symbols \"basic\" {\n"
         << "    name[Group1] = \"" << QString::fromUtf8(name.c_str()).toHtmlEscaped().toStdString() << "\";\n";
    std::map<size_t, std::string> modifierKeys; // modifier -> its keys
    for (const XKey &key : map.keys) {
        const auto named = in.names.find(key.keycode);
        if (named == in.names.end()) {
            out.leftOut.push_back(key.keyName);
            text << "    // " << printableText(key.keyName) << ": no name in the evdev keycodes, left out\n";
            continue;
        }
        const auto inc = in.keys.find(key.keycode);
        if (!isAlphanumericKey(named->second) && inc != in.keys.end() && sameKey(key, inc->second.key))
            continue;
        const size_t includedLevels = inc == in.keys.end() ? 0 : inc->second.levels;
        std::array<XKeysym, 4> t = typedColumns(key);
        if (!out.secondGroup) {
            for (XKeysym &k : t) {
                if (k.value == kModeSwitch)
                    k = {kLevel3Shift, "ISO_Level3_Shift"};
            }
        }
        const std::string keyName = "<" + named->second + ">";
        text << "    key " << keyName << " { ";
        if (key.repeat != repeatsByDefault(key, t[0].value))
            text << "repeat = " << (key.repeat ? "true" : "false") << ", ";
        if (out.secondGroup) {
            const std::vector<XKeysym> first = groupLevels({t[0], t[1]});
            const std::vector<XKeysym> second = groupLevels({t[2], t[3]});
            text << symbols(map, padded(first, includedLevels), 1);
            if (!sameLevels(first, second))
                text << ", " << symbols(map, second, 2);
        } else {
            text << symbols(map, padded(groupLevels({t[0], t[1], t[2], t[3]}), includedLevels), 1);
        }
        text << " };\n";
        for (size_t m = 0; m < kXModifierNames.size(); ++m) {
            // AltGr's Mod5 comes with ISO_Level3_Shift from the rules'
            // includes; set on the key it would also act in the groups of
            // the desktop's other layouts, where the key is Alt.
            if (!(key.modifiers & (1u << m)) || (m == kMod5 && t[0].value == kLevel3Shift))
                continue;
            std::string &keys = modifierKeys[m];
            keys += (keys.empty() ? "" : ", ") + keyName;
        }
    }
    for (const auto &[m, keys] : modifierKeys)
        text << "    modifier_map " << kXModifierNames[m] << " { " << keys << " };\n";
    text << "};\n";
    out.text = text.str();
    return out;
}

} // namespace morva
