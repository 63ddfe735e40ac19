/*
 * Follows one keyboard document through editing, saving, starting anew and being emptied. Before
 * each test init opens a small keyboard in a fresh TestApp; the test edits it through the
 * document, saves, and compares the files on disk with copies read earlier. Answers to message
 * boxes, the file prompt and the layout name dialog are scripted, and must be set before the call
 * that asks for them.
 */
#include "support/test_services.h"

#include <QFile>
#include <QTest>

#include <unistd.h>

using namespace morva;

class TestDocumentLifecycle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saveModifiedAnswers_data();
    void saveModifiedAnswers();
    void aChangedLayoutAsksForItsName_data();
    void aChangedLayoutAsksForItsName();
    void aNewKeyboardWithoutLayoutNameChoosesOne();
    void aReadOnlyKeyboardFileIsSavedAs();
    void settingsWithoutChangesLeaveTheDocumentUnmodified();
    void gridChangeKeepsGridPositions();
    void deleteContentsEmptiesEverything();

private:
    // Rebuilt by init before each test and each data row, so edits and scripted answers never
    // carry over.
    std::unique_ptr<test::TestApp> t;
};

void TestDocumentLifecycle::init()
{
    // The flag is static and outlives the TestApp; left set, it would make a test depend on the
    // ones run before it.
    KeyNamer::resetOnceFlag();
    // The new TestApp is built before the assignment destroys the old one, so two exist for a
    // moment.
    t = std::make_unique<test::TestApp>();
    t->write("small.kbt", test::smallLayout());
    // The compose sequence and the macro binding are there so that deleteContentsEmptiesEverything
    // has something to remove.
    t->write("small.kbf", test::smallKeyboard("[compose]\nN1.1E=N e1@aacute\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t->open("small.kbf"));
}

void TestDocumentLifecycle::saveModifiedAnswers_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer"); // MessageAnswer, or -1 for no question
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("written");
    QTest::newRow("not modified: no question") << false << -1 << true << false;
    QTest::newRow("Cancel") << true << int(MessageAnswer::Cancel) << false << false;
    QTest::newRow("No: nothing written") << true << int(MessageAnswer::No) << true << false;
    QTest::newRow("Yes: saved") << true << int(MessageAnswer::Yes) << true << true;
}

void TestDocumentLifecycle::saveModifiedAnswers()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, goOn);
    QFETCH(bool, written);
    std::string before = t->read("small.kbf");
    // The binding changes in every row and the flag is then forced, so in the first row the flag
    // alone keeps the question away. The change also ensures that a save writes different bytes,
    // which the last check relies on.
    t->doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    t->doc().SetModifiedFlag(modified);
    if (answer >= 0)
        t->messages.answers[61247] = MessageAnswer(answer);
    QCOMPARE(t->doc().SaveModified(), goOn);
    if (answer < 0) {
        QVERIFY(t->messages.shown.empty());
    } else {
        QCOMPARE(t->messages.ids(), std::vector<int>{61247});
        const MessageRequest &r = t->messages.shown[0];
        QCOMPARE(r.args, std::vector<std::string>{t->path("small.kbf")});
        QCOMPARE(r.icon, MessageIcon::Warning);
        QCOMPARE(r.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(r.caption, std::string("Morva"));
    }
    QCOMPARE(t->read("small.kbf") != before, written);
}

// The question is whether the changed layout should get a new name, so No is the answer that
// overwrites small.kbt.
void TestDocumentLifecycle::aChangedLayoutAsksForItsName_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("layoutFile");
    QTest::newRow("No overwrites the layout") << int(MessageAnswer::No) << true << "small.kbt";
    QTest::newRow("Cancel saves nothing") << int(MessageAnswer::Cancel) << false << "";
    QTest::newRow("Yes takes a new name") << int(MessageAnswer::Yes) << true << "newpad.kbt";
}

void TestDocumentLifecycle::aChangedLayoutAsksForItsName()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QString, layoutFile);
    std::string kbt = t->read("small.kbt"), kbf = t->read("small.kbf");
    // One grid step down, over whatever is there.
    const CRectTr *first = &t->doc().outlines()[0];
    const Rect moved{first->m_rect.left, first->m_rect.top + 10, first->m_rect.right, first->m_rect.bottom + 10};
    // The last argument permits overlapping other outlines; the one before it, false here, marks
    // arrow-key moves.
    QCOMPARE(t->doc().moveOutline(first->m_keyIndex, moved, false, true), CMorvaDoc::OutlineEdit::Done);
    t->messages.answers[61225] = MessageAnswer(answer);
    // Set in every row but used only after Yes. The dialog gives a bare name and the save adds
    // .kbt.
    t->layoutNames.answer = "newpad";
    QCOMPARE(t->doc().OnFileSave(), saved);
    // One question only: the save asks about the layout and nothing else.
    QCOMPARE(t->messages.ids(), std::vector<int>{61225});
    QCOMPARE(t->messages.shown[0].args, std::vector<std::string>{"small"});
    // Cancel must stop the save before either file is written, and leave the document modified so
    // that the changes can still be saved.
    if (!saved) {
        QCOMPARE(t->read("small.kbt"), kbt);
        QCOMPARE(t->read("small.kbf"), kbf);
        QVERIFY(t->doc().IsModified());
        return;
    }
    QVERIFY(!t->doc().layoutModified());
    QCOMPARE(t->doc().layoutName(), layoutFile.toStdString());
    Profile p;
    // Read straight from the file, because the keyboard must refer to the layout under the name it
    // was saved as.
    QCOMPARE(p.getString(t->path("small.kbf"), "main", "KeyboardLayout", "", 260), layoutFile.toStdString());
    QVERIFY(t->read(layoutFile.toStdString()) != kbt);
    if (layoutFile != "small.kbt")
        QCOMPARE(t->read("small.kbt"), kbt);
}

