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
        const size_t row = key.keycode - current.minKeycode;
        for (int c = 0; c < next.keysymsPerKeycode; ++c)
            next.keysyms[row * next.keysymsPerKeycode + static_cast<size_t>(c)] =
                c < 4 ? key.columns[static_cast<size_t>(c)].value : 0;
        next.autoRepeat[key.keycode] = key.repeat;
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

std::vector<std::string> bindKeysFromState(CMorvaDoc &doc, const XKeyboardState &state,
                                           const std::function<std::string(uint32_t)> &keysymName)
{
    std::vector<std::string> unmapped;
    for (const auto &key : doc.m_keys) {
        const uint32_t keycode = xKeycodeFromScanCode(key->m_scanCode);
        if (keycode == 0 || keycode < state.minKeycode || keycode > state.maxKeycode) {
            unmapped.push_back(key->m_keyName.empty() ? scanCodeText(key->m_scanCode) : key->m_keyName);
            continue;
        }
        CXsym binding;
        std::array<uint32_t, 4> values;
        for (int c = 0; c < 4; ++c)
            values[static_cast<size_t>(c)] = state.keysym(keycode, c);
        // No second group means the first, to X: written out, so that the
        // keyboard reads the same whichever way the server shows it.
        if (values[2] == 0 && values[3] == 0) {
            values[2] = values[0];
            values[3] = values[1];
        }
        for (int c = 0; c < 4; ++c) {
            const uint32_t value = values[static_cast<size_t>(c)];
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", value);
            binding.m_valueText[static_cast<size_t>(c)] = hex;
            std::string name = value ? keysymName(value) : std::string();
            binding.m_keysymName[static_cast<size_t>(c)] = value == 0 ? "NoSymbol" : name.empty() ? "0x" + std::string(hex) : name;
        }
        bool any = false;
        for (size_t m = 0; m < kXModifierBindings.size(); ++m) {
            const auto &codes = state.modifiers[m];
            const bool on = std::find(codes.begin(), codes.end(), keycode) != codes.end();
            binding.setModifier(kXModifierBindings[m], on);
            any = any || on;
        }
        binding.setModifier(ModRepeat, state.autoRepeat[keycode]);
        binding.setModifier(ModNone, !any && !state.autoRepeat[keycode]);
        doc.setKeyBinding(*key, binding);
    }
    return unmapped;
}

} // namespace morva
