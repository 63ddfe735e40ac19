/*
 * Waits for one key, turns its event into a scan code and name, and hands both to whoever listens
 * to the captured signal. Ordinary keys are taken on the press, while a modifier is remembered on
 * its press and taken on its release. Closing resets the state, so one window can be opened again
 * for the next capture.
 */
#include "key_capture_dialog.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/keyboard/key_message.h"
#include "view/keyboard/view_keys.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace morva {

CKeyCaptureDlg::CKeyCaptureDlg(CMorvaApp &app, int titleId, int promptId, QWidget *parent)
    : QDialog(parent), m_app(app)
{
    setWindowTitle(QString::fromLocal8Bit(app.text(titleId)));
    auto *prompt = new QLabel(QString::fromLocal8Bit(app.text(promptId)), this);
    prompt->setObjectName("capturePrompt");
    auto *wayOut = new QLabel(QString::fromLocal8Bit(app.text(sid::CaptureWayOut)), this);
    wayOut->setObjectName("captureWayOut");
    wayOut->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName("captureCancel");
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(wayOut);
    layout->addWidget(buttons);
    setFocusPolicy(Qt::StrongFocus);
}

void CKeyCaptureDlg::openCapture()
{
    if (m_open)
        return;
    m_open = true;
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CKeyCaptureDlg::capture(int scanCode)
{
    // Only the low nine bits count: 0x11D stays as it is, while 0x21D becomes 0x01D.
    m_scanCode = scanCode & 0x1FF;
    m_keyName = m_app.services().keyNames->keyName(m_scanCode);
    if (m_keyName.empty()) {
        m_app.services().messages->show(messageById(sid::CapturedKeyWithoutName, MessageIcon::None));
        m_keyName = " ";
    }
    // The signal must come before close(), which ends in done() and clears the code and the name;
    // a receiver that needs them later has to copy them.
    emit captured();
    close();
}

bool CKeyCaptureDlg::event(QEvent *event)
{
    // Tab, Escape, Enter, Alt and F1 are keys to capture here, not dialog keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as a normal press instead of running a
        // shortcut.
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void CKeyCaptureDlg::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape && (event->modifiers() & Qt::ControlModifier)) {
        reject();
        return;
    }
    KeyMessage m = keyMessageFromEvent(*event);
    if (!m.valid)
        return;
    // Ctrl followed by Shift sets the pending code to -2, so releasing either of them captures
    // nothing.
    if (isModifierKey(event->key())) {
        // Alone it is the key; with another key it only holds that one.
        m_pendingModifier = m_pendingModifier < 0 ? m.scanCode : -2;
        return;
    }
    // An ordinary key cancels the waiting modifier, whose later release must not count as a second
    // capture.
    m_pendingModifier = -1;
    capture(m.scanCode);
}

void CKeyCaptureDlg::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (isModifierKey(event->key()) && !event->isAutoRepeat()) {
        const int pending = m_pendingModifier;
        m_pendingModifier = -1;
        if (pending >= 0)
            capture(pending);
        return;
    }
    // Print Screen arrives only on its release, as 0x137.
    KeyMessage m = keyMessageFromEvent(*event);
    if (m.valid)
        capture(m.scanCode);
}

void CKeyCaptureDlg::done(int result)
{
    // The base class hides the window and reports the result while the fields still hold their
    // values; the reset follows for captures and cancels alike.
    QDialog::done(result);
    m_pendingModifier = -1;
    m_open = false;
    m_scanCode = 0;
    m_keyName.clear();
}

CFirstKey::CFirstKey(CMorvaApp &app, QWidget *parent)
    : CKeyCaptureDlg(app, sid::CaptureFirstKeyTitle, sid::PressFirstKey, parent)
{
    setObjectName("firstKeyCapture");
}

CSecKey::CSecKey(CMorvaApp &app, QWidget *parent)
    : CKeyCaptureDlg(app, sid::CaptureSecondKeyTitle, sid::PressSecondKey, parent)
{
    setObjectName("secondKeyCapture");
}

} // namespace morva
