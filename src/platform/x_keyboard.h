#pragma once
// The keyboard state of a running X server, as the core protocol keeps it:
// the keysyms of every keycode, the modifier map and per-key auto-repeat;
// and the service that reads and writes it (xcb in the programs, a double
// in the tests).
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

struct XKeyboardState {
    uint8_t minKeycode = 8;
    uint8_t maxKeycode = 255;
    uint8_t keysymsPerKeycode = 0;
    std::vector<uint32_t> keysyms; // (max - min + 1) rows of keysymsPerKeycode
    std::array<std::vector<uint8_t>, 8> modifiers; // keycodes of Shift, Lock, Control, Mod1 ... Mod5
    std::bitset<256> autoRepeat; // per keycode
    // The XKB server's own description of its keys, as read (empty without
    // XKB). Written back with the rest, it restores the keymap exactly: the
    // core rows alone make an XKB server guess groups and types. A state
    // made from a keyboard carries none.
    std::vector<uint8_t> xkbKeys;
    // Keycodes whose XKB description the server makes anew from the rows
    // written, dropping what the layout fixed for them: the keys of a
    // keyboard being applied.
    std::bitset<256> freshKeys;

    uint32_t keysym(uint32_t keycode, int column) const;
    bool operator==(const XKeyboardState &other) const = default;
};

// Why there is no X keymap to use.
enum class XSessionProblem { None, Wayland, NoDisplay, Unreachable };

class XKeyboardServer {
public:
    virtual ~XKeyboardServer() = default;
    virtual XSessionProblem problem() const = 0;
    // The problem in a line of English, for morva-kbf; empty without one.
    virtual std::string unavailableReason() const = 0;
    virtual bool read(XKeyboardState &state, std::string &error) = 0;
    // Sets the mapping, the modifier map and the per-key repeat of state,
    // and then the XKB description it carries, if any. All or nothing: a
    // write the server refuses part way leaves the keymap as it was.
    virtual bool write(const XKeyboardState &state, std::string &error) = 0;
    // The server's display (":0"), naming what is kept of its keymap; empty
    // where there is none to name.
    virtual std::string displayName() const { return std::string(); }
};

} // namespace morva
