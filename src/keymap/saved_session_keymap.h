#pragma once
// The session's keymap from before the first Apply, kept in a file of the
// user's runtime folder ($XDG_RUNTIME_DIR/morva-session-keymap-<display>)
// rather than only in the program that applied: after that program ended,
// crashed or was killed, a new editor (Restore Session Keymap) or
// morva-kbf restore-x puts it back. The first keymap kept stays until it
// is restored: a later apply, by any program, keeps nothing over it.
// Without a runtime folder or a display name nothing is kept on disk.
#include "platform/x_keyboard.h"

#include <optional>
#include <string>

namespace morva {

class SavedSessionKeymap {
public:
    explicit SavedSessionKeymap(const XKeyboardServer &server);
    // Where it is kept; empty when it cannot be.
    const std::string &path() const { return m_path; }
    bool exists() const;
    std::optional<XKeyboardState> read() const;
    // Keeps state unless a keymap is kept already; true when this call kept it.
    bool keep(const XKeyboardState &state);
    void forget();

private:
    std::string m_path;
};

// The state as the file holds it, and back; false for text that is not one.
std::string keyboardStateText(const XKeyboardState &state);
bool parseKeyboardState(const std::string &text, XKeyboardState &state);

// Applies next over current, the session's keymap as just read, keeping
// current as the keymap from before unless one is kept. When the server
// refuses, the session is as it was (the server puts back what it had set)
// and what this call kept is forgotten again; false with the reason.
bool applySessionKeymap(XKeyboardServer &server, const XKeyboardState &current, const XKeyboardState &next,
                        SavedSessionKeymap &saved, std::string &error);

} // namespace morva
