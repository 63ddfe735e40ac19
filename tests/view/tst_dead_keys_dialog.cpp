// Keyboard > Dead Keys on the bundled keyboards: each dead key with what it
// makes after each key, from the desktop's compose table for the locale
// and the keyboard's own compose sequences; the row's keys are marked.
#include "bundled_frame.h"

#include "app/help_request.h"
#include "view/editors/dead_keys_dialog.h"
#include "view/frame/command_ids.h"
#include "view/widgets/dialog_ids.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace morva;

namespace {
// Gathers what the dialog showed while it was open, since the dialog is gone by the time a test
// compares.
struct Listed {
    QStringList rows; // "dead key | then | makes | keys | from"
    QString status;
    // Keyed by the joined row text, the same string that a test looks up, with the scan codes
    // marked in the keyboard view while that row was current.
    std::map<QString, std::set<int>> marked; // by row
    // Tells a dialog that opened with an empty list from one that never opened.
    bool asked = false;
};

// Triggers the command and answers its dialog from within: it walks the rows, reads the status,
// asks for help and closes. The handler fills the local result by reference, so the dialog has to
// run inside trigger().
Listed listDeadKeys(test::BundledFrame &f)
{
    Listed listed;
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CDeadKeysDlg *>(&d);
        if (!dialog)
            return int(QDialog::Rejected);
        listed.asked = true;
        QTreeWidget *list = dialog->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            QStringList columns;
            for (int c = 0; c < list->columnCount(); ++c)
                columns << item->text(c);
            const QString row = columns.join(" | ");
            listed.rows << row;
            list->setCurrentItem(item);
            // Making a row current marks its keys in the view behind the dialog. They must be read
            // now, because closing the dialog clears them.
            listed.marked[row] = f.view().markedKeys();
        }
        listed.status = dialog->status()->text();
        dialog->helpButton()->click();
        return int(QDialog::Rejected);
    };
    f.frame->commands().trigger(cmd::DeadKeys);
    return listed;
}
} // namespace

class TestDeadKeysDialog : public QObject {
    Q_OBJECT
private slots:
    void listsWhatEachDeadKeyMakes_data();
    void listsWhatEachDeadKeyMakes();
    void theKeyboardsOwnSequencesAreListedAsItsOwn();
    void aKeyboardWithoutDeadKeysSaysSo();
};

void TestDeadKeysDialog::listsWhatEachDeadKeyMakes_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("French ^ then e") << "fr.kbf" << QString::fromUtf8("^ | e | ê | ^ then E | The desktop") << QList<int>{0x1A, 0x12};
    // The same key gives ^ alone and ¨ with Shift, so 0x1A is marked again. The keys column
    // mentions Shift, but its key is not marked.
    QTest::newRow("French ¨ then o") << "fr.kbf" << QString::fromUtf8("¨ | o | ö | ¨ (Shift+^) then O | The desktop")
                                    << QList<int>{0x1A, 0x18};
    QTest::newRow("German ´ then a") << "de.kbf" << QString::fromUtf8("´ | a | á | ´ then A | The desktop") << QList<int>{0x0D, 0x1E};
}

void TestDeadKeysDialog::listsWhatEachDeadKeyMakes()
{
    QFETCH(QString, keyboard);
    QFETCH(QString, row);
    QFETCH(QList<int>, marked);
    test::BundledFrame f(keyboard.toStdString());
    QAction *command = f.frame->commands().action(cmd::DeadKeys);
    QVERIFY(command->isEnabled());
    const Listed listed = listDeadKeys(f);
    QVERIFY(listed.asked);
    // On a failure the first 20 rows are printed, enough to see what the list holds instead.
    QVERIFY2(listed.rows.contains(row), qPrintable(listed.rows.mid(0, 20).join('\n')));
    QCOMPARE(listed.marked.at(row), std::set<int>(marked.begin(), marked.end()));
    QVERIFY(listed.status.isEmpty());
    QVERIFY(f.view().markedKeys().empty()); // closing clears the marks
    // Help asks for the dialog's own topic.
    QCOMPARE(f.app.help.requests.back().second, uint32_t(1000000 + kDialogHelpBase + did::DeadKeys));
}

void TestDeadKeysDialog::theKeyboardsOwnSequencesAreListedAsItsOwn()
{
    test::BundledFrame f("de.kbf");
    // The key that types dead_acute, then A: Ǻ instead of Á.
    f.doc().addComposeSequence("N0D.1E", "N 10001fa@U01FA 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    // The added trigger N0D.1E is the German ´ key, 0x0D, followed by A, 0x1E, with no modifier:
    // the same pair that the desktop's table turns into á.
    const Listed listed = listDeadKeys(f);
    QVERIFY(listed.rows.contains(QString::fromUtf8("´ | a | Ǻ | ´ then A | This keyboard")));
    // The keyboard's own sequence takes the place of the desktop's row for that pair; the two are
    // not listed side by side.
    QVERIFY(!listed.rows.contains(QString::fromUtf8("´ | a | á | ´ then A | The desktop")));
}

void TestDeadKeysDialog::aKeyboardWithoutDeadKeysSaysSo()
{
    test::BundledFrame f("us.kbf");
    const Listed listed = listDeadKeys(f);
    QVERIFY(listed.asked);
    // The command still opens its dialog for such a keyboard, and the status line explains the
    // empty list.
    QVERIFY(listed.rows.isEmpty());
    QCOMPARE(listed.status, QString("This keyboard has no dead keys."));
}

QTEST_MAIN(TestDeadKeysDialog)
#include "tst_dead_keys_dialog.moc"
