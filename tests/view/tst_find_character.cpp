// Keyboard > Find Character on the bundled German keyboard: the keys,
// columns and compose sequences that type a character are listed, and the
// keys are marked on the picture while the dialog is open.
#include "bundled_frame.h"

#include "view/editors/find_character_dialog.h"
#include "view/frame/command_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace morva;

class TestFindCharacter : public QObject {
    Q_OBJECT
private slots:
    void listsAndMarksWhatTypesIt_data();
    void listsAndMarksWhatTypesIt();
};

void TestFindCharacter::listsAndMarksWhatTypesIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QString>("status");
    QTest::newRow("@") << "@" << QStringList{"AltGr+Q (column 3)"} << QList<int>{0x10} << "";
    // Keys are named as their caps name them: by what they type.
    QTest::newRow(QString::fromUtf8("ß").toUtf8()) << QString::fromUtf8("ß") << QStringList{QString::fromUtf8("ß (column 1)")}
                                                  << QList<int>{0x0C} << "";
    QTest::newRow("a code") << "U+00B5" << QStringList{"AltGr+M (column 3)"} << QList<int>{0x32} << "";
    // The sequence the test adds: Right Alt, then A.
    QTest::newRow("only a compose sequence") << QString::fromUtf8("ǻ")
                                             << QStringList{"Compose sequence: None [Right Alt] + [A]"}
                                             << QList<int>{} << "";
    // Through a dead key, as the desktop's compose table makes it: both keys marked.
    QTest::newRow("through a dead key") << QString::fromUtf8("á") << QStringList{QString::fromUtf8("Dead key: ´ then A")}
                                        << QList<int>{0x0D, 0x1E} << "";
    QTest::newRow("a dead key of another column")
        << QString::fromUtf8("È") << QStringList{QString::fromUtf8("Dead key: ` (Shift+´) then Shift+E")}
        << QList<int>{0x0D, 0x12} << "";
    QTest::newRow("nothing") << QString::fromUtf8("☃") << QStringList{} << QList<int>{}
                             << QString::fromUtf8("Nothing on this keyboard types ☃.");
    QTest::newRow("not one character") << "ab" << QStringList{} << QList<int>{}
                                       << "Type or paste one character, or a code such as U+00E9.";
}

void TestFindCharacter::listsAndMarksWhatTypesIt()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QList<int>, marked);
    QFETCH(QString, status);
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.doc().addComposeSequence("N138.1E", "N 10001fb@U01FB 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    QStringList listed;
    std::set<int> markedWhileOpen;
    QString said;
    bool asked = false;
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CFindCharDlg *>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        asked = true;
        dialog->characterField()->setText(typed);
        dialog->findButton()->click();
        for (int i = 0; i < dialog->results()->count(); ++i)
            listed << dialog->results()->item(i)->text();
        markedWhileOpen = f.view().markedKeys();
        said = dialog->status()->text();
        return int(QDialog::Rejected);
    };
    QAction *command = f.frame->commands().action(cmd::FindCharacter);
    QVERIFY(command->isEnabled());
    QCOMPARE(command->shortcut(), QKeySequence(QKeySequence::Find));
    command->trigger();
    QTRY_VERIFY(asked); // the command runs from the event loop
    QCOMPARE(listed, found);
    QCOMPARE(markedWhileOpen, std::set<int>(marked.begin(), marked.end()));
    QCOMPARE(said, status);
    QVERIFY(f.view().markedKeys().empty()); // closing the dialog clears the marks
}

QTEST_MAIN(TestFindCharacter)
#include "tst_find_character.moc"
