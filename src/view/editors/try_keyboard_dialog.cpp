#include "try_keyboard_dialog.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "keymap/compose_export.h"
#include "keymap/keyboard_trial.h"
#include "platform/string_ids.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/local_text.h"
#include "view/widgets/modifier_words.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morva {

namespace {
// Keysyms that edit the field instead of typing into it, and those left to
// the window: Tab moves the focus, Escape closes.
constexpr uint32_t kBackSpace = 0xff08, kTab = 0xff09, kEscape = 0xff1b, kDelete = 0xffff;
constexpr uint32_t kHome = 0xff50, kLeft = 0xff51, kRight = 0xff53, kEnd = 0xff57, kLeftTab = 0xfe20;
} // namespace

CTryKeyboardDlg::CTryKeyboardDlg(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent)
    : HelpedDialog(app, did::TryKeyboard, parent), m_doc(doc), m_trial(std::make_unique<KeyboardTrial>())
{
    setObjectName("tryKeyboard");
    setWindowTitle(text(sid::TryKeyboardTitle));
    m_buttons->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Help);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(text(sid::TryKeyboardNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *label = new QLabel(text(sid::TryKeyboardField), this);
    m_field = new QLineEdit(this);
    m_field->setAccessibleName(label->text().remove('&').remove(':'));
    label->setBuddy(m_field);
    layout->addWidget(label);
    layout->addWidget(m_field);
    m_modifiers = new QLabel(this);
    m_group = new QLabel(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    for (QLabel *line : {m_modifiers, m_group, m_status})
        layout->addWidget(line);
    auto *clear = m_buttons->addButton(text(sid::TryKeyboardClear), QDialogButtonBox::ResetRole);
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] {
        m_field->clear();
        m_field->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(m_buttons);
    m_field->installEventFilter(this);
    resize(520, sizeHint().height());
    follow();
}

CTryKeyboardDlg::~CTryKeyboardDlg() = default;

void CTryKeyboardDlg::showEvent(QShowEvent *event)
{
    // The note wraps, so the height it needs depends on the width and on the
    // font the window is shown with (a CJK font sets its lines higher).
    resize(width(), std::max(height(), heightForWidth(width())));
    HelpedDialog::showEvent(event);
}

QString CTryKeyboardDlg::text(int id, const QStringList &inserts) const
{
    return bundleText(m_app.services().strings, id, inserts);
}

void CTryKeyboardDlg::follow()
{
    std::string error;
    m_compiled = m_trial->follow(m_doc, composeLocale(), error);
    m_field->setEnabled(m_compiled);
    if (!m_compiled)
        m_status->setText(text(sid::TryKeyboardNotCompiled, {local(error)}));
    showState(m_compiled && m_trial->composing());
}

void CTryKeyboardDlg::showState(bool composing)
{
    QStringList names;
    // The X modifiers held, in the words the key dialogs use for them.
    for (const std::string &name : m_trial->activeModifiers()) {
        const auto known = std::find_if(kModifierNames.begin(), kModifierNames.end(),
                                        [&name](const ModifierName &m) { return name == m.name; });
        names << (known != kModifierNames.end() ? modifierWord(m_app, int(known - kModifierNames.begin())) : local(name));
    }
    m_modifiers->setText(text(sid::TryKeyboardModifiers,
                              {names.isEmpty() ? text(sid::TryKeyboardNoModifiers) : names.join(QStringLiteral(", "))}));
    m_group->setText(text(sid::TryKeyboardGroup, {QString::number(m_trial->group())}));
    if (m_compiled)
        m_status->setText(composing ? text(sid::TryKeyboardComposing) : QString());
}

void CTryKeyboardDlg::changeEvent(QEvent *event)
{
    // Edits are made in the other windows: coming back, the keyboard is compiled again if it changed.
    if (event->type() == QEvent::ActivationChange) {
        m_trial->releaseAll();
        if (isActiveWindow())
            follow();
        showState(false);
    }
    HelpedDialog::changeEvent(event);
}

bool CTryKeyboardDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        m_trial->releaseAll();
        showState(false);
    }
    if (watched == m_field && m_compiled && event->type() == QEvent::ShortcutOverride) {
        // Alt with a letter types here; it must not reach a mnemonic.
        auto &key = static_cast<QKeyEvent &>(*event);
        if (key.nativeScanCode() != 0 && key.key() != Qt::Key_F1 && key.key() != Qt::Key_Tab
            && key.key() != Qt::Key_Backtab && key.key() != Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    if (watched == m_field && m_compiled && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto &key = static_cast<QKeyEvent &>(*event);
        if (key.nativeScanCode() != 0)
            return typeKey(key);
    }
    return HelpedDialog::eventFilter(watched, event);
}

// True when the key was taken: every key of the keyboard is, but those the
// window needs to be left by (Tab, Escape) and F1 for help.
bool CTryKeyboardDlg::typeKey(QKeyEvent &event)
{
    const uint32_t keycode = event.nativeScanCode();
    if (event.type() == QEvent::KeyRelease) {
        if (!event.isAutoRepeat())
            m_trial->release(keycode);
        showState(m_trial->composing());
        return true;
    }
    if (event.key() == Qt::Key_F1)
        return false;
    const TrialKey typed = m_trial->press(keycode);
    switch (typed.keysym) {
    case kTab:
    case kLeftTab:
    case kEscape:
        m_trial->release(keycode); // the window takes it; its release may not come here
        return false;
    case kBackSpace: m_field->backspace(); break;
    case kDelete: m_field->del(); break;
    case kLeft: m_field->cursorBackward(event.modifiers() & Qt::ShiftModifier); break;
    case kRight: m_field->cursorForward(event.modifiers() & Qt::ShiftModifier); break;
    case kHome: m_field->home(false); break;
    case kEnd: m_field->end(false); break;
    default: {
        // Characters only: Return and other control characters type nothing here.
        QString characters = QString::fromUtf8(typed.text.c_str());
        characters.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        if (!characters.isEmpty())
            m_field->insert(characters);
    }
    }
    showState(typed.composing);
    return true;
}

} // namespace morva
