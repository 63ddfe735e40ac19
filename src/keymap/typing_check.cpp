#include "typing_check.h"

#include "keymap/keysym_names.h"
#include "platform/x_scan_codes.h"

#include <QChar>

namespace morva {

namespace {
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kKeypadEnter = 0xff8d;
constexpr uint32_t kModeSwitch = 0xff7e;
constexpr size_t kShift = 0;
constexpr size_t kMod1 = 3; // Mod1 to Mod5: where Mode_switch takes effect

// A keycode that some keyboard sends: one the scan code table knows.
bool physical(uint32_t keycode)
{
    return scanCodeFromXKeycode(keycode) != 0;
}

std::array<uint8_t, 256> modifiersByKeycode(const XKeyboardState &state)
{
    std::array<uint8_t, 256> bits{};
    for (size_t m = 0; m < state.modifiers.size(); ++m)
        for (uint8_t keycode : state.modifiers[m])
            bits[keycode] = static_cast<uint8_t>(bits[keycode] | (1u << m));
    return bits;
}
} // namespace

TypingKeys typingKeysOf(const XKeyboardState &state)
{
    const std::array<uint8_t, 256> modifiers = modifiersByKeycode(state);
    bool shift = false, modeSwitch = false;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        if (!physical(keycode))
            continue;
        shift = shift || (modifiers[keycode] & (1u << kShift));
        // Mode_switch works from the modifier it is on, pressed on its own.
        modeSwitch = modeSwitch || (state.keysym(keycode, 0) == kModeSwitch && (modifiers[keycode] >> kMod1) != 0);
    }
    // The columns a physical key reaches: plain, Shift, Mode_switch, both.
    const std::array<bool, 4> reached = {true, shift, modeSwitch, shift && modeSwitch};
    TypingKeys keys;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        // A key that stands for a modifier changes what others type; pressed
        // it types nothing a user can go on with.
        if (!physical(keycode) || modifiers[keycode] != 0)
            continue;
        for (int column = 0; column < 4 && column < state.keysymsPerKeycode; ++column) {
            if (!reached[static_cast<size_t>(column)])
                continue;
            const uint32_t keysym = state.keysym(keycode, column);
            keys.enter = keys.enter || keysym == kReturn || keysym == kKeypadEnter;
            keys.letter = keys.letter || QChar::isLetter(keysymCharacter(keysym));
        }
    }
    return keys;
}

} // namespace morva
