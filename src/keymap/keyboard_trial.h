#pragma once
// Typing with the keyboard being edited, without applying it anywhere: its
// XKB export compiled by libxkbcommon, a keyboard state fed by physical key
// presses (X keycodes, as the desktop reports them, matched to the
// keyboard's keys through our scan code table), and libxkbcommon's compose
// state over the keyboard's own compose sequences and the locale's (dead
// keys). What "Try the Keyboard" runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

struct TrialKey {
    uint32_t keysym = 0;   // what the key typed, 0 for none
    std::string text;      // the characters to insert (UTF-8), may be empty
    bool composing = false; // a dead key or compose sequence waits for its next key
};

class KeyboardTrial {
public:
    KeyboardTrial();
    ~KeyboardTrial();
    KeyboardTrial(const KeyboardTrial &) = delete;
    KeyboardTrial &operator=(const KeyboardTrial &) = delete;

    // Compiles the keyboard again when it changed since the last call (the
    // keys held are let go). False, with libxkbcommon's reason, when it
    // cannot be compiled.
    bool follow(const CMorvaDoc &doc, const std::string &locale, std::string &error);

    // A key pressed or released, by its X keycode (Qt's native scan code).
    TrialKey press(uint32_t xKeycode);
    void release(uint32_t xKeycode);
    // Every key let go and any sequence ended: what the window does when it
    // loses or gains the focus, as keys pressed or let go elsewhere never
    // reach it.
    void releaseAll();

    // The modifiers in effect ("Shift", "Mod5"), and the group (1 to 4).
    std::vector<std::string> activeModifiers() const;
    int group() const;
    bool composing() const;

private:
    void resetCompose();
    struct State;
    std::unique_ptr<State> m;
};

} // namespace morva
