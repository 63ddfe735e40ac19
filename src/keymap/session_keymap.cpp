/*
 * Carries keymaps between the document being edited and the running X session, in both directions,
 * and tells the user what went wrong or was left out. Applying and starting a new keyboard both
 * begin with read, so a session that cannot be used is reported before anything changes. The state
 * that apply replaces is held in m_saved until restore writes it back or leave drops it, and it is
 * what leave asks about.
 */
#include "session_keymap.h"

#include "document/morva_doc.h"
#include "keymap/keysym_names.h"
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
    // A missing server service counts as having no display, so an id of 0 also tells callers that
    // xServer is not null.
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
    // This test has to come first: the branch below dereferences xServer, which may be null when
    // the id is not 0.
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
    // The names are put into the interface's words here because keysNotCarriedText copies keyName
    // as it stands.
    for (KeyNotCarried &key : keys)
        key.keyName = keyWord(key.keyName);
    const std::string list = keysNotCarriedText(keys, xkbKeysymName);
    if (!list.empty())
        m_services.messages->show(messageById(sid::XSessionLevelsNotCarried, MessageIcon::Warning, {list}));
}

bool SessionKeymap::apply(const CMorvaDoc &doc)
{
    XKeyboardState current;
    if (!read(current, sid::XSessionApplyFailed))
        return false;
    const XKeymap map = xKeymapOf(doc);
    const XKeyboardState next = stateWithKeymap(current, map);
    // The check runs on the merged state, not on the document, so a Return key that the document
    // lacks still counts if the session keeps it.
    const TypingKeys typing = typingKeysOf(next);
    for (const auto &[missing, question] : {std::pair{!typing.letter, sid::XSessionNoLetter},
                                            std::pair{!typing.enter, sid::XSessionNoReturn}}) {
        // A question is shown only for what is missing, letter before Return, and any answer but
        // Yes ends here with the session untouched.
        if (missing && m_services.messages->show(messageById(question, MessageIcon::Warning, {}, MessageButtons::YesNo))
                           != MessageAnswer::Yes)
            return false;
    }
    std::string error;
    if (!m_services.xServer->write(next, error)) {
        m_services.messages->show(messageById(sid::XSessionApplyFailed, MessageIcon::Error, {error}));
        // Part of it may have been set: what was there stays saved.
        if (!m_saved)
            m_saved = current;
        return false;
    }
    // A second apply reads a state that already holds the first one's keyboard; saving that would
    // lose the session's own keymap.
    if (!m_saved)
        m_saved = current;
    reportLeftOut(map.unmapped);
    return true;
}

bool SessionKeymap::restore()
{
    if (!m_saved)
        return false;
    std::string error = unavailableText();
    if (unavailableId() != 0 || !m_services.xServer->write(*m_saved, error)) {
        // m_saved is kept on failure, so restore can be tried again.
        m_services.messages->show(messageById(sid::XSessionRestoreFailed, MessageIcon::Error, {error}));
        return false;
    }
    m_saved.reset();
    return true;
}

bool SessionKeymap::leave()
{
    if (!m_saved)
        return true;
    switch (m_services.messages->show(
        messageById(sid::XSessionRestoreAtExit, MessageIcon::Question, {}, MessageButtons::YesNoCancel))) {
    case MessageAnswer::Yes:
        restore();
        return true;
    case MessageAnswer::No:
        // With the saved state gone, canRestore turns false and the applied keyboard stays in the
        // session.
        m_saved.reset();
        return true;
    default:
        return false;
    }
}

bool SessionKeymap::newFromSession(CMorvaDoc &doc, const std::string &layoutName)
{
    XKeyboardState state;
    // The session is read before the document is touched, so a failure here leaves the document as
    // it was.
    if (!read(state, sid::XSessionReadFailed))
        return false;
    if (doc.newFromLayoutTemplate(layoutName)) {
        // Both reports walk the keys of the new template, so they must follow
        // newFromLayoutTemplate.
        reportLeftOut(bindKeysFromState(doc, state, xkbKeysymName));
        reportNotCarried(doc, state);
    }
    return true;
}

} // namespace morva
