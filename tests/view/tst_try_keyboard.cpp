// Keyboard > Try the Keyboard on the bundled German keyboard: physical keys,
// sent as the desktop sends them (their X keycodes as native scan codes),
// type what the keyboard file says, dead keys and its compose sequences
// included, and the window follows the keyboard's edits.
#include "bundled_frame.h"

#include "binding/xsym.h"
#include "view/editors/try_keyboard_dialog.h"
#include "view/frame/command_ids.h"

#include <QLabel>
#include <QLineEdit>

using namespace morva;

namespace {
// X keycodes of the keys used (evdev + 8).
enum : int { Q = 24, E = 26, A = 38, Acute = 21, Circumflex = 49, Backspace = 22, LeftShift = 50, RightAlt = 108,
             One = 10 };

// A key as the desktop delivers it: pressed (+), released (-) or both.
struct Stroke {
    int keycode;
    char how; // '+', '-' or '*' for press and release
};

void send(QWidget *field, int keycode, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                    quint32(keycode), 0, 0);
    QApplication::sendEvent(field, &event);
}

void type(QWidget *field, const QList<Stroke> &strokes)
{
    for (const Stroke &s : strokes) {
        if (s.how != '-')
            send(field, s.keycode, true);
        if (s.how != '+')
            send(field, s.keycode, false);
    }
}
} // namespace

Q_DECLARE_METATYPE(QList<Stroke>)

class TestTryKeyboard : public QObject {
    Q_OBJECT
private slots:
    void keysTypeWhatTheKeyboardSays_data();
    void keysTypeWhatTheKeyboardSays();
    void showsTheModifiersAndGroupHeld();
    void followsEditsWhileOpen();
};

void TestTryKeyboard::keysTypeWhatTheKeyboardSays_data()
{
    QTest::addColumn<QList<Stroke>>("strokes");
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain") << QList<Stroke>{{Q, '*'}, {E, '*'}} << "qe";
    QTest::newRow("Shift") << QList<Stroke>{{LeftShift, '+'}, {Q, '*'}, {LeftShift, '-'}, {Q, '*'}} << "Qq";
    QTest::newRow("AltGr is Mode_switch: column 3") << QList<Stroke>{{RightAlt, '+'}, {Q, '*'}, {RightAlt, '-'}} << "@";
    QTest::newRow("column 4") << QList<Stroke>{{RightAlt, '+'}, {LeftShift, '+'}, {Q, '*'}, {LeftShift, '-'},
                                               {RightAlt, '-'}}
                              << QString::fromUtf8("Ω");
    QTest::newRow("dead acute") << QList<Stroke>{{Acute, '*'}, {E, '*'}} << QString::fromUtf8("é");
    QTest::newRow("dead circumflex") << QList<Stroke>{{Circumflex, '*'}, {A, '*'}} << QString::fromUtf8("â");
    // The sequence the test adds: Right Alt (the compose key) alone, then A.
    QTest::newRow("compose sequence") << QList<Stroke>{{RightAlt, '*'}, {A, '*'}} << QString::fromUtf8("ǻ");
    QTest::newRow("AltGr held is no compose key") << QList<Stroke>{{RightAlt, '+'}, {E, '*'}, {RightAlt, '-'}, {A, '*'}}
                                                  << QString::fromUtf8("€a");
    QTest::newRow("Backspace") << QList<Stroke>{{Q, '*'}, {E, '*'}, {Backspace, '*'}, {One, '*'}} << "q1";
    QTest::newRow("a key the table does not know") << QList<Stroke>{{Q, '*'}, {248, '*'}, {E, '*'}} << "qe";
}

void TestTryKeyboard::keysTypeWhatTheKeyboardSays()
{
    QFETCH(QList<Stroke>, strokes);
    QFETCH(QString, typed);
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.doc().addComposeSequence("N138.1E", "N 10001fb@U01FB 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    QAction *command = f.frame->commands().action(cmd::TryKeyboard);
    f.frame->commands().update();
    QVERIFY(command->isEnabled());
    command->trigger();
    QTRY_VERIFY(f.frame->tryKeyboardDialog()); // the command runs from the event loop
    CTryKeyboardDlg *dialog = f.frame->tryKeyboardDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->field()->isEnabled());
    type(dialog->field(), strokes);
    QCOMPARE(dialog->field()->text(), typed);
}

void TestTryKeyboard::showsTheModifiersAndGroupHeld()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.frame->commands().update();
    f.frame->commands().action(cmd::TryKeyboard)->trigger();
    QTRY_VERIFY(f.frame->tryKeyboardDialog());
    CTryKeyboardDlg *dialog = f.frame->tryKeyboardDialog();
    QCOMPARE(dialog->modifiers()->text(), "Modifiers: none");
    QCOMPARE(dialog->group()->text(), "Group: 1");
    type(dialog->field(), {{LeftShift, '+'}, {RightAlt, '+'}});
    // Mode_switch selects the group; it sets no modifier (the compat's SetGroup).
    QCOMPARE(dialog->modifiers()->text(), "Modifiers: Shift");
    QCOMPARE(dialog->group()->text(), "Group: 2");
    type(dialog->field(), {{LeftShift, '-'}, {RightAlt, '-'}, {Acute, '*'}});
    QCOMPARE(dialog->modifiers()->text(), "Modifiers: none");
    QCOMPARE(dialog->group()->text(), "Group: 1");
    QCOMPARE(dialog->status()->text(), "Compose: waiting for the next key");
    type(dialog->field(), {{E, '*'}});
    QCOMPARE(dialog->status()->text(), QString());
    // A key held when the field loses the focus is let go: its release goes elsewhere.
    type(dialog->field(), {{RightAlt, '+'}});
    QCOMPARE(dialog->group()->text(), "Group: 2");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(dialog->field(), &out);
    QCOMPARE(dialog->group()->text(), "Group: 1");
    type(dialog->field(), {{Q, '*'}});
    QCOMPARE(dialog->field()->text(), QString::fromUtf8("éq"));
}

void TestTryKeyboard::followsEditsWhileOpen()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.frame->commands().update();
    f.frame->commands().action(cmd::TryKeyboard)->trigger();
    QTRY_VERIFY(f.frame->tryKeyboardDialog());
    CTryKeyboardDlg *dialog = f.frame->tryKeyboardDialog();
    type(dialog->field(), {{Q, '*'}});
    // The Q key is selected and given other keysyms, as the keysym dialog's Apply does.
    f.press(Qt::Key_Q, Q);
    QVERIFY(f.view().storeBindingIntoSelectedKey(CXsym("R 78@x 58@X 0@NoSymbol 0@NoSymbol")));
    type(dialog->field(), {{Q, '*'}, {LeftShift, '+'}, {Q, '*'}, {LeftShift, '-'}});
    QCOMPARE(dialog->field()->text(), "qxX");
    // A compose sequence added in the compose dialog counts too.
    f.doc().addComposeSequence("N138.1E", "N 10001fb@U01FB 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    f.frame->updateAllViews();
    type(dialog->field(), {{RightAlt, '*'}, {A, '*'}});
    QCOMPARE(dialog->field()->text(), QString::fromUtf8("qxXǻ"));
}

QTEST_MAIN(TestTryKeyboard)
#include "tst_try_keyboard.moc"
