#pragma once
// The editor's side of the X session's keymap: applying the keyboard being
// edited (the keymap it replaces is saved first, once), putting that keymap
// back, and starting a new keyboard from the keymap in use. Questions and
// failures go to the message service; the server is the one of Services.
#include "keymap/typing_check.h"
#include "platform/x_keyboard.h"

#include <optional>
#include <string>

namespace morva {

class CMorvaDoc;
struct Services;

class SessionKeymap {
public:
    explicit SessionKeymap(const Services &services) : m_services(services) {}

    // The string id of why the session's keymap cannot be used; 0 when it can.
    int unavailableId() const;
    // Whether a keymap saved by apply is waiting to be put back: by this
    // editor, or kept in the runtime folder by one that ended without
    // restoring it (see SavedSessionKeymap).
    bool canRestore() const;

    // Sets the session's keymap to the document's keyboard. A keyboard with
    // which the user could no longer type (see typingKeysOf) is applied only
    // when the user says so. All or nothing: a keyboard the server refuses
    // leaves the session as it was.
    bool apply(const CMorvaDoc &doc);
    // Puts the keymap saved by the first apply back, exactly, and forgets it.
    bool restore();
    // At exit, with a keyboard still applied: asks whether to restore the
    // session's keymap (Yes), keep the keyboard (No) or stay (Cancel, false).
    bool leave();

    // A new keyboard on the layout template whose bindings are read from the
    // session's keymap. False when the keymap cannot be read: nothing has
    // changed. True when the document was replaced (by an empty one if the
    // template could not be read, which the document reports).
    bool newFromSession(CMorvaDoc &doc, const std::string &layoutName);

private:
    std::string unavailableText() const;
    bool read(XKeyboardState &state, int failureId);
    // A key name in the interface's words, as the bundle gives them.
    std::string keyWord(const std::string &keyName) const;
    void reportLeftOut(const std::vector<std::string> &keys);
    void reportNotCarried(const CMorvaDoc &doc, const XKeyboardState &state);

    std::optional<XKeyboardState> savedState() const;
    void forgetSaved();

    const Services &m_services;
    // The keymap from before the first apply, also kept on disk where it can be.
    std::optional<XKeyboardState> m_saved;
    // Whether this editor applied a keyboard that is still the session's.
    bool m_applied = false;
};

} // namespace morva
