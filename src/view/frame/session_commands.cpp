/*
 * Connects menu commands to the X session's keymap and to the desktop's layouts, either applying
 * the document to the session or replacing the document's keyboard with one read from there. The
 * window is reached through the Host callbacks, for dialogs, status messages and showing the
 * result. Both ways of making a keyboard offer to save first, then ask for a layout template, and
 * call keyboardMade only once the document has been filled.
 */
#include "session_commands.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "keymap/desktop_import.h"
#include "platform/gettext_catalog.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/frame/command_ids.h"
#include "view/frame/command_table.h"
#include "view/widgets/local_text.h"

#include <QDialog>

namespace morva {

namespace {
// Where the system's gettext catalogs are.
constexpr const char *kSystemLocaleDir = "/usr/share/locale";
} // namespace

SessionCommands::SessionCommands(CMorvaApp &app, Host host)
    : m_app(app), m_host(std::move(host)), m_session(app.services())
{
}

void SessionCommands::addCommands(CommandTable &commands, std::function<bool()> mapping,
                                  std::function<bool()> newKeyboard)
{
    // The handlers keep this reference, so the document has to exist before the commands are added
    // and outlive them.
    CMorvaDoc &doc = *m_app.document();
    // An id of 0 means the session's keymap can be used; any other id names the text that says why
    // not.
    auto session = [this] { return m_session.unavailableId() == 0; };
    commands.add(cmd::ApplyToSession, "Appl&y to Session", [this, &doc] {
        // The status line names the document's path, or its title while it has no path.
        if (m_session.apply(doc))
            m_host.say(sid::StatusAppliedToSession, {doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName()});
    },
                 [mapping, session, &doc] { return mapping() && session() && !doc.keys().empty(); });
    commands.add(cmd::RestoreSessionKeymap, "&Restore Session Keymap", [this] {
        if (m_session.restore())
            m_host.say(sid::StatusSessionRestored, {});
    },
                 [this, session] { return session() && m_session.canRestore(); });
    commands.add(cmd::NewFromSessionKeymap, "New from Session &Keymap...", [this] { newFromSessionKeymap(); },
                 [newKeyboard, session] { return newKeyboard() && session(); });
    // This command needs no usable session, so it is enabled by newKeyboard alone and is absent
    // from the list in explainUnavailable.
    commands.add(cmd::NewFromDesktopLayout, "New from &Desktop Layout...", [this] { newFromDesktopLayout(); },
                 newKeyboard);
}

void SessionCommands::explainUnavailable(CommandTable &commands)
{
    const int why = m_session.unavailableId();
    if (why == 0)
        return;
    const QString reason = local(m_app.text(why));
    for (int id : {cmd::ApplyToSession, cmd::RestoreSessionKeymap, cmd::NewFromSessionKeymap}) {
        commands.setTip(id, reason);
        commands.explain(id, [reason] { return reason; });
    }
}

void SessionCommands::newFromSessionKeymap()
{
    CMorvaDoc &doc = *m_app.document();
    // Asked before anything is replaced; a false answer leaves the document as it is.
    if (!doc.SaveModified())
        return;
    const std::string chosen = m_host.chooseLayoutTemplate(std::string(), std::string());
    if (!chosen.empty() && m_session.newFromSession(doc, chosen))
        m_host.keyboardMade();
}

void SessionCommands::newFromDesktopLayout()
{
    CMorvaDoc &doc = *m_app.document();
    if (!doc.SaveModified())
        return;
    // xkeyboard-config's descriptions in the interface's language: its
    // gettext catalog for the bundle's language, where Debian keeps it.
    GettextCatalog descriptions;
    // For English or an unnamed language no catalog is loaded, and the dialog gets an empty one.
    const std::string language = m_app.text(sid::BundleLocale);
    if (!language.empty() && language != "en")
        descriptions.load(gettextCatalogPath(kSystemLocaleDir, language, "xkeyboard-config"));
    CDesktopLayoutDialog layouts(m_app, listDesktopLayouts(), descriptions, m_host.window);
    if (m_host.execDialog(layouts) != QDialog::Accepted || layouts.m_chosen.layout.empty())
        return;
    std::vector<OwnKey> own;
    if (!desktopLayoutKeys(m_app.services(), layouts.m_chosen, own))
        return;
    // The template is worked out from the layout's keys, so the layout is chosen before the
    // template; when none is needed, nothing is preselected and the note stays empty.
    const std::string needed = neededTemplate(own, m_app.m_keyboardDir);
    const std::string note =
        needed.empty() ? std::string()
                       : formatInserts(m_app.text(sid::DesktopLayoutTemplateChosen),
                                                     {layoutChoiceName(layouts.m_chosen), needed});
    const std::string chosen = m_host.chooseLayoutTemplate(needed, note);
    // The morva:: prefix is required, since the member function of the same name would otherwise
    // hide the free function that fills the document.
    if (chosen.empty() || !morva::newFromDesktopLayout(doc, m_app.services(), chosen, layouts.m_chosen, own))
        return;
    // The keyboard is named as setxkbmap names the layout ("de(nodeadkeys)")
    // and described as the list described it.
    doc.madeFrom(layoutChoiceName(layouts.m_chosen), layouts.m_chosenDescription.toLocal8Bit().toStdString());
    // Comes after madeFrom, so the window is told once the keyboard already has its name and
    // description.
    m_host.keyboardMade();
}

} // namespace morva
