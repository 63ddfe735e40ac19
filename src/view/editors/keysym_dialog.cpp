/*
 * Shows one key's binding in an editor and hands the edited binding back through the callbacks of
 * the Host. LoadKey fills the editor and leaves Apply off; the editor's edited signal turns it on.
 * OK runs the same apply as the Apply button, then calls markModified and closes, while Cancel
 * closes without storing. The key comes in as const, so a change reaches it only through
 * storeIntoSelectedKey.
 */
#include "keysym_dialog.h"

#include "app/morva_app.h"
#include "picture/key_cap_content.h"
#include "view/keyboard/view_state.h"
#include "binding/scan_code.h"
#include "document/key.h"
#include "platform/string_ids.h"
#include "view/widgets/key_words.h"
#include "view/editors/binding_editor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

CKeysymDlg::CKeysymDlg(CMorvaApp &app, Host host, QWidget *parent)
    : QDialog(parent), m_app(app), m_host(std::move(host))
{
    // Qt deletes the dialog after it closes, so it has to be created with new, and a plain pointer
    // to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("keysymDialog");
    setWindowTitle(QString::fromLocal8Bit(app.text(sid::KeyPrefix)).trimmed());
    m_keyLabel = new QLabel(this);
    m_keyLabel->setObjectName("keyLabel");
    QFont bigger = m_keyLabel->font();
    bigger.setBold(true);
    m_keyLabel->setFont(bigger);
    m_editor = new CBindingEditor(app, CBindingEditor::Form::keysymDialog(logicalDpiY()), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_apply = m_buttons->addButton(QString::fromLocal8Bit(app.text(sid::ApplyButton)), QDialogButtonBox::ApplyRole);
    m_apply->setObjectName("applyButton");
    m_help = m_buttons->button(QDialogButtonBox::Help);
    m_apply->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_keyLabel);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &CKeysymDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CKeysymDlg::reject);
    connect(m_apply, &QPushButton::clicked, this, &CKeysymDlg::apply);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, [this] { m_app.WinHelp(kHelpContext); });
    connect(m_editor, &CBindingEditor::edited, this, [this] { m_apply->setEnabled(true); });
}

void CKeysymDlg::LoadKey(const CKeyW *key)
{
    m_apply->setEnabled(false);
    if (!key) {
        m_keyLabel->clear();
        m_editor->loadBinding(CXsym());
        return;
    }
    const StringTable *strings = m_app.services().strings;
    setWindowTitle(capTitle(strings, *key, viewState().labelsOnCaps, CapWords(strings)));
    // A key without a label of its own is shown by the word for its key name.
    m_keyLabel->setText(key->m_keyLabel.empty() ? keyWord(m_app, key->m_keyName) : QString::fromLocal8Bit(key->m_keyLabel));
    m_editor->loadBinding(key->m_binding);
    // Set again after the load, so that an edited signal sent while the editor fills cannot leave
    // Apply on for a key nobody has changed.
    m_apply->setEnabled(false);
}

bool CKeysymDlg::apply()
{
    // A column field the user typed into and left refused: nothing is stored.
    if (!m_editor->acceptEntries())
        return false;
    // Apply goes off once applied: the focus stays with the columns rather
    // than move on to Help, where the next Enter would open the help.
    if (focusWidget() == m_apply)
        m_editor->columnRadio(m_editor->column())->setFocus(Qt::OtherFocusReason);
    // Each callback is tested before its call, because calling an empty std::function throws.
    if (m_host.activateKeyboardView)
        m_host.activateKeyboardView();
    if (m_host.storeIntoSelectedKey)
        m_host.storeIntoSelectedKey(m_editor->binding());
    m_apply->setEnabled(false);
    return true;
}

void CKeysymDlg::accept()
{
    // A refused column entry keeps the dialog open, with what was typed still in it.
    if (!apply())
        return;
    if (m_host.activateKeyboardView)
        m_host.activateKeyboardView();
    // Cleared ahead of markModified, so that a callback which looks at m_open already finds the
    // dialog closing.
    m_open = false;
    if (m_host.markModified)
        m_host.markModified();
    QDialog::accept();
}

void CKeysymDlg::reject()
{
    m_open = false;
    QDialog::reject();
}

void CKeysymDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        m_help->click();
        return;
    }
    // Enter in the search field runs Find (the field did), not OK.
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == static_cast<QWidget *>(m_editor->searchField()))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace morva
