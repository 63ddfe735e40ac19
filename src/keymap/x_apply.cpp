#include "x_apply.h"

#include "binding/scan_code.h"
#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "platform/x_scan_codes.h"

#include <algorithm>
#include <cstdio>

namespace morva {

XKeyboardState stateWithKeymap(const XKeyboardState &current, const XKeymap &map)
{
    XKeyboardState next = current;
    next.xkbKeys.clear(); // the server makes its own of the new rows
    next.freshKeys.reset();
    next.keysymsPerKeycode = std::max<uint8_t>(current.keysymsPerKeycode, 4);
    const size_t rows = static_cast<size_t>(current.maxKeycode - current.minKeycode + 1);
    next.keysyms.assign(rows * next.keysymsPerKeycode, 0);
    for (size_t row = 0; row < rows; ++row)
        for (int c = 0; c < current.keysymsPerKeycode; ++c)
            next.keysyms[row * next.keysymsPerKeycode + static_cast<size_t>(c)] =
                current.keysym(static_cast<uint32_t>(current.minKeycode + row), c);
    std::bitset<256> ours;
    for (const XKey &key : map.keys) {
        if (key.keycode < current.minKeycode || key.keycode > current.maxKeycode)
            continue;
        ours[key.keycode] = true;
        next.autoRepeat[key.keycode] = key.repeat;
        // A key whose four columns are what the server has keeps all it has:
        // its columns past the fourth with the key type and actions that
        // reach them (Ctrl+Alt+F1 to a text console, the keypad's
        // XF86Ungrab). The server can make them anew from no core row.
        bool same = true;
        for (int c = 0; c < 4; ++c)
            same = same && current.keysym(key.keycode, c) == key.columns[static_cast<size_t>(c)].value;
        if (same)
            continue;
        next.freshKeys[key.keycode] = true;
        const size_t row = key.keycode - current.minKeycode;
        for (int c = 0; c < next.keysymsPerKeycode; ++c)
            next.keysyms[row * next.keysymsPerKeycode + static_cast<size_t>(c)] =
                c < 4 ? key.columns[static_cast<size_t>(c)].value : 0;
    }
    for (size_t m = 0; m < next.modifiers.size(); ++m) {
        std::vector<uint8_t> codes;
        for (uint8_t code : current.modifiers[m])
            if (!ours[code])
                codes.push_back(code);
        for (const XKey &key : map.keys)
            if (ours[key.keycode] && (key.modifiers & (1u << m)))
                codes.push_back(static_cast<uint8_t>(key.keycode));
        next.modifiers[m] = codes;
    }
    return next;
}

namespace {
// The four columns of a keycode as a keyboard file holds them. Without a
// second group X shows the first again in columns 3 and 4; that copy is
// written out, so that the keyboard reads the same whichever way the
// server shows it. A layout's AltGr levels (columns 5 and 6 of such a row)
// take the Mode_switch columns instead, where the four-column model keeps
// them; foldsLevels says whether any key had them.
std::array<uint32_t, 4> columnsOf(const XKeyboardState &state, uint32_t keycode, bool foldLevels)
{
    std::array<uint32_t, 4> values;
    for (int c = 0; c < 4; ++c)
        values[static_cast<size_t>(c)] = state.keysym(keycode, c);
    const bool secondGroup = values[2] != 0 || values[3] != 0;
    const bool copiesFirst = values[2] == values[0] && values[3] == values[1];
    if (foldLevels && (!secondGroup || copiesFirst)
        && (state.keysym(keycode, 4) != 0 || state.keysym(keycode, 5) != 0)) {
        values[2] = state.keysym(keycode, 4);
        values[3] = state.keysym(keycode, 5);
    } else if (!secondGroup) {
        values[2] = values[0];
        values[3] = values[1];
    }
    for (uint32_t &value : values) {
        if (foldLevels && value == kLevel3Shift)
            value = kModeSwitch;
    }
    return values;
}

// Whether the keymap has one group with AltGr levels: no row has a second
// group of its own, and some row has a third level.
bool hasLevelsToFold(const XKeyboardState &state)
{
    bool levels = false;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        const uint32_t a = state.keysym(keycode, 0), b = state.keysym(keycode, 1);
        const uint32_t c = state.keysym(keycode, 2), d = state.keysym(keycode, 3);
        if ((c != 0 || d != 0) && (c != a || d != b))
            return false;
        levels = levels || state.keysym(keycode, 4) != 0;
    }
    return levels;
}

// The modifier that Mode_switch or AltGr is on in the modifier map (Mod5 in
// XKB layouts); -1 for none. The AltGr key made Mode_switch gets it, as
// programs that read the core modifier map look for Mode_switch there.
int modeSwitchModifier(const XKeyboardState &state)
{
    for (size_t m = 0; m < state.modifiers.size(); ++m) {
        for (uint8_t keycode : state.modifiers[m]) {
            const uint32_t keysym = state.keysym(keycode, 0);
            if (keysym == kModeSwitch || keysym == kLevel3Shift)
                return static_cast<int>(m);
        }
    }
    return -1;
}
} // namespace

