/*
 * Carries keymaps between the edited document and the running X session, keeping the session's own
 * so that it can return. apply reads the session, builds the new state on it, saves the old one
 * and writes; restore writes the saved one back and forgets it. Both work on m_saved, the keymap
 * to return to, and m_applied, which decides whether leave asks at exit. The saved keymap may also
 * be kept outside this object, so savedState looks there when memory holds none.
 */
#include "session_keymap.h"

#include "document/morva_doc.h"
#include "keymap/cap_names.h"
#include "keymap/keysym_names.h"
#include "keymap/saved_session_keymap.h"
#include "keymap/x_apply.h"
#include "keymap/x_keymap.h"
#include "platform/key_name_words.h"
#include "platform/services.h"
#include "platform/string_table.h"
#include "platform/string_ids.h"

namespace morva {

int SessionKeymap::unavailableId() const
{
    const XKeyboardServer *server = m_services.xServer;
    // A null server counts as NoDisplay, so a result of 0 also promises that xServer is not null;
    // read and restore dereference it on that promise.
    switch (server ? server->problem() : XSessionProblem::NoDisplay) {
    case XSessionProblem::None: return 0;
    case XSessionProblem::Wayland: return sid::XSessionWayland;
    case XSessionProblem::NoDisplay: return sid::XSessionNoDisplay;
    case XSessionProblem::Unreachable: return sid::XSessionUnreachable;
    }
    return sid::XSessionNoDisplay;
}

std::string SessionKeymap::unavailableText() const
{
    return m_services.strings ? m_services.strings->text(unavailableId()) : std::string();
}

bool SessionKeymap::read(XKeyboardState &state, int failureId)
{
    std::string error;
    if (unavailableId() != 0)
        error = unavailableText();
    else if (m_services.xServer->read(state, error))
        return true;
    m_services.messages->show(messageById(failureId, MessageIcon::Error, {error}));
    return false;
}

std::string SessionKeymap::keyWord(const std::string &keyName) const
{
    return m_services.strings ? keyNameWord(m_services.strings->text(sid::KeyNameWords), keyName) : keyName;
}

void SessionKeymap::reportLeftOut(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return;
    std::string list;
    for (const std::string &key : keys)
        list += (list.empty() ? "" : ", ") + keyWord(key);
    m_services.messages->show(messageById(sid::XSessionKeysLeftOut, MessageIcon::Information, {list}));
}

void SessionKeymap::reportNotCarried(const CMorvaDoc &doc, const XKeyboardState &state)
{
    std::vector<KeyNotCarried> keys = keysNotCarried(doc, state);
    nameKeysAsCaps(doc, keys, [this](const std::string &name) { return keyWord(name); });
    const std::string list = keysNotCarriedText(keys, xkbKeysymName);
    if (!list.empty())
        m_services.messages->show(messageById(sid::XSessionLevelsNotCarried, MessageIcon::Warning, {list}));
}

std::optional<XKeyboardState> SessionKeymap::savedState() const
{
    if (m_saved || !m_services.xServer)
        return m_saved;
    return SavedSessionKeymap(*m_services.xServer).read();
}

bool SessionKeymap::canRestore() const { return savedState().has_value(); }

void SessionKeymap::forgetSaved()
{
    // Both copies go together: with the stored one left behind, savedState would find it again and
    // canRestore would stay true.
    m_saved.reset();
    m_applied = false;
    if (m_services.xServer)
        SavedSessionKeymap(*m_services.xServer).forget();
}

bool SessionKeymap::apply(const CMorvaDoc &doc)
{
    XKeyboardState current;
    if (!read(current, sid::XSessionApplyFailed))
        return false;
    const XKeymap map = xKeymapOf(doc);
    const XKeyboardState next = stateWithKeymap(current, map);
    const TypingKeys typing = typingKeysOf(next);
    // Declining returns before anything is saved or written, so the session and m_saved stay as
    // they were.
    if (!typing.complete()) {
        const std::string missing = missingTypingText(typing, [this](const std::string &key) { return keyWord(key); });
        if (m_services.messages->show(messageById(sid::XSessionCannotType, MessageIcon::Warning, {missing},
                                                  MessageButtons::YesNo))
            != MessageAnswer::Yes)
            return false;
    }
    // The keymap from before the first apply: one kept by an editor that
    // ended without restoring it comes first.
    SavedSessionKeymap saved(*m_services.xServer);
    // Set only while empty: with session keymap A, applying B and then C must still leave A here,
    // though current is B by the second apply.
    if (!m_saved)
        m_saved = saved.read().value_or(current);
    std::string error;
    if (!applySessionKeymap(*m_services.xServer, current, next, saved, error)) {
        m_services.messages->show(messageById(sid::XSessionApplyFailed, MessageIcon::Error, {error}));
        // The session as it was, unless the server could not put it back.
        XKeyboardState now;
        std::string ignored;
        // The session counts as untouched only when no earlier apply stands and a fresh read
        // equals the state from before; m_saved then falls back to what is stored, perhaps
        // nothing. Otherwise, a failed read included, the keyboard counts as applied, so that
        // leave still offers the way back.
        if (!m_applied && m_services.xServer->read(now, ignored) && now == current)
            m_saved = saved.read();
        else
            m_applied = true;
        return false;
    }
    m_applied = true;
    reportLeftOut(map.unmapped);
    return true;
}

bool SessionKeymap::restore()
{
    const std::optional<XKeyboardState> saved = savedState();
    if (!saved)
        return false;
    // Filled in beforehand for the case where write is not reached and so cannot give a reason.
    std::string error = unavailableText();
    if (unavailableId() != 0 || !m_services.xServer->write(*saved, error)) {
        m_services.messages->show(messageById(sid::XSessionRestoreFailed, MessageIcon::Error, {error}));
        return false;
    }
    // Reached only after a successful write; a failed one keeps the saved keymap, so restore can
    // be tried again.
    forgetSaved();
    return true;
}

bool SessionKeymap::leave()
{
    // A keymap left by an earlier editor does not raise the question by itself; this editor must
    // have applied something.
    if (!m_applied || !canRestore())
        return true;
    switch (m_services.messages->show(
        messageById(sid::XSessionRestoreAtExit, MessageIcon::Question, {}, MessageButtons::YesNoCancel))) {
    case MessageAnswer::Yes:
        restore();
        return true;
    case MessageAnswer::No:
        // The applied keyboard stays, so the old keymap is dropped and no longer offered.
        forgetSaved();
        return true;
    default:
        return false;
    }
}

bool SessionKeymap::newFromSession(CMorvaDoc &doc, const std::string &layoutName)
{
    XKeyboardState state;
    if (!read(state, sid::XSessionReadFailed))
        return false;
    if (doc.newFromLayoutTemplate(layoutName)) {
        reportLeftOut(bindKeysFromState(doc, state, xkbKeysymName));
        reportNotCarried(doc, state);
    }
    return true;
}

} // namespace morva
