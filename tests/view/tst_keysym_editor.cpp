// Keyboard > Keysym Editor: the editor of the keysym definition file, what
// it refuses, and how a save reaches every editor's table.
#include "frame_fixture.h"

#include "platform/file_transaction.h"
#include "platform/local_endpoint.h"
#include "platform/string_ids.h"
#include "support/event_loop.h"
#include "support/fsize_limit.h"
#include "view/editors/binding_editor.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_file_editor.h"
#include "view/editors/keysym_list.h"
#include "view/frame/command_ids.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStatusBar>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>

using namespace morva;

namespace {

// The small table most tests work on: Latin-1 holds eacute and Latin-2 holds Aogonek, one keysym
// each. The [main] section lists the sets, and the comment line is there so that a test can see it
// come through a save.
const std::string kSmallFile = "[main]\nLatin-1=x\nLatin-2=x\n\n[Latin-1]\n; the site's letters\neacute=e9\n\n[Latin-2]\n"
                               "Aogonek=1a1\n";

// The full keysym table from the data directory, for tests that need sets or keysyms the small
// file lacks, such as ydiaeresis or the set 3270.
std::string bundledFile()
{
    std::string bytes;
    readWholeFile(MORVA_DATA_DIR "/keysyms.ini", bytes);
    return bytes;
}

// Picks a set by the text the list shows, which is the interface's word for it and not always the
// name in the file. A failed check here returns from this helper alone; the calling test goes on,
// already marked as failed.
void chooseSet(CKeysymFileEditor &e, const QString &name)
{
    const auto items = e.setList()->findItems(name, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(name));
    e.setList()->setCurrentItem(items.first());
}

// Finds the button by its object name, so renaming a button in the editor breaks these tests at
// run time and not when they are built.
void click(CKeysymFileEditor &e, const char *button)
{
    auto *b = e.findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    b->click();
}

// The rows of the chosen set as "name value character", for example "Aogonek 1a1 Ą". A keysym that
// types no character leaves the last column empty, so its row ends in a blank: "Shift_L ffe1 ".
QStringList keysymRows(CKeysymFileEditor &e)
{
    QStringList rows;
    for (int i = 0; i < e.keysymTable()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = e.keysymTable()->topLevelItem(i);
        rows << row->text(0) + " " + row->text(1) + " " + row->text(2);
    }
    return rows;
}

// The editor as a user drives it: add U+017F to Latin-1, then Save.
int addLongSToLatin1(QDialog &d)
{
    // The cast gives null when a command opened some other dialog; that is answered with Rejected,
    // and the test then fails on the keysym it does not find.
    auto *e = qobject_cast<CKeysymFileEditor *>(&d);
    if (!e)
        return int(QDialog::Rejected);
    chooseSet(*e, "Latin-1");
    e->newKeysymField()->setText("U+017F");
    click(*e, "addKeysymButton");
    e->saveButton()->click();
    return e->result();
}

// Whether nothing more can reload the editors' tables: the event loop has
// read every notice already sent, and no editor still waits for the end of
// a burst of them.
bool settled(std::initializer_list<CMainFrame *> frames)
{
    // The order matters: a notice still unread is not yet a pending reload, so the loop is drained
    // first and the pending flags are asked afterwards. The result is false if draining fails or
    // if a frame is still pending after ten seconds.
    return test::drainEventLoop() && QTest::qWaitFor([&frames] {
        return std::none_of(frames.begin(), frames.end(),
                            [](CMainFrame *frame) { return frame->endpoint().keysymReloadPending(); });
    }, 10000);
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. Each one builds its own
// fixtures and writes its own keysyms.ini, so none depends on what an earlier one left behind.
class TestKeysymEditor : public QObject {
    Q_OBJECT
private slots:
    void savingAddsTheKeysymAndTheKeysymDialogListsIt();
    void anOpenKeysymDialogListsTheTableAsSaved();
    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once for each row added here.
    void typedKeysymsAreResolvedOrRefused_data();
    void typedKeysymsAreResolvedOrRefused();
    void setsAreAddedRenamedAndRemoved();
    void theNoticeReachesASecondEditorThatReloadsOnce();
    void theEditorThatListensItselfReloadsOnce();
    void aFailedSaveLeavesTheFileAndTheTableAsTheyWere();
    void cancelAsksBeforeDroppingChanges();
    void aKeyboardKeepsAKeysymTheTableNoLongerHas();
    void helpAndF1AskForTheEditorsTopic();
    void namesAreShownWhole();
    void setsAreShownInTheInterfacesWords();
};

void TestKeysymEditor::savingAddsTheKeysymAndTheKeysymDialogListsIt()
{
    test::FrameFixture f;
    // The notice goes to a path where no editor listens, so the reload checked below has to come
    // from the saving frame itself.
    f.frame->keysymNoticePath = f.app.path("nobody-listens");
    const std::string bundled = bundledFile();
    f.app.write("keysyms.ini", bundled);
    f.app.app.reloadKeysymTable();
    // The bundled table must not have U017F yet. Otherwise the editor would refuse the addition as
    // a duplicate, and finding the keysym later would prove nothing.
    QVERIFY(!f.app.app.m_keysyms.find("U017F"));
    // Has to be set before the command is triggered, because the dialog is opened and answered
    // while trigger runs.
    f.answerDialog = addLongSToLatin1;
    QVERIFY(f.frame->commands().trigger(cmd::KeysymEditor));
    QVERIFY(f.app.messages.shown.empty());
    // The status bar says it was saved.
    QCOMPARE(f.frame->statusBar()->currentMessage(),
             QString("The keysym table %1 was saved.").arg(QString::fromStdString(f.app.path("keysyms.ini"))));

    std::string expected = bundled;
    // The 14 characters replaced are "ydiaeresis=ff" and its line end. The new line belongs right
    // behind it, and comparing the whole file shows that the save changed no other byte. The value
    // 100017f is 1000000 plus the code 17f, in hexadecimal.
    expected.replace(expected.find("ydiaeresis=ff\n"), 14, "ydiaeresis=ff\nU017F=100017f\n");
    QVERIFY(f.app.read("keysyms.ini") == expected);
    // Reloaded before the save returns: nothing that follows sees the old table.
    QVERIFY(f.app.app.m_keysyms.find("U017F"));

    // The keysym dialog lists it under Latin-1 with the character it types.
    f.press(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CKeysymDlg *dialog = f.frame->keysymDialog();
    QVERIFY(dialog);
    auto *charsets = dialog->findChild<QComboBox *>("charsetBox");
    charsets->setCurrentIndex(charsets->findText("Latin-1"));
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user, so the signal is sent by hand to make the dialog fill its list.
    emit charsets->activated(charsets->currentIndex());
    auto *list = dialog->findChild<CXlist *>("keysymList");
    const auto found = list->findItems("U017F", Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QCOMPARE(list->characterOf("U017F"), QString::fromUtf8("ſ"));
    dialog->close();
}

void TestKeysymEditor::anOpenKeysymDialogListsTheTableAsSaved()
{
    // This editor's own Keysym Editor is off while its keysym dialog is
    // open; another editor on the same keyboard directory saves meanwhile.
    test::FrameFixture listening;
    test::FrameFixture saving;
    saving.app.write("keysyms.ini", bundledFile());
    // The file is written first, then this editor is pointed at its directory and reloaded, so
    // that both editors start from the same table.
    listening.app.app.m_keyboardDir = saving.app.dir();
    listening.app.app.reloadKeysymTable();
    // The process id keeps test runs going on at the same time from listening on one name.
    const QString name = QString("Morva-kse-open-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(listening.frame->endpoint().listen(name));
    // The listener is known by name but the notice is sent to a path; pathForName turns the one
    // into the other.
    saving.frame->keysymNoticePath = LocalEndpoint::pathForName(name.toStdString());

    listening.press(Qt::Key_A, 38);
    listening.frame->openKeysymDialog();
    CKeysymDlg *dialog = listening.frame->keysymDialog();
    QVERIFY(dialog);
    auto *charsets = dialog->findChild<QComboBox *>("charsetBox");
    auto *list = dialog->findChild<CXlist *>("keysymList");
    // The user shows Latin-1 and chooses a row.
    charsets->setCurrentIndex(charsets->findText("Latin-1"));
    emit charsets->activated(charsets->currentIndex());
    // A row other than the new one is chosen, so that the checks after the reload can tell a kept
    // choice from one that merely fell on the new keysym.
    list->setCurrentItem(list->findItems("ydiaeresis", Qt::MatchExactly).value(0));
    QVERIFY(list->findItems("U017F", Qt::MatchExactly).isEmpty());

    saving.answerDialog = addLongSToLatin1;
    QVERIFY(saving.frame->commands().trigger(cmd::KeysymEditor));
    // The notice arrives through the event loop, so the table is polled while events are
    // processed; a plain check could run before the notice was read.
    QTRY_VERIFY(listening.app.app.m_keysyms.find("U017F"));

    // Still open, the dialog lists the new keysym in the set it showed,
    // and the chosen row stays chosen.
    QVERIFY(dialog->isVisible());
    QCOMPARE(charsets->currentText(), QString("Latin-1"));
    // As many entries as the table has sets: a reload that added to the box without clearing it
    // would show here.
    QCOMPARE(charsets->count(), int(listening.app.app.m_keysyms.charsets().size()));
    QCOMPARE(list->findItems("U017F", Qt::MatchExactly).size(), 1);
    QCOMPARE(list->characterOf("U017F"), QString::fromUtf8("ſ"));
    // Qt keeps the current item and the selection apart, and refilling a list can restore one
    // without the other, so both are checked.
    QVERIFY(list->currentItem() && list->currentItem()->isSelected());
    QCOMPARE(list->currentItem()->text(), QString("ydiaeresis"));
    dialog->close();
}

void TestKeysymEditor::typedKeysymsAreResolvedOrRefused_data()
{
    // The column names and types here must match the QFETCH lines of the test.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("row");    // the row added to Latin-2, or empty
    QTest::addColumn<int>("message");    // the refusal, or 0
    QTest::addColumn<QStringList>("args");
    QTest::newRow("a code") << "U+017F" << "U017F 100017f ſ" << 0 << QStringList();
    QTest::newRow("a character") << "ſ" << "U017F 100017f ſ" << 0 << QStringList();
    // Ł has a keysym of its own, Lstroke with the value 1a3, and that is preferred to a name built
    // from the character's code. ſ has none in these rows and becomes U017F.
    QTest::newRow("a character with an older keysym") << "Ł" << "Lstroke 1a3 Ł" << 0 << QStringList();
    QTest::newRow("a name") << "Lstroke" << "Lstroke 1a3 Ł" << 0 << QStringList();
    QTest::newRow("blanks around a name") << " Lstroke " << "Lstroke 1a3 Ł" << 0 << QStringList();
    QTest::newRow("a name without a character") << "Shift_L" << "Shift_L ffe1 " << 0 << QStringList();
    // é resolves to eacute, which the small file already has under Latin-1. The keysym is refused
    // although it is being added to Latin-2: a name may stand in one set of the table at a time,
    // and the message names the set that holds it.
    QTest::newRow("in another set already") << "é" << "" << int(sid::KeysymEditorNameTaken)
                                            << QStringList{"eacute", "Latin-1"};
    QTest::newRow("in this set already") << "Aogonek" << "" << int(sid::KeysymEditorNameTaken)
                                         << QStringList{"Aogonek", "Latin-2"};
    QTest::newRow("a name with a blank") << "Shift L" << "" << int(sid::KeysymEditorNameBlank) << QStringList();
    QTest::newRow("nothing") << "  " << "" << int(sid::KeysymEditorNameBlank) << QStringList();
    // The refusal quotes the text as it was typed, here and in the two rows below.
    QTest::newRow("no such name") << "Lstrok" << "" << int(sid::KeysymEditorNotAKeysym) << QStringList{"Lstrok"};
    QTest::newRow("a value, not a name") << "0x1a3" << "" << int(sid::KeysymEditorNotAKeysym) << QStringList{"0x1a3"};
    QTest::newRow("a non-character") << "U+FFFE" << "" << int(sid::KeysymEditorNotAKeysym) << QStringList{"U+FFFE"};
}

void TestKeysymEditor::typedKeysymsAreResolvedOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, row);
    QFETCH(int, message);
    QFETCH(QStringList, args);
    test::TestApp app;
    app.write("keysyms.ini", kSmallFile);
    CKeysymFileEditor e(app.app, app.path("keysyms.ini"));
    QVERIFY(e.load());
    chooseSet(e, "Latin-2");
    e.newKeysymField()->setText(typed);
    // Return in the field must add the keysym just as the button does, so the key is sent to the
    // field and no button is clicked.
    QTest::keyClick(e.newKeysymField(), Qt::Key_Return);
    if (message) {
        QCOMPARE(app.messages.ids(), std::vector<int>{message});
        std::vector<std::string> expected;
        for (const QString &a : args)
            expected.push_back(a.toStdString());
        QCOMPARE(app.messages.shown[0].args, expected);
        QCOMPARE(keysymRows(e), QStringList{"Aogonek 1a1 Ą"});
        // The bytes held by the editor, not those on disk: a refused keysym must leave nothing
        // behind that a later save would write.
        QVERIFY(e.file().bytes() == kSmallFile);
    } else {
        QVERIFY(app.messages.shown.empty());
        // The new row stands second in each of these cases; the values 1a3, ffe1 and 100017f are
        // all above the 1a1 of Aogonek.
        QCOMPARE(keysymRows(e), (QStringList{"Aogonek 1a1 Ą", row}));
        // The part of the expected row before the first blank is the name: "U017F" from "U017F
        // 100017f ſ". The added row becomes the current one.
        QCOMPARE(e.keysymTable()->currentItem()->text(0), row.section(' ', 0, 0));
        QVERIFY(e.newKeysymField()->text().isEmpty());
    }
    QVERIFY(app.read("keysyms.ini") == kSmallFile); // nothing is written before Save
}

void TestKeysymEditor::setsAreAddedRenamedAndRemoved()
{
    test::TestApp app;
    app.write("keysyms.ini", kSmallFile);
    CKeysymFileEditor e(app.app, app.path("keysyms.ini"));
    QVERIFY(e.load());
    // Reads the list afresh at each call, so the same expression shows the sets after every step.
    auto sets = [&e] {
        QStringList names;
        for (int i = 0; i < e.setList()->count(); ++i)
            names << e.setList()->item(i)->text();
        return names;
    };
    e.setNameField()->setText("Cyrillic");
    click(e, "addSetButton");
    // The list is sorted by name, so the new set comes first although it was added last.
    QCOMPARE(sets(), (QStringList{"Cyrillic", "Latin-1", "Latin-2"}));
    QCOMPARE(e.setList()->currentItem()->text(), QString("Cyrillic"));
    // The box offers all three sets, the chosen one among them.
    QCOMPARE(e.moveTargetBox()->count(), 3);

    // Moving eacute from Latin-1 into the new set.
    chooseSet(e, "Latin-1");
    e.keysymTable()->setCurrentItem(e.keysymTable()->topLevelItem(0));
    e.moveTargetBox()->setCurrentText("Cyrillic");
    click(e, "moveKeysymButton");
    // eacute was the one keysym in Latin-1. The set stays, now empty.
    QCOMPARE(keysymRows(e), QStringList());
    chooseSet(e, "Cyrillic");
    QCOMPARE(keysymRows(e), QStringList{"eacute e9 é"});

    // A name that only differs in letter case is refused, a new one sorts in.
    e.setNameField()->setText("latin-2");
    // The set being renamed is still Cyrillic, chosen above; latin-2 clashes with Latin-2.
    click(e, "renameSetButton");
    QCOMPARE(app.messages.ids(), std::vector<int>{sid::KeysymEditorSetNameTaken});
    e.setNameField()->setText("Armenian");
    click(e, "renameSetButton");
    QCOMPARE(sets(), (QStringList{"Armenian", "Latin-1", "Latin-2"}));
    QCOMPARE(e.setList()->currentItem()->text(), QString("Armenian"));

    // A set with keysyms goes only when the user says so.
    chooseSet(e, "Latin-2");
    click(e, "removeSetButton");
    // No answer has been set for this question yet, and without a Yes the set has to stay. The
    // arguments are the set's name and the number of keysyms that would go with it.
    QCOMPARE(app.messages.shown.back().stringId, int(sid::KeysymEditorRemoveSetAsk));
    QCOMPARE(app.messages.shown.back().args, (std::vector<std::string>{"Latin-2", "1"}));
    QCOMPARE(sets().size(), 3);
    app.messages.answers[sid::KeysymEditorRemoveSetAsk] = MessageAnswer::Yes;
    click(e, "removeSetButton");
    QCOMPARE(sets(), (QStringList{"Armenian", "Latin-1"}));

    QVERIFY(e.save());
    // The file does not follow the sorted list: Armenian is entered behind Latin-1 and its section
    // goes to the end, with eacute moved along under the set's new name. Latin-2 is gone from
    // [main] and as a section, and the comment in Latin-1 is kept. Of the two blank lines, one
    // stood after eacute before and the other sets off the new section.
    QCOMPARE(app.read("keysyms.ini"),
             std::string("[main]\nLatin-1=x\nArmenian=\n\n[Latin-1]\n; the site's letters\n\n\n[Armenian]\neacute=e9\n"));
}

void TestKeysymEditor::theNoticeReachesASecondEditorThatReloadsOnce()
{
    test::FrameFixture listening;
    test::FrameFixture saving;
    saving.app.write("keysyms.ini", kSmallFile);
    // Both editors use the same keyboard directory.
    listening.app.app.m_keyboardDir = saving.app.dir();
    const QString name = QString("Morva-kse-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(listening.frame->endpoint().listen(name));
    saving.frame->keysymNoticePath = LocalEndpoint::pathForName(name.toStdString());
    // The counts are taken after the setup and compared as differences, so reloads made while the
    // fixtures were built do not matter.
    const int listeningBefore = listening.app.app.keysymReloads();
    const int savingBefore = saving.app.app.keysymReloads();

    saving.answerDialog = addLongSToLatin1;
    QVERIFY(saving.frame->commands().trigger(cmd::KeysymEditor));
    QTRY_VERIFY(listening.app.app.m_keysyms.find("U017F"));
    QTRY_VERIFY(saving.app.app.m_keysyms.find("U017F"));
    // Finding the keysym proves a first reload. Waiting until nothing is pending gives a second
    // one the time to happen, so that the counts below would show it.
    QVERIFY(settled({listening.frame.get(), saving.frame.get()}));
    QCOMPARE(listening.app.app.keysymReloads(), listeningBefore + 1);
    QCOMPARE(saving.app.app.keysymReloads(), savingBefore + 1);
    const CSymbDefinition *d = listening.app.app.m_keysyms.find("U017F");
    QCOMPARE(d->m_value, 0x100017Fu);
    // A keysym holds its set as an index into charsets(), so the index has to fit the table that
    // was reloaded along with it.
    QCOMPARE(listening.app.app.m_keysyms.charsets()[size_t(d->m_charsetIndex)], std::string("Latin-1"));
}

void TestKeysymEditor::theEditorThatListensItselfReloadsOnce()
{
    test::FrameFixture f;
    f.app.write("keysyms.ini", kSmallFile);
    const QString name = QString("Morva-kse-self-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(f.frame->endpoint().listen(name));
    // This editor sends the notice to the name it listens on itself, so it hears of its own save.
    f.frame->keysymNoticePath = LocalEndpoint::pathForName(name.toStdString());
    const int before = f.app.app.keysymReloads();
    f.answerDialog = addLongSToLatin1;
    QVERIFY(f.frame->commands().trigger(cmd::KeysymEditor));
    // Reloaded before the save returns: nothing that follows sees the old table.
    QVERIFY(f.app.app.m_keysyms.find("U017F"));
    QVERIFY(settled({f.frame.get()}));
    // The reload made by the save and the notice of that save must together count as one.
    QCOMPARE(f.app.app.keysymReloads(), before + 1);
}

void TestKeysymEditor::aFailedSaveLeavesTheFileAndTheTableAsTheyWere()
{
    test::FrameFixture f;
    f.frame->keysymNoticePath = f.app.path("nobody-listens");
    const std::string bundled = bundledFile();
    f.app.write("keysyms.ini", bundled);
    f.app.app.reloadKeysymTable();
    const int before = f.app.app.keysymReloads();
    f.answerDialog = [](QDialog &d) {
        // The limit has to be in place while Save is clicked, so the object lives in the function
        // that drives the dialog. The full table was written before it and is larger than the
        // limit, which makes the save fail partway.
        test::FileSizeLimit limit(1000);
        return addLongSToLatin1(d);
    };
    QVERIFY(f.frame->commands().trigger(cmd::KeysymEditor));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KeysymEditorNotSaved});
    QCOMPARE(f.app.messages.shown[0].args.at(0), f.app.path("keysyms.ini"));
    QVERIFY(f.app.read("keysyms.ini") == bundled);
    // The pattern would also match a file left beside the table under a longer name, so this shows
    // that the failed save cleaned up after itself.
    QCOMPARE(QDir(QString::fromStdString(f.app.dir())).entryList({"keysyms.ini*"}, QDir::Files),
             QStringList{"keysyms.ini"});
    // Without this wait, a notice sent by mistake after the failed save could cause a reload too
    // late to be counted.
    QVERIFY(settled({f.frame.get()}));
    QCOMPARE(f.app.app.keysymReloads(), before);
    QVERIFY(!f.app.app.m_keysyms.find("U017F"));
}

void TestKeysymEditor::cancelAsksBeforeDroppingChanges()
{
    test::TestApp app;
    app.write("keysyms.ini", kSmallFile);
    CKeysymFileEditor e(app.app, app.path("keysyms.ini"));
    QVERIFY(e.load());
    e.reject(); // nothing changed: no question
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(e.result(), int(QDialog::Rejected));

    chooseSet(e, "Latin-2");
    e.newKeysymField()->setText("U+017F");
    QVERIFY(e.addKeysym());
    // The value -1 is neither Accepted nor Rejected. If it is still there after reject(), the
    // dialog was not closed; the earlier Rejected could not have told the two apart.
    e.setResult(-1);
    e.reject();
    QCOMPARE(app.messages.ids(), std::vector<int>{sid::KeysymEditorDiscardAsk});
    QCOMPARE(e.result(), -1); // No: the editor stays
    app.messages.answers[sid::KeysymEditorDiscardAsk] = MessageAnswer::Yes;
    e.reject();
    QCOMPARE(e.result(), int(QDialog::Rejected));
    QVERIFY(app.read("keysyms.ini") == kSmallFile);
}

void TestKeysymEditor::aKeyboardKeepsAKeysymTheTableNoLongerHas()
{
    test::FrameFixture f;
    f.frame->keysymNoticePath = f.app.path("nobody-listens");
    f.app.write("keysyms.ini", bundledFile());
    f.app.app.reloadKeysymTable();
    // The A key types a; the editor takes a out of the table.
    f.answerDialog = [](QDialog &d) {
        auto *e = qobject_cast<CKeysymFileEditor *>(&d);
        chooseSet(*e, "Latin-1");
        // The match is exact and takes letter case into account, so this finds a and not A.
        const auto rows = e->keysymTable()->findItems("a", Qt::MatchExactly, 0);
        e->keysymTable()->setCurrentItem(rows.value(0));
        click(*e, "removeKeysymButton");
        e->saveButton()->click();
        return e->result();
    };
    QVERIFY(f.frame->commands().trigger(cmd::KeysymEditor));
    QTRY_VERIFY(!f.app.app.m_keysyms.find("a"));
    // The leading line end ties the match to a whole line; without it, a longer name ending in a
    // with the same value would match too. The line for A shows that removal tells the cases
    // apart.
    QVERIFY(f.app.read("keysyms.ini").find("\na=61\n") == std::string::npos);
    QVERIFY(f.app.read("keysyms.ini").find("\nA=41\n") != std::string::npos);

    // Saved and opened again under the new table, the key keeps its a.
    f.doc().SetModifiedFlag();
    QVERIFY(f.doc().OnSaveDocument(f.app.path("small.kbf")));
    test::TestApp again;
    // The saved keyboard is carried to a fresh application together with the shortened table, so
    // nothing remembered by the first one can supply the missing keysym.
    for (const char *name : {"small.kbf", "small.kbt", "keysyms.ini", "morva.ini"})
        again.write(name, f.app.read(name));
    QVERIFY(again.open("small.kbf"));
    QVERIFY(!again.app.m_keysyms.find("a"));
    bool found = false;
    // The key is looked up by its scan code. Its binding text gives value and name, 61@a and 41@A,
    // so the keyboard still has both for a although the table lacks it.
    for (const auto &key : again.doc().keys())
        if (key.m_scanCode == 0x1E)
            found = key.m_binding.bindingText().find("61@a 41@A") != std::string::npos;
    QVERIFY(found);
}

void TestKeysymEditor::helpAndF1AskForTheEditorsTopic()
{
    test::TestApp app;
    CKeysymFileEditor e(app.app, app.path("keysyms.ini"));
    QVERIFY(e.load());
    e.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help)->click();
    QTest::keyClick(e.newKeysymField(), Qt::Key_F1);
    // One request from the Help button and one from F1, both for the same topic.
    QCOMPARE(app.help.requests.size(), size_t(2));
    for (const auto &[path, context] : app.help.requests)
        QCOMPARE(context, uint32_t(1131302));
    // The topic is in both help files.
    for (const char *file : {"/solden.hlp", "/solden.deu.hlp"}) {
        std::string help;
        QVERIFY(readWholeFile(MORVA_RUNTIME_DIR + std::string(file), help));
        // The blank after the number keeps a longer topic number that begins with the same digits
        // from matching.
        QVERIFY2(help.find("@topic 1131302 ") != std::string::npos, file);
    }
}

// The names take the room the table has; the one-character column beside
// them no more than it needs.
void TestKeysymEditor::namesAreShownWhole()
{
    test::FrameFixture f;
    f.app.write("keysyms.ini", bundledFile());
    CKeysymFileEditor editor(f.app.app, f.app.app.keysymFilePath());
    QVERIFY(editor.load());
    editor.show();
    chooseSet(editor, "3270");
    // Column widths are settled when the shown window is laid out, so pending events are processed
    // before anything is measured.
    QCoreApplication::processEvents();
    QTreeWidget *table = editor.keysymTable();
    int widest = 0;
    // Names are measured in pixels with the table's own font, since the longest name in characters
    // need not be the widest.
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        widest = std::max(widest, table->fontMetrics().horizontalAdvance(table->topLevelItem(i)->text(0)));
    QHeaderView *header = table->header();
    // Strictly wider than the widest name, because a cell needs some margin around its text.
    QVERIFY2(header->sectionSize(0) > widest, qPrintable(QString("%1 for %2").arg(header->sectionSize(0)).arg(widest)));
    QVERIFY(header->sectionSize(2) < header->sectionSize(0));
}

// The table's character sets in the interface's words, in the editor and
// in the keysym dialog; the file keeps their names.
void TestKeysymEditor::setsAreShownInTheInterfacesWords()
{
    // Loads the German interface texts, in which the set names differ from those in the file.
    test::FrameFixture f("morva.deu.nls");
    f.app.write("keysyms.ini", bundledFile());
    f.app.app.reloadKeysymTable();
    CKeysymFileEditor editor(f.app.app, f.app.app.keysymFilePath());
    QVERIFY(editor.load());
    QStringList sets;
    for (int i = 0; i < editor.setList()->count(); ++i)
        sets << editor.setList()->item(i)->text();
    QVERIFY2(sets.contains("Kyrillisch") && sets.contains("Griechisch") && !sets.contains("Cyrillic"), qPrintable(sets.join(", ")));
    chooseSet(editor, "Kyrillisch");
    // The list shows the translated word, but the name field holds the name from the file, since
    // that is what renaming changes.
    QCOMPARE(editor.findChild<QLineEdit *>("setNameField")->text(), QString("Cyrillic"));

    // The key is pressed before the dialog opens, so the dialog starts on the set that holds the
    // key's keysym; the check of the current set below relies on it.
    f.press(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    auto *charsets = f.frame->keysymDialog()->findChild<QComboBox *>("charsetBox");
    QVERIFY(charsets->findText("Kyrillisch") >= 0);
    QCOMPARE(charsets->currentText(), QString("Latin-1")); // A types a
    f.frame->keysymDialog()->close();
}

// Supplies main with the Qt application the dialogs need. The moc file is included after it
// because the test class, with its Q_OBJECT, is declared in this source and not in a header.
QTEST_MAIN(TestKeysymEditor)
#include "tst_keysym_editor.moc"