std::vector<KeyNotCarried> keysNotCarried(const CMorvaDoc &doc, const XKeyboardState &state)
{
    const bool foldLevels = hasLevelsToFold(state);
    std::vector<KeyNotCarried> keys;
    for (const auto &key : doc.keys()) {
        const uint32_t keycode = xKeycodeFromScanCode(key.m_scanCode);
        if (keycode == 0 || keycode < state.minKeycode || keycode > state.maxKeycode)
            continue;
        const std::array<uint32_t, 4> carried = columnsOf(state, keycode, foldLevels);
        KeyNotCarried lost{key.m_keyName.empty() ? scanCodeText(key.m_scanCode) : key.m_keyName, key.m_scanCode, {}};
        for (int c = 4; c < state.keysymsPerKeycode; ++c) {
            uint32_t keysym = state.keysym(keycode, c);
            if (foldLevels && keysym == kLevel3Shift)
                keysym = kModeSwitch;
            if (keysym == 0 || isSessionControl(keysym)
                || std::find(carried.begin(), carried.end(), keysym) != carried.end()
                || std::find(lost.keysyms.begin(), lost.keysyms.end(), keysym) != lost.keysyms.end())
                continue;
            lost.keysyms.push_back(keysym);
        }
        if (!lost.keysyms.empty())
            keys.push_back(std::move(lost));
    }
    return keys;
}

std::string keysNotCarriedText(const std::vector<KeyNotCarried> &keys,
                               const std::function<std::string(uint32_t)> &keysymName)
{
    std::string text;
    for (const KeyNotCarried &key : keys) {
        text += (text.empty() ? "" : "; ") + key.keyName + ":";
        for (size_t i = 0; i < key.keysyms.size(); ++i) {
            std::string name = keysymName(key.keysyms[i]);
            if (name.empty()) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%x", key.keysyms[i]);
                name = hex;
            }
            text += (i ? ", " : " ") + name;
        }
    }
    return text;
}

XKeymap xKeymapOfState(const XKeyboardState &state)
{
    const bool foldLevels = hasLevelsToFold(state);
    const int modeSwitchMod = foldLevels ? modeSwitchModifier(state) : -1;
    XKeymap map;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        XKey key;
        key.keycode = keycode;
        key.scanCode = scanCodeFromXKeycode(keycode);
        const std::array<uint32_t, 4> values = columnsOf(state, keycode, foldLevels);
        for (size_t c = 0; c < 4; ++c)
            key.columns[c].value = values[c];
        for (size_t m = 0; m < kXModifierBindings.size(); ++m) {
            const auto &codes = state.modifiers[m];
            if (std::find(codes.begin(), codes.end(), keycode) != codes.end()
                || (static_cast<int>(m) == modeSwitchMod && values[0] == kModeSwitch))
                key.modifiers = static_cast<uint8_t>(key.modifiers | (1u << m));
        }
        key.repeat = state.autoRepeat[keycode];
        map.keys.push_back(std::move(key));
    }
    return map;
}

void setBindingColumn(CXsym &binding, size_t column, uint32_t keysym,
                      const std::function<std::string(uint32_t)> &keysymName)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", keysym);
    binding.m_valueText[column] = hex;
    const std::string name = keysym ? keysymName(keysym) : std::string();
    binding.m_keysymName[column] = keysym == 0 ? "NoSymbol" : name.empty() ? "0x" + std::string(hex) : name;
}

std::vector<std::string> bindKeysFromState(CMorvaDoc &doc, const XKeyboardState &state,
                                           const std::function<std::string(uint32_t)> &keysymName)
{
    const XKeymap fromState = xKeymapOfState(state);
    std::vector<std::string> unmapped;
    for (const auto &key : doc.keys()) {
        const uint32_t keycode = xKeycodeFromScanCode(key.m_scanCode);
        if (keycode == 0 || keycode < state.minKeycode || keycode > state.maxKeycode) {
            unmapped.push_back(key.m_keyName.empty() ? scanCodeText(key.m_scanCode) : key.m_keyName);
            continue;
        }
        const XKey &x = fromState.keys[keycode - state.minKeycode];
        CXsym binding;
        for (size_t c = 0; c < 4; ++c)
            setBindingColumn(binding, c, x.columns[c].value, keysymName);
        for (size_t m = 0; m < kXModifierBindings.size(); ++m)
            binding.setModifier(kXModifierBindings[m], (x.modifiers & (1u << m)) != 0);
        binding.setModifier(ModRepeat, x.repeat);
        binding.setModifier(ModNone, !x.modifiers && !x.repeat);
        doc.setKeyBinding(key, binding);
    }
    return unmapped;
}

} // namespace morva
