// Edit > Copy Key, Paste onto Key and Swap Keys on the bundled German
// keyboard: from the keyboard alone, each edit one step of the history,
// judged by the saved keyboard file.
#include "bundled_frame.h"

#include "view/editors/go_to_key_dialog.h"
#include "view/editors/key_picker.h"
#include "view/frame/command_ids.h"

#include "platform/string_ids.h"

#include <QClipboard>
#include <QListWidget>
#include <QStatusBar>

using namespace morva;

namespace {
struct EditFrame : test::BundledFrame {
    EditFrame()
    {
        app.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::No;
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        view().setFocus();
    }
    void type(int qtKey, quint32 xKeycode, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, xKeycode, 0, 0), up(QEvent::KeyRelease, qtKey, mods, xKeycode, 0, 0);
        QApplication::sendEvent(&view(), &down);
        QApplication::sendEvent(&view(), &up);
    }
    // Ctrl with a key, as the window takes it from the keyboard view: the
    // shortcuts first (a key event sent, not from the window system).
    // The commands are brought up to date first, as the event loop does
    // between two keys.
    void shortcut(int qtKey, quint32 xKeycode)
    {
        frame->onIdle();
        type(qtKey, xKeycode, Qt::ControlModifier);
    }
    std::string binding(int scanCode) { return doc().keyOfScanCode(scanCode)->m_binding.bindingText(); }
    QString status() { return frame->statusBar()->currentMessage(); }
    QStringList savedChanges()
    {
        if (!frame->commands().trigger(cmd::FileSave))
            return {"not saved"};
        return changedLines();
    }
};
} // namespace

class TestKeyCopySwap : public QObject {
    Q_OBJECT
private slots:
    void copyAndPasteOntoSeveralKeys();
    void pasteIsOffWithoutACopiedKey();
    void swapKeysExchangesTwoBindings();
};

void TestKeyCopySwap::copyAndPasteOntoSeveralKeys()
{
    EditFrame f;
    const std::string a = f.binding(0x1E), q = f.binding(0x10), w = f.binding(0x11);
    f.type(Qt::Key_A, 38);
    f.shortcut(Qt::Key_C, 54);
    QTRY_COMPARE(f.status(), QString("The binding of A is copied.")); // the command runs from the event loop
    // Q, then W beside it (Ctrl+click), as Go to Key chooses several.
    f.type(Qt::Key_Q, 24);
    f.view().addToSelection(0x11, true);
    QVERIFY(f.frame->commands().action(cmd::PasteOntoKey)->isEnabled());
    f.shortcut(Qt::Key_V, 55);
    QTRY_COMPARE(f.binding(0x10), a);
    QCOMPARE(f.binding(0x11), a);
    QCOMPARE(f.status(), QString("The binding is pasted onto Q, W."));
    // One step back puts both back.
    QVERIFY(f.frame->commands().trigger(cmd::EditUndo));
    QCOMPARE(f.binding(0x10), q);
    QCOMPARE(f.binding(0x11), w);
    QVERIFY(f.frame->commands().trigger(cmd::EditRedo));
    QCOMPARE(f.savedChanges(), (QStringList{"10=R 71@q 51@Q 40@at 7d9@Greek_OMEGA => 10=R 61@a 41@A e6@ae c6@AE",
                                            "11=R 77@w 57@W 100017f@U017F a7@section => 11=R 61@a 41@A e6@ae c6@AE"}));
}

void TestKeyCopySwap::pasteIsOffWithoutACopiedKey()
{
    QGuiApplication::clipboard()->setText("R 61@a"); // text, not a key
    EditFrame f;
    f.type(Qt::Key_A, 38);
    f.frame->onIdle();
    QVERIFY(!f.frame->commands().action(cmd::PasteOntoKey)->isEnabled());
    f.shortcut(Qt::Key_V, 55);
    QCOMPARE(f.status(), QString("No key is copied: use Copy Key first."));
    QVERIFY(!f.doc().IsModified());
}

void TestKeyCopySwap::swapKeysExchangesTwoBindings()
{
    EditFrame f;
    const std::string z = f.binding(0x15), y = f.binding(0x2C);
    f.view().selectKey(0x15);
    f.view().addToSelection(0x2C, true);
    int offered = 0;
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CSwapKeysDlg *>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        // The second key selected is offered; the first is no choice.
        offered = dialog->otherKey();
        for (int i = 0; i < dialog->picker()->list()->count(); ++i)
            if (dialog->picker()->list()->item(i)->text().startsWith("Z "))
                return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::SwapKeys));
    QCOMPARE(offered, 0x2C);
    QCOMPARE(f.binding(0x15), y);
    QCOMPARE(f.binding(0x2C), z);
    QCOMPARE(f.status(), QString("Z and Y have swapped their bindings."));
    QVERIFY(f.frame->commands().trigger(cmd::EditUndo));
    QCOMPARE(f.binding(0x15), z);
    QCOMPARE(f.binding(0x2C), y);
    QVERIFY(f.frame->commands().trigger(cmd::EditRedo));
    QCOMPARE(f.savedChanges(), (QStringList{"15=R 7a@z 5a@Z 8fb@leftarrow a5@yen => 15=R 79@y 59@Y bb@guillemotright 100203a@U203A",
                                            "2C=R 79@y 59@Y bb@guillemotright 100203a@U203A => 2C=R 7a@z 5a@Z 8fb@leftarrow a5@yen"}));
}

QTEST_MAIN(TestKeyCopySwap)
#include "tst_key_copy_swap.moc"
