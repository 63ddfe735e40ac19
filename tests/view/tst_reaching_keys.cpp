// Every key reachable from the keyboard: F10 opens the menus without
// selecting its cap, Keyboard > Go to Key selects a key (or several) found
// by what it types or by name, without its press, and Next Key and Previous
// Key step between caps in reading order.
#include "bundled_frame.h"

#include "view/editors/go_to_key_dialog.h"
#include "view/editors/key_picker.h"
#include "view/editors/keysym_dialog.h"
#include "view/frame/command_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace morva;

namespace {
struct ActiveFrame : test::BundledFrame {
    explicit ActiveFrame(const std::string &keyboard = "us.kbf") : test::BundledFrame(keyboard)
    {
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        view().setFocus();
    }
    int selected() const
    {
        const CItemW *item = frame->view()->selectedItem();
        return item ? item->m_scanCode : 0;
    }
    void type(int qtKey, quint32 xKeycode, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : &view();
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, xKeycode, 0, 0);
        QApplication::sendEvent(to, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, xKeycode, 0, 0);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &view(), &up);
    }
};
} // namespace

class TestReachingKeys : public QObject {
    Q_OBJECT
private slots:
    void theMenuKeysSelectNoCap_data();
    void theMenuKeysSelectNoCap();
    void goToKeySelectsWithoutAPress_data();
    void goToKeySelectsWithoutAPress();
    void goToKeyChoosesSeveralKeys();
    void nextAndPreviousKeyStepInReadingOrder();
};

void TestReachingKeys::theMenuKeysSelectNoCap_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("xKeycode");
    QTest::addColumn<int>("mods");
    QTest::newRow("F10 opens the menus") << int(Qt::Key_F10) << 76 << 0;
    QTest::newRow("Ctrl+Tab leaves the view") << int(Qt::Key_Tab) << 23 << int(Qt::ControlModifier);
}

// The next command edits the key selected before.
void TestReachingKeys::theMenuKeysSelectNoCap()
{
    QFETCH(int, qtKey);
    QFETCH(int, xKeycode);
    QFETCH(int, mods);
    ActiveFrame f;
    f.type(Qt::Key_A, 38);
    QCOMPARE(f.selected(), 0x1E);
    f.type(qtKey, quint32(xKeycode), Qt::KeyboardModifiers(mods));
    QCOMPARE(f.selected(), 0x1E);
    if (qtKey == Qt::Key_F10) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->close();
    }
    QVERIFY(f.frame->commands().trigger(cmd::KeysymDialog));
    QVERIFY(f.frame->keysymDialog());
    QCOMPARE(f.frame->keysymDialog()->windowTitle(), QString("Key A (scan code 0x1e)"));
}

void TestReachingKeys::goToKeySelectsWithoutAPress_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("scanCode");
    QTest::newRow("the ISO key by its keysym") << "less" << 0x56;
    QTest::newRow("the ISO key by what it types") << QString::fromUtf8("¦") << 0x56;
    QTest::newRow("a keypad key by its name") << "Num 7" << 0x47;
    QTest::newRow("a key by its scan code") << "0x15d" << 0x15D;
}

void TestReachingKeys::goToKeySelectsWithoutAPress()
{
    QFETCH(QString, find);
    QFETCH(int, scanCode);
    ActiveFrame f;
    QCOMPARE(f.frame->commands().commandOfShortcut(QKeySequence(Qt::CTRL | Qt::Key_J)), int(cmd::GoToKey));
    QString row;
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CGoToKeyDlg *>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        // Typed into Find, as a user does; Enter takes the first row that matches.
        dialog->show();
        QTest::keyClicks(dialog->picker()->findField(), find);
        row = dialog->picker()->list()->currentItem()->text();
        QTest::keyClick(dialog->picker()->findField(), Qt::Key_Return);
        return dialog->result();
    };
    QVERIFY(f.frame->commands().trigger(cmd::GoToKey));
    QVERIFY2(f.selected() == scanCode, qPrintable(row));
    // Selected as a click selects: the read-out shows it, its cap is drawn
    // pressed, and the keyboard has the focus.
    CItemW *item = f.view().selectedItem();
    QCOMPARE(item->m_pressed, 1);
    QVERIFY(f.view().hasFocus());
}

void TestReachingKeys::goToKeyChoosesSeveralKeys()
{
    ActiveFrame f;
    QString none;
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CGoToKeyDlg *>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->picker()->findField()->setText("zzz no such key");
        none = dialog->picker()->status()->text();
        const bool offWithoutMatch = !dialog->okButton()->isEnabled();
        dialog->picker()->findField()->clear();
        if (!offWithoutMatch)
            return int(QDialog::Rejected);
        // Q, then W with Ctrl, as a list is chosen from.
        for (int i = 0; i < dialog->picker()->list()->count(); ++i) {
            QListWidgetItem *row = dialog->picker()->list()->item(i);
            if (row->text().startsWith("Q "))
                dialog->picker()->list()->setCurrentItem(row);
        }
        for (int i = 0; i < dialog->picker()->list()->count(); ++i)
            if (dialog->picker()->list()->item(i)->text().startsWith("W "))
                dialog->picker()->list()->item(i)->setSelected(true);
        dialog->accept();
        return dialog->result();
    };
    QVERIFY(f.frame->commands().trigger(cmd::GoToKey));
    QCOMPARE(none, QString("No key matches zzz no such key."));
    QCOMPARE(f.view().selectedScanCodes(), (std::vector<int>{0x10, 0x11}));
    // A key pressed selects it alone again.
    f.type(Qt::Key_A, 38);
    QCOMPARE(f.view().selectedScanCodes(), std::vector<int>{0x1E});
}

void TestReachingKeys::nextAndPreviousKeyStepInReadingOrder()
{
    ActiveFrame f;
    // Ctrl with the arrows: no cap of the keyboard is taken for it. The
    // commands run from the event loop.
    f.type(Qt::Key_Right, 114, Qt::ControlModifier);
    QTRY_COMPARE(f.selected(), 0x01); // Esc, the first of the first row
    f.type(Qt::Key_Right, 114, Qt::ControlModifier);
    QTRY_COMPARE(f.selected(), 0x3B); // F1
    f.type(Qt::Key_Left, 113, Qt::ControlModifier);
    QTRY_COMPARE(f.selected(), 0x01);
    f.type(Qt::Key_Left, 113, Qt::ControlModifier);
    QTRY_VERIFY(f.selected() != 0x01);
    // Around to the last cap of the last row.
    const CItemW *last = f.view().selectedItem();
    QVERIFY(last);
    for (const auto &item : f.view().items())
        QVERIFY(item->m_rect.top() <= last->m_rect.top() + 1 || item->m_rect.bottom() <= last->m_rect.bottom() + 1);
    QVERIFY(f.view().hasFocus());
    QCOMPARE(f.frame->commands().action(cmd::NextKey)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Right));
}

QTEST_MAIN(TestReachingKeys)
#include "tst_reaching_keys.moc"
