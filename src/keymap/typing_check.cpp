#include "typing_check.h"

#include "keymap/x_keymap.h"
#include "platform/x_scan_codes.h"

namespace morva {

namespace {
constexpr uint32_t kSpace = 0x20, kKeypadSpace = 0xff80;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kKeypadEnter = 0xff8d;
constexpr uint32_t kKeypadZero = 0xffb0;
constexpr size_t kShift = 0, kControl = 2;
constexpr size_t kMod1 = 3; // Mod1 to Mod5: where Mode_switch takes effect
constexpr const char *kNeeded = "abcdefghijklmnopqrstuvwxyz0123456789";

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

// The character of "a" to "z" and "0" to "9" a keysym types, 0 for others:
// Latin-1 keysyms are their characters; keypad digits count as digits.
char neededCharacter(uint32_t keysym)
{
    if ((keysym >= 'a' && keysym <= 'z') || (keysym >= '0' && keysym <= '9'))
        return static_cast<char>(keysym);
    if (keysym >= kKeypadZero && keysym <= kKeypadZero + 9)
        return static_cast<char>('0' + (keysym - kKeypadZero));
    return 0;
}
} // namespace

TypingKeys typingKeysOf(const XKeyboardState &state)
{
    const std::array<uint8_t, 256> modifiers = modifiersByKeycode(state);
    TypingKeys keys;
    bool modeSwitch = false;
    for (uint32_t keycode = state.minKeycode; keycode <= state.maxKeycode; ++keycode) {
        if (!physical(keycode))
            continue;
        keys.shift = keys.shift || (modifiers[keycode] & (1u << kShift));
        keys.control = keys.control || (modifiers[keycode] & (1u << kControl));
        // Mode_switch works from the modifier it is on, pressed on its own.
        modeSwitch = modeSwitch || (state.keysym(keycode, 0) == kModeSwitch && (modifiers[keycode] >> kMod1) != 0);
    }
    // The columns a physical key reaches: plain, Shift, Mode_switch, both.
    const std::array<bool, 4> reached = {true, keys.shift, modeSwitch, keys.shift && modeSwitch};
    std::string typed;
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
            keys.space = keys.space || keysym == kSpace || keysym == kKeypadSpace;
            if (const char c = neededCharacter(keysym))
                typed += c;
        }
    }
    for (const char *c = kNeeded; *c; ++c) {
        if (typed.find(*c) == std::string::npos)
            keys.untypable += *c;
    }
    return keys;
}

std::string missingTypingText(const TypingKeys &keys, const std::function<std::string(const std::string &)> &keyWord)
{
    std::string text;
    auto add = [&text](const std::string &item) { text += (text.empty() ? "" : ", ") + item; };
    for (char c : keys.untypable)
        add(std::string(1, c));
    for (const auto &[present, key] : {std::pair{keys.space, "Space"}, std::pair{keys.enter, "Enter"},
                                       std::pair{keys.shift, "Shift"}, std::pair{keys.control, "Ctrl"}}) {
        if (!present)
            add(keyWord(key));
    }
    return text;
}

} // namespace morva
