#include "frame_dialogs.h"

#include "app/morva_app.h"
#include "keymap/compose_export.h"
#include "platform/paths.h"
#include "platform/string_ids.h"
#include "view/compose/compose_dialog.h"
#include "keymap/xkb_install.h"
#include "platform/message_service.h"
#include "platform/services.h"
#include "view/dialogs/install_dialogs.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/dead_keys_dialog.h"
#include "view/editors/find_character_dialog.h"
#include "view/editors/go_to_key_dialog.h"
#include "view/editors/keysym_file_editor.h"
#include "view/frame/main_frame.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/macros/macro_dialog.h"
#include "view/widgets/local_text.h"
#include "view/widgets/xpm_image.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace morva {

FrameDialogs::FrameDialogs(CMainFrame &frame, CMorvaApp &app) : m_frame(frame), m_app(app) {}

void FrameDialogs::keyboardSettings()
{
    CMorvaDoc &doc = *m_app.document();
    CSetting dialog(m_app, &m_frame);
    // The document keeps the lock settings as numbers and the dialog as booleans: only 1 shows as
    // set, so 0 or 2 would both show as not set.
    dialog.setValues(doc.keyboardName(), doc.keyboardDescription(), doc.localNumLock() == 1, doc.unlatchedNumLock() == 1,
                     doc.unlatchedScrollLock() == 1, doc.unlatchedCapsLock() == 1);
    if (m_frame.execDialog(dialog) != QDialog::Accepted)
        return;
    doc.applySettings(dialog.m_name, dialog.m_description, dialog.m_localNumLock, dialog.m_unlatchedNumLock,
                      dialog.m_unlatchedScrollLock, dialog.m_unlatchedCapsLock);
    m_frame.updateTitle();
}

void FrameDialogs::gridStep()
{
    CMorvaDoc &doc = *m_app.document();
    if (viewState().designMode) {
        CGridSet dialog(m_app, doc.gridStepX(), doc.gridStepY(), &m_frame);
        // Accepting the old values applies nothing. From steps 5 and 5, a change to 5 and 6 is
        // enough to apply both and refit the window.
        if (m_frame.execDialog(dialog) == QDialog::Accepted &&
            (dialog.m_xStep != doc.gridStepX() || dialog.m_yStep != doc.gridStepY())) {
            doc.applyGridStep(dialog.m_xStep, dialog.m_yStep);
            m_frame.fitFrameToKeyboard();
        }
    }
    // Reached after a cancelled dialog and in mapping mode too, so the views are refreshed in each
    // case.
    m_frame.view()->update();
    m_frame.updateAllViews();
}

void FrameDialogs::composeSequences()
{
    CCompDlg dialog(m_app, *m_app.document(), &m_frame);
    // The dialog starts its wizard through this hook, which sends the nested dialog through the
    // window's execDialog as well.
    dialog.runWizard = [this](CPropSh &wizard) { return m_frame.execDialog(wizard); };
    m_frame.execDialog(dialog);
    m_frame.updateTitle();
}

void FrameDialogs::macroBindings()
{
    CMacroDialog dialog(m_app, *m_app.document(), &m_frame);
    dialog.runBindingDialog = [this](CRecordKey &binding) { return m_frame.execDialog(binding); };
    m_frame.execDialog(dialog);
    // The result of the dialog is not consulted: the title is brought up to date however it was
    // closed.
    m_frame.updateTitle();
}

void FrameDialogs::findCharacter()
{
    CFindCharDlg dialog(m_app, *m_app.document(), *m_frame.view(), &m_frame);
    m_frame.execDialog(dialog);
}

namespace {
// An install's or uninstall's outcome said: what failed, the keys the
// layout could not name, a second group it brings, else what was done.
void sayOutcome(const Services &services, const XkbInstallOutcome &outcome, int doneId,
                const std::vector<std::string> &inserts)
{
    if (!outcome.ok()) {
        services.messages->show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
        return;
    }
    if (!outcome.leftOut.empty()) {
        std::string keys;
        for (const std::string &key : outcome.leftOut)
            keys += (keys.empty() ? "" : ", ") + key;
        services.messages->show(messageById(sid::XkbKeysLeftOut, MessageIcon::Warning, {keys}));
    }
    if (outcome.secondGroup)
        services.messages->show(messageById(sid::XkbSecondGroupInstalled, MessageIcon::Information, {}));
    services.messages->show(messageById(doneId, MessageIcon::Information, inserts));
}
} // namespace