void TestDocumentLifecycle::aNewKeyboardWithoutLayoutNameChoosesOne()
{
    t->doc().newEmptyKeyboard();
    QCOMPARE(t->doc().newDefaultOutline()->m_keyIndex, 0);
    t->prompt.answer = t->path("fresh.kbf");
    t->layoutNames.answer.clear();
    // The layout name is asked for before the file name, so cancelling it ends the save without
    // the file prompt ever appearing.
    QVERIFY(!t->doc().OnFileSave()); // the layout name dialog is cancelled
    QCOMPARE(t->layoutNames.asked, 1);
    QVERIFY(t->prompt.asked.empty());
    t->layoutNames.answer = "pad";
    QVERIFY(t->doc().OnFileSave());
    QCOMPARE(t->prompt.asked.at(0).initialName, std::string("Untitled.kbf"));
    QVERIFY(!t->read("pad.kbt").empty());
    QVERIFY(t->read("fresh.kbf").find("KeyboardLayout=pad.kbt") != std::string::npos);
    QCOMPARE(t->doc().GetPathName(), t->path("fresh.kbf"));
}

void TestDocumentLifecycle::aReadOnlyKeyboardFileIsSavedAs()
{
    // Root ignores permission bits, so the file would be written and no prompt shown.
    if (geteuid() == 0)
        QSKIP("root can write read-only files");
    QFile::setPermissions(QString::fromStdString(t->path("small.kbf")), QFile::ReadOwner);
    t->doc().SetModifiedFlag();
    // The prompt has no scripted answer, so the save falls back to asking for a file name and then
    // ends as cancelled.
    QVERIFY(!t->doc().OnFileSave());
    QCOMPARE(t->prompt.asked.size(), size_t(1));
    QCOMPARE(t->prompt.asked[0].open, false);
}

void TestDocumentLifecycle::settingsWithoutChangesLeaveTheDocumentUnmodified()
{
    CMorvaDoc &d = t->doc();
    // applySettings reports whether anything changed; passing the current values back must not
    // mark the document.
    QVERIFY(!d.applySettings(d.keyboardName(), d.keyboardDescription(), d.localNumLock(), d.unlatchedNumLock(),
                             d.unlatchedScrollLock(), d.unlatchedCapsLock()));
    QVERIFY(!d.IsModified());
    QVERIFY(d.applySettings("Renamed", d.keyboardDescription(), true, false, false, true));
    QVERIFY(d.IsModified());
    QCOMPARE(d.unlatchedCapsLock(), 1);
}

void TestDocumentLifecycle::gridChangeKeepsGridPositions()
{
    CMorvaDoc &d = t->doc();
    // m_grid counts grid steps and m_rect is derived from it: 4 and 8 steps of 20 give 80 and 160.
    // Changing the step therefore rescales the rectangles and leaves the grid positions alone.
    d.applyGridStep(20, 20);
    QCOMPARE(d.outlines()[1].m_grid, (Rect{4, 4, 8, 8}));
    QCOMPARE(d.outlines()[1].m_rect, (Rect{80, 80, 160, 160}));
    QCOMPARE(d.bounds(), (Rect{0, 0, 280, 160}));
}

void TestDocumentLifecycle::deleteContentsEmptiesEverything()
{
    CMorvaDoc &d = t->doc();
    QVERIFY(!d.composeSequences().empty());
    QVERIFY(!d.macroBindings().empty());
    // This outline has no key yet, so its index is held by the outline alone and must be released
    // as well.
    const int taken = d.newOutlineAt(0, 0)->m_keyIndex;
    QVERIFY(d.keyIndexInUse(0) && d.keyIndexInUse(taken));
    d.DeleteContents();
    QVERIFY(d.keys().empty() && d.outlines().empty() && d.keyLabels().empty());
    QVERIFY(d.composeSequences().empty());
    QVERIFY(d.macroBindings().empty());
    QVERIFY(!d.keyIndexInUse(0) && !d.keyIndexInUse(taken));
    QCOMPARE(d.newDefaultOutline()->m_keyIndex, 0); // every index is free again
}

QTEST_GUILESS_MAIN(TestDocumentLifecycle)
#include "tst_document_lifecycle.moc"
