/*
 * Turns a document's key bindings into a keymap ordered by X keycode and works out from it what an
 * export has to write. xKeymapOf builds the map; the later functions only read it or plain keysym
 * values. For a group of levels, neededKeyType picks a type name, asking pcLevelTwoType first when
 * there are two levels, and groupStatement joins that name with the symbols as keysymText spells
 * them. Because pcLevelTwoType searches the whole map for partner keys, the map must be complete
 * before types are asked for.
 */
#include "x_keymap.h"

#include "app/keysym_table.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "platform/printable_text.h"
#include "platform/x_scan_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace morva {

namespace {
// Tests only the shape of the name and looks nothing up, so an unknown word made of letters passes
// too.
bool isKeysymName(const std::string &name)
{
    // The digits are keysyms "0" to "9" to both xmodmap and XKB; longer
    // numbers would be read as keysym values.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return true;
    // A first character that is not a letter sends "12" or "0x41" back to keysymText, which then
    // writes the value instead. The cast matters because isalpha is undefined for negative char
    // values.
    if (name.empty() || name == "NoSymbol" || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
} // namespace

XKeymap xKeymapOf(const CMorvaDoc &doc)
{
    XKeymap map;
    for (const auto &key : doc.keys()) {
        const uint32_t keycode = xKeycodeFromScanCode(key.m_scanCode);
        if (keycode == 0) {
            // A key without a name is reported by its scan code, so that the export's comment
            // still identifies it.
            map.unmapped.push_back(key.m_keyName.empty() ? scanCodeText(key.m_scanCode) : key.m_keyName);
            continue;
        }
        XKey x;
        x.keycode = keycode;
        x.scanCode = key.m_scanCode;
        x.keyName = key.m_keyName;
        for (size_t c = 0; c < x.columns.size(); ++c) {
            // Value and name come from separate fields of the binding: comparisons use the value,
            // while the name serves only for output.
            x.columns[c].value = keysymValue(key.m_binding.m_valueText[c]);
            x.columns[c].name = key.m_binding.m_keysymName[c];
        }
        // Bit m follows the order of kXModifierBindings: Control at index 2 sets 0x04, Mod5 at
        // index 7 sets 0x80.
        for (size_t m = 0; m < kXModifierBindings.size(); ++m) {
            if (key.m_binding.isSet(kXModifierBindings[m]))
                x.modifiers = static_cast<uint8_t>(x.modifiers | (1u << m));
        }
        x.repeat = key.m_binding.isSet(ModRepeat);
        map.keys.push_back(std::move(x));
    }
    // Keys that share a keycode are all kept, and the stable sort leaves them in document order.
    std::stable_sort(map.keys.begin(), map.keys.end(), [](const XKey &a, const XKey &b) { return a.keycode < b.keycode; });
    return map;
}

std::string leftOutComments(const XKeymap &map, const std::string &commentMark)
{
    std::string text;
    for (const std::string &key : map.unmapped)
        text += commentMark + " The key " + printableText(key) + " has no X keycode and is left out.\n";
    return text;
}

std::array<XKeysym, 4> typedColumns(const XKey &key)
{
    std::array<XKeysym, 4> t = key.columns;
    // This must come before the pair 3-4 is filled, which copies column 2: a, 0, 0, 0 becomes a,
    // a, a, a.
    if (t[1].value == 0)
        t[1] = t[0];
    // With a, A, b, 0 the result is a, A, b, b. With a, A, 0, B neither branch applies and the
    // third column stays NoSymbol.
    if (t[2].value == 0 && t[3].value == 0) {
        t[2] = t[0];
        t[3] = t[1];
    } else if (t[3].value == 0) {
        t[3] = t[2];
    }
    return t;
}

bool typesAlike(const XKey &a, const XKey &b)
{
    // Compares the filled columns, so a key with only "a" equals one with "a" in all four; names
    // play no part.
    const std::array<XKeysym, 4> x = typedColumns(a), y = typedColumns(b);
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].value != y[i].value)
            return false;
    }
    return true;
}

bool isModifierKeysym(uint32_t keysym)
{
    return (keysym >= 0xffe1 && keysym <= 0xffee) || keysym == 0xff7e || keysym == 0xff7f
           || (keysym >= 0xfe01 && keysym <= 0xfe13);
}

bool isKeypadKeysym(uint32_t keysym) { return keysym >= 0xff80 && keysym <= 0xffbd; }

// This range lies inside that of isKeypadKeysym, so a motion keysym counts as a keypad keysym as
// well.
bool isKeypadMotionKeysym(uint32_t keysym) { return keysym >= 0xff95 && keysym <= 0xff9f; }

bool isGroupKeysym(uint32_t keysym) { return keysym >= 0xfe06 && keysym <= 0xfe0f; }

namespace {
// Whether a key of one of these keysyms has a group keysym as its second level.
bool switchesGroupsWith(const XKeymap &map, std::initializer_list<uint32_t> modifiers)
{
    for (const XKey &key : map.keys) {
        if (std::find(modifiers.begin(), modifiers.end(), key.columns[0].value) != modifiers.end()
            && isGroupKeysym(key.columns[1].value))
            return true;
    }
    return false;
}
} // namespace