void FrameDialogs::installForDesktop()
{
    const CMorvaDoc &doc = *m_app.document();
    const std::string folder = userXkbFolder();
    CInstallDialog dialog(m_app, doc, folder, &m_frame);
    dialog.install = [&doc, &folder](const std::string &name, const std::string &description) {
        return installXkbLayout(doc, folder, name, description);
    };
    if (m_frame.execDialog(dialog) == QDialog::Accepted)
        sayOutcome(m_app.services(), dialog.m_outcome, sid::XkbInstalled, {dialog.m_chosenName, folder});
}

void FrameDialogs::uninstallFromDesktop()
{
    const std::string folder = userXkbFolder();
    const std::vector<InstalledXkbLayout> installed = installedXkbLayouts(folder);
    if (installed.empty()) {
        m_app.services().messages->show(messageById(sid::UninstallNoneInstalled, MessageIcon::Information, {folder}));
        return;
    }
    // The layout of this keyboard first, where it is installed.
    const std::string own = defaultXkbLayoutName(xkbInstallSource(*m_app.document()));
    CUninstallDialog dialog(m_app, installed, folder, own, &m_frame);
    if (m_frame.execDialog(dialog) != QDialog::Accepted || dialog.m_chosen.empty())
        return;
    sayOutcome(m_app.services(), uninstallXkbLayout(folder, dialog.m_chosen), sid::XkbUninstalled,
               {dialog.m_chosen, folder});
}

void FrameDialogs::deadKeys()
{
    CDeadKeysDlg dialog(m_app, *m_app.document(), *m_frame.view(), composeLocale(), &m_frame);
    m_frame.execDialog(dialog);
}

void FrameDialogs::goToKey()
{
    CGoToKeyDlg dialog(m_app, *m_frame.view(), &m_frame);
    // The keyboard has the focus with its key selected, for the next
    // command (Ctrl+K) or key.
    if (m_frame.execDialog(dialog) == QDialog::Accepted) {
        m_frame.activateWindow();
        m_frame.view()->setFocus(Qt::OtherFocusReason);
    }
}

void FrameDialogs::about()
{
    // The box lives on the stack and deletes its child widgets and layouts when the function
    // returns.
    QDialog box(&m_frame);
    box.setObjectName("about");
    box.setWindowTitle(local(m_app.text(sid::AboutTitle)));
    auto *column = new QVBoxLayout(&box);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(&box);
    QImage image = xpmImage(m_app.m_resources.resource("icon128.xpm"));
    // Without a readable picture the label stays empty and the text is still shown.
    if (!image.isNull())
        icon->setPixmap(QPixmap::fromImage(image));
    row->addWidget(icon);
    row->addWidget(new QLabel(local(m_app.text(sid::AboutText)).arg(QApplication::applicationVersion()), &box));
    column->addLayout(row);
    // A box that closes only by the window manager's button is no box.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    column->addWidget(buttons);
    m_frame.execDialog(box);
}

void FrameDialogs::runKeysymEditor()
{
    if (m_frame.keysymEditor) {
        m_frame.keysymEditor();
        return;
    }
    const std::string path = joinPath(m_app.m_installDir, "Dovrel") + ".so";
    QLibrary library(QString::fromLocal8Bit(path));
    if (!library.load()) {
        m_app.services().messages->show(messageById(sid::KeysymEditorFailed, MessageIcon::Question, {path}));
        return;
    }
    // The editor's single entry point; it returns when the editor is done.
    using Entry = void (*)();
    if (auto entry = reinterpret_cast<Entry>(library.resolve("DovrelRun")))
        entry();
    // The library's code has to stay loaded until entry has returned, so the unloading comes last.
    library.unload();
}

void FrameDialogs::editKeysymDefinitions()
{
    CKeysymFileEditor editor(m_app, m_app.keysymFilePath(), &m_frame);
    if (!editor.load())
        return;
    if (m_frame.execDialog(editor) == QDialog::Accepted && editor.saved()) {
        m_frame.endpoint().announceKeysymChange(m_frame.keysymNoticePath);
        m_frame.say(sid::StatusKeysymTableSaved, {m_app.keysymFilePath()});
    }
}

} // namespace morva