const char *pcLevelTwoType(const XKeymap &map, uint32_t level1, uint32_t level2)
{
    // Control is tried before Alt, so a map where keys of both switch groups gets
    // "PC_CONTROL_LEVEL2".
    if ((level1 == 0xffe1 || level1 == 0xffe2) && isGroupKeysym(level2)) { // Shift_L, Shift_R
        if (switchesGroupsWith(map, {0xffe3, 0xffe4})) // Control_L, Control_R
            return "PC_CONTROL_LEVEL2";
        if (switchesGroupsWith(map, {0xffe9, 0xffea, 0xffe7, 0xffe8})) // Alt_L, Alt_R, Meta_L, Meta_R
            return "PC_ALT_LEVEL2";
        return nullptr;
    }
    struct Pair {
        uint32_t level1, level2;
        const char *type;
    };
    static constexpr Pair kPairs[] = {
        {0xff61, 0xff15, "PC_ALT_LEVEL2"},     // Print, Sys_Req
        {0xff61, 0xff62, "PC_ALT_LEVEL2"},     // Print, Execute (jp)
        {0xff2a, 0xff21, "PC_ALT_LEVEL2"},     // Zenkaku_Hankaku, Kanji
        {0xff27, 0xff24, "PC_ALT_LEVEL2"},     // Hiragana_Katakana, Romaji
        {0xff13, 0xff6b, "PC_CONTROL_LEVEL2"}, // Pause, Break
    };
    for (const Pair &pair : kPairs) {
        if (pair.level1 == level1 && pair.level2 == level2)
            return pair.type;
    }
    return nullptr;
}

XKeysym sessionControlOf(uint32_t keysym)
{
    constexpr uint32_t kF1 = 0xffbe, kF12 = 0xffc9, kSwitchVt1 = 0x1008fe01;
    // F5 is 0xffc2, 4 past F1, which gives 0x1008fe05 and "XF86Switch_VT_5".
    if (keysym >= kF1 && keysym <= kF12)
        return {kSwitchVt1 + (keysym - kF1), "XF86Switch_VT_" + std::to_string(keysym - kF1 + 1)};
    switch (keysym) {
    case 0xffaf: return {0x1008fe20, "XF86Ungrab"};     // KP_Divide
    case 0xffaa: return {0x1008fe21, "XF86ClearGrab"};  // KP_Multiply
    case 0xffab: return {0x1008fe22, "XF86Next_VMode"}; // KP_Add
    case 0xffad: return {0x1008fe23, "XF86Prev_VMode"}; // KP_Subtract
    default: return {};
    }
}

bool isSessionControl(uint32_t keysym)
{
    // The bounds mirror what sessionControlOf returns, F12 giving 0x1008fe0c; a control added
    // there needs its value covered here.
    return (keysym >= 0x1008fe01 && keysym <= 0x1008fe0c) || (keysym >= 0x1008fe20 && keysym <= 0x1008fe23);
}

std::string neededKeyType(const XKeymap &map, const std::vector<XKeysym> &levels, bool mixedKeypad)
{
    if (levels.size() > 4)
        return "CTRL+ALT";
    // Leaves before levels[1] is read below; a single level needs no named type.
    if (levels.size() < 2)
        return std::string();
    const bool motion = isKeypadMotionKeysym(levels[0].value);
    const bool keypad = isKeypadKeysym(levels[0].value) || isKeypadKeysym(levels[1].value);
    if (levels.size() == 2) {
        // Asked before the keypad rules, and only for two levels; larger groups never get a PC
        // type.
        if (const char *pc = pcLevelTwoType(map, levels[0].value, levels[1].value))
            return pc;
        if (motion)
            return mixedKeypad ? "MORVA_MIXED_KEYPAD" : std::string();
        return keypad ? "TWO_LEVEL" : std::string();
    }
    // The third level decides: KP_Home, KP_7, U2714 needs the mixed type, while a keypad keysym in
    // third place leaves the choice automatic.
    if (motion)
        return isKeypadKeysym(levels[2].value) ? std::string() : "FOUR_LEVEL_MIXED_KEYPAD";
    return keypad ? "FOUR_LEVEL" : std::string();
}

std::string groupStatement(const std::string &type, const std::vector<XKeysym> &levels, int group)
{
    const std::string g = "[Group" + std::to_string(group) + "]";
    // An empty type drops the whole type clause, leaving for example: symbols[Group2] = [ b, B ].
    std::string text = (type.empty() ? std::string() : "type" + g + " = \"" + type + "\", ") + "symbols" + g + " = [ ";
    for (size_t i = 0; i < levels.size(); ++i)
        text += (i ? ", " : "") + keysymText(levels[i]);
    return text + " ]";
}

bool sameLevels(const std::vector<XKeysym> &a, const std::vector<XKeysym> &b)
{
    // The sizes are compared first because this form of std::equal reads as many elements from b
    // as a holds.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](const XKeysym &x, const XKeysym &y) { return x.value == y.value; });
}

std::string keysymText(const XKeysym &keysym)
{
    // The value is tested before the name, so a column of value 0 is written as NoSymbol even if
    // it carries a name.
    if (keysym.value == 0)
        return "NoSymbol";
    if (isKeysymName(keysym.name))
        return keysym.name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", keysym.value);
    return hex;
}

} // namespace morva
