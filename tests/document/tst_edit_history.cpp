// Every edit of the keyboard goes through the document and can be undone
// and redone exactly: saves after Undo are byte for byte the keyboard as it
// was, saves after Redo the keyboard as edited.
#include "keymap/bundled_keyboard.h"
#include "platform/string_ids.h"

#include <QTest>

#include <functional>
#include <random>

using namespace morva;

namespace {

// The three files a save writes.
struct Saved {
    // The contents of the keyboard file, the layout file and morva.ini after a save. All three are
    // empty if the save failed, so two failed saves compare equal.
    std::string kbf, kbt, labels;
    bool operator==(const Saved &o) const { return kbf == o.kbf && kbt == o.kbt && labels == o.labels; }
};

constexpr const char *kKeyboard = "us-compose.kbf";
// Starting text of morva.ini, which a caption edit changes on saving.
constexpr const char *kLabels = "; labels of the folder\n[US]\nEsc=Escape\n";

// An open bundled keyboard with its own files. The member k is constructed before the constructor
// body runs, so the body can already write files and open the keyboard. The result of opening is
// kept in k.opened for the tests to check.
struct Editor {
    Editor()
    {
        k.app.write("morva.ini", kLabels);
        k.opened = k.app.open(kKeyboard);
        // A changed layout keeps its name.
        k.app.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::No;
    }
    CMorvaDoc &doc() { return k.app.doc(); }
    // Saves through the document and reads the files back. A successful save also clears the
    // modified flag, so a test that calls this moves the clean point.
    Saved save()
    {
        if (!doc().OnFileSave())
            return {};
        return {k.app.read(kKeyboard), k.app.read("pc105.kbt"), k.app.read("morva.ini")};
    }
    // Outlines are addressed by key index, while the tests know keys by scan code. The scan code
    // must belong to a key of the keyboard, since the result is used without a check.
    int keyIndexOf(int scanCode) { return doc().keyOfScanCode(scanCode)->m_keyIndex; }
    test::BundledKeyboard k{"us-compose.kbf"};
};

// The baseline is a save of the unedited keyboard, not the bundled file itself, so both sides of a
// comparison went through the same writer and only an edit can make them differ.
Saved untouched()
{
    Editor e;
    return e.save();
}

// Which file differs from the expected save.
QByteArray describe(const Saved &s, const Saved &expected)
{
    // A failed save is named first, because its empty texts would otherwise be listed as three
    // differing files.
    if (s.kbf.empty())
        return "the save failed";
    QByteArray which;
    if (s.kbf != expected.kbf)
        which += " keyboard file";
    if (s.kbt != expected.kbt)
        which += " layout file";
    if (s.labels != expected.labels)
        which += " morva.ini";
    return "differs:" + which;
}

using Edit = std::function<void(Editor &)>;

} // namespace

class TestEditHistory : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too; the static flag would otherwise carry over from one row to
    // the next.
    void init() { KeyNamer::resetOnceFlag(); }
    void everyEditUndoesAndRedoes_data();
    void everyEditUndoesAndRedoes();
    void randomEditsUndoToTheOriginalBytes();
    void savingMarksTheCleanPoint();
    void anEditAfterUndoDropsTheRedoSteps();
    void openAndNewStartANewHistory();
    void theViewsHearOfEveryChange();
};

// Each row holds an edit as a function, the number of undo steps it must leave, and the name id of
// the last one. Edits that merge give fewer steps than calls. A QVERIFY inside such a function
// leaves only that function: the failure is recorded, but the test body goes on.
void TestEditHistory::everyEditUndoesAndRedoes_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("lastStepName");
    QTest::newRow("keysyms") << Edit([](Editor &e) { QVERIFY(e.doc().setKeyBinding(0x1E, CXsym("S 62@b 42@B"))); }) << 1
                             << int(sid::StepKeysyms);
    // A key's binding onto several keys, and two keys' bindings exchanged:
    // one step each.
    QTest::newRow("paste onto keys") << Edit([](Editor &e) {
        QVERIFY(e.doc().pasteBinding({0x10, 0x11, 0x12}, e.doc().keyOfScanCode(0x1E)->m_binding));
    }) << 1 << int(sid::StepPasteOntoKey);
    QTest::newRow("swap keys") << Edit([](Editor &e) { QVERIFY(e.doc().swapBindings(0x15, 0x2C)); }) << 1
                               << int(sid::StepSwapKeys);
    QTest::newRow("add compose") << Edit([](Editor &e) { e.doc().addComposeSequence("N138.1E", "N e1@aacute"); }) << 1
                                 << int(sid::StepAddCompose);
    // Index 0 relies on the bundled keyboard having a compose sequence; the macro binding rows
    // below rely on a macro binding in the same way.
    QTest::newRow("modify compose") << Edit([](Editor &e) { e.doc().replaceComposeSequence(0, "S1E.31", "N 63@c"); }) << 1
                                    << int(sid::StepModifyCompose);
    QTest::newRow("delete compose") << Edit([](Editor &e) { e.doc().deleteComposeSequence(0); }) << 1
                                    << int(sid::StepDeleteCompose);
    QTest::newRow("add macro binding")
        << Edit([](Editor &e) { e.doc().appendMacroBinding("C1F", "Greeting", "S"); }) << 1 << int(sid::StepAddMacroBinding);
    QTest::newRow("modify macro binding")
        << Edit([](Editor &e) { e.doc().replaceMacroBinding(0, "C20", "Other", "D"); }) << 1
        << int(sid::StepModifyMacroBinding);
    QTest::newRow("delete macro binding") << Edit([](Editor &e) { e.doc().deleteMacroBinding(0); }) << 1
                                          << int(sid::StepDeleteMacroBinding);
    QTest::newRow("new outline") << Edit([](Editor &e) { e.doc().newOutlineAt(40, 400); }) << 1 << int(sid::StepNewOutline);
    QTest::newRow("new outline, key bound") << Edit([](Editor &e) {
        // Creating the outline and binding a key to it are separate steps, so two undos are
        // needed, and the binding is the last name.
        const int index = e.doc().newDefaultOutline()->m_keyIndex;
        e.doc().bindKeyToOutline(index, 0x54, "SysRq");
    }) << 2 << int(sid::StepBindKey);
    QTest::newRow("drag") << Edit([](Editor &e) {
        // Pause into the free space above the numeric keypad.
        const CRectTr *a = e.doc().outlineWithKeyIndex(e.keyIndexOf(0x45));
        Rect r = a->m_rect;
        // Overlap is not permitted by default, so the move is Done only because the space 40 to
        // the right is free.
        QCOMPARE(e.doc().moveOutline(a->m_keyIndex, {r.left + 40, r.top, r.right + 40, r.bottom}), CMorvaDoc::OutlineEdit::Done);
    }) << 1 << int(sid::StepMoveOutline);
    // Arrow moves of one outline are one step; of another outline, the next.
    QTest::newRow("arrow moves") << Edit([](Editor &e) {
        // Esc and Pause to the right, into the free space beside them.
        for (int scanCode : {0x01, 0x01, 0x01, 0x45, 0x45}) {
            // Looked up again on each turn because the previous move changed the rectangle. The
            // five moves, three of one outline and two of the other, make two steps: passing true
            // marks an arrow move, which joins the step before it if that moved the same outline.
            const CRectTr *o = e.doc().outlineWithKeyIndex(e.keyIndexOf(scanCode));
            Rect r = o->m_rect;
            QCOMPARE(e.doc().moveOutline(o->m_keyIndex, {r.left + 10, r.top, r.right + 10, r.bottom}, true),
                     CMorvaDoc::OutlineEdit::Done);
        }
    }) << 2 << int(sid::StepMoveOutline);
    QTest::newRow("new outline beside the selected one")
        << Edit([](Editor &e) { e.doc().newDefaultOutline(e.keyIndexOf(0x01)); }) << 1 << int(sid::StepNewOutline);
    QTest::newRow("duplicate outline") << Edit([](Editor &e) {
        QVERIFY(e.doc().duplicateOutline(e.keyIndexOf(0x1C)));
    }) << 1 << int(sid::StepDuplicateOutline);
    QTest::newRow("duplicate outline, key bound") << Edit([](Editor &e) {
        // The copy gets an index of its own and no key, which is why it can be bound separately,
        // as a second step.
        const int index = e.doc().duplicateOutline(e.keyIndexOf(0x1C))->m_keyIndex;
        e.doc().bindKeyToOutline(index, 0x64, "F13");
    }) << 2 << int(sid::StepBindKey);
    QTest::newRow("resize") << Edit([](Editor &e) {
        const CRectTr *o = e.doc().outlineWithKeyIndex(e.keyIndexOf(0x138));
        Rect r = o->m_rect;
        QCOMPARE(e.doc().resizeOutline(o->m_keyIndex, {r.left, r.top, r.right - 10, r.bottom + 0}), CMorvaDoc::OutlineEdit::Done);
    }) << 1 << int(sid::StepResizeOutline);
    // Resizes from the keyboard of one outline are one step; a move between
    // them starts another.
    QTest::newRow("resize steps") << Edit([](Editor &e) {
        // Four resizes of two outlines merge into two steps, and the move that follows is the
        // third. Merging needs the same outline and the same kind of edit.
        for (int scanCode : {0x138, 0x138, 0x39, 0x39}) {
            const CRectTr *o = e.doc().outlineWithKeyIndex(e.keyIndexOf(scanCode));
            Rect r = o->m_rect;
            e.doc().resizeOutline(o->m_keyIndex, {r.left, r.top, r.right - 10, r.bottom}, true);
        }
        const CRectTr *o = e.doc().outlineWithKeyIndex(e.keyIndexOf(0x39));
        Rect r = o->m_rect;
        // The two resizes above narrowed this outline by 20 in all, so there is room to move it 10
        // to the right without overlap.
        e.doc().moveOutline(o->m_keyIndex, {r.left + 10, r.top, r.right + 10, r.bottom}, true);
    }) << 3 << int(sid::StepMoveOutline);
    QTest::newRow("overlapping move, allowed") << Edit([](Editor &e) {
        const CRectTr *o = e.doc().outlineWithKeyIndex(e.keyIndexOf(0x1E));
        Rect r = o->m_rect;
        // Without the last argument the overlap would be refused; false before it keeps this a
        // step of its own.
        QCOMPARE(e.doc().moveOutline(o->m_keyIndex, {r.left + 20, r.top, r.right + 20, r.bottom}, false, true),
                 CMorvaDoc::OutlineEdit::Done);
    }) << 1 << int(sid::StepMoveOutline);
    QTest::newRow("delete outline with its key")
        << Edit([](Editor &e) { e.doc().deleteOutline(e.keyIndexOf(0x1E)); }) << 1 << int(sid::StepDeleteOutline);
    // Typing in one caption field is one step: morva.ini gets the label.
    QTest::newRow("caption typed") << Edit([](Editor &e) {
        // Four calls, one step: undo returns to the caption before "A", not to "Alp".
        for (const char *typed : {"A", "Al", "Alp", "Alpha"})
            e.doc().setOutlineCaption(e.keyIndexOf(0x1E), typed);
    }) << 1 << int(sid::StepCaption);
    QTest::newRow("settings") << Edit([](Editor &e) {
        QVERIFY(e.doc().applySettings("Renamed", "Other words", false, true, true, true));
    }) << 1 << int(sid::StepSettings);
    QTest::newRow("grid step") << Edit([](Editor &e) { e.doc().applyGridStep(20, 15); }) << 1 << int(sid::StepGridStep);
}

// Saves four times: the untouched keyboard, the edited one, after undoing every step and after
// redoing them. The second pair must equal the first pair byte for byte.
void TestEditHistory::everyEditUndoesAndRedoes()
{
    QFETCH(Edit, edit);
    QFETCH(int, steps);
    QFETCH(int, lastStepName);
    const Saved original = untouched();
    // An empty baseline would equal any later failed save, and the comparisons would prove
    // nothing.
    QVERIFY(!original.kbf.empty());

    Editor e;
    QVERIFY(e.k.opened);
    // Opening a keyboard must not count as a step.
    QVERIFY(!e.doc().canUndo());
    edit(e);
    // Also catches an edit that was refused, since the functions do not all check their results.
    QVERIFY(e.doc().IsModified());
    QCOMPARE(e.doc().undoNameId(), lastStepName);
    const Saved edited = e.save();
    // An edit that left the files alone would make the comparisons after undo and redo pass
    // without testing anything.
    QVERIFY2(!(edited == original), "the edit changed nothing that is saved");

    // Undone without a save between.
    for (int i = 0; i < steps; ++i)
        QVERIFY(e.doc().undo());
    // Together with the loop this pins the step count: too many steps would leave one here, too
    // few would make an undo fail.
    QVERIFY(!e.doc().canUndo());
    QVERIFY(e.doc().IsModified()); // the save was of the edited keyboard
    // Saving here must keep the redo steps, since they are used right after it.
    const Saved afterUndo = e.save();
    QVERIFY2(afterUndo == original, describe(afterUndo, original).constData());
    QVERIFY(!e.doc().IsModified());

    for (int i = 0; i < steps; ++i)
        QVERIFY(e.doc().redo());
    QVERIFY(!e.doc().canRedo());
    QCOMPARE(e.doc().undoNameId(), lastStepName);
    const Saved afterRedo = e.save();
    QVERIFY2(afterRedo == edited, describe(afterRedo, edited).constData());
}

// Mixes the edits in an arbitrary order, undoes everything and redoes everything. This reaches
// combinations the single rows do not, such as resizing a duplicate after a grid change.
void TestEditHistory::randomEditsUndoToTheOriginalBytes()
{
    const Saved original = untouched();
    Editor e;
    QVERIFY(e.k.opened);
    CMorvaDoc &d = e.doc();
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 random(20261216);
    // Returns a number from 0 to n - 1. n must not be 0, which is why the cases test a list for
    // being empty before picking from it.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const std::vector<std::string> bindings{"S 62@b 42@B", "R 63@c 43@C 0@NoSymbol e7@ccedilla", "N ffe9@Alt_L",
                                            "C ffe4@Control_R", "R 20ac@EuroSign"};
    const std::vector<std::string> sequences{"N138.1E", "S138.12", "N138.30", "C1D.1F"};
    // Returns null once every outline has been deleted. The pointer leads into the document's own
    // list, so the cases copy the rectangle and use the pointer for one edit only.
    auto anyOutline = [&]() -> const CRectTr * {
        return d.outlines().empty() ? nullptr : &d.outlines()[pick(d.outlines().size())];
    };
    int edits = 0;
    for (int i = 0; i < 300; ++i) {
        // The number must match the cases 0 to 13; a new case is never reached unless it is
        // raised.
        switch (pick(14)) {
        case 0:
            if (!d.keys().empty())
                d.setKeyBinding(d.keys()[pick(d.keys().size())].m_scanCode, CXsym(bindings[pick(bindings.size())]));
            break;
        case 1: d.addComposeSequence(sequences[pick(sequences.size())], "N e9@eacute"); break;
        case 2:
            if (!d.composeSequences().empty())
                d.replaceComposeSequence(pick(d.composeSequences().size()), sequences[pick(sequences.size())], "S c9@Eacute");
            break;
        case 3:
            if (!d.composeSequences().empty())
                d.deleteComposeSequence(pick(d.composeSequences().size()));
            break;
        case 4: d.appendMacroBinding("C" + std::to_string(10 + pick(20)), "Macro" + std::to_string(i), "K"); break;
        case 5:
            if (!d.macroBindings().empty())
                pick(2) ? d.deleteMacroBinding(pick(d.macroBindings().size()))
                        : d.replaceMacroBinding(pick(d.macroBindings().size()), "S1E", "Changed", "A");
            break;
        case 6:
            if (const CRectTr *o = anyOutline()) {
                // pick(5) gives 0 to 4, so each offset is one of -20, -10, 0, 10 and 20.
                const int dx = 10 * (static_cast<int>(pick(5)) - 2), dy = 10 * (static_cast<int>(pick(5)) - 2);
                const Rect r = o->m_rect;
                // Half of the moves count as arrow moves and may merge, and about a third may
                // overlap. The result is ignored because refused moves belong to the mix.
                d.moveOutline(o->m_keyIndex, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, pick(2) == 0, pick(3) == 0);
            }
            break;
        case 7:
            if (const CRectTr *o = anyOutline())
                d.deleteOutline(o->m_keyIndex);
            break;
        case 8: {
            const int index = d.newOutlineAt(10 * static_cast<int>(pick(60)), 300 + 10 * static_cast<int>(pick(10)))->m_keyIndex;
            const int scanCode = 0x70 + static_cast<int>(pick(10));
            // A scan code from 0x70 to 0x79 is bound only while no key has it; otherwise the new
            // outline stays without a key.
            if (pick(2) && !d.keyOfScanCode(scanCode))
                d.bindKeyToOutline(index, scanCode, "Extra");
            break;
        }
        case 9:
            if (const CRectTr *o = anyOutline())
                d.setOutlineCaption(o->m_keyIndex, "Cap" + std::to_string(pick(4)));
            break;
        case 10: d.applySettings("Name " + std::to_string(pick(3)), "Words", pick(2), pick(2), pick(2), pick(2)); break;
        // Each direction gets a step of 5, 10 or 15.
        case 11: d.applyGridStep(5 + 5 * static_cast<int>(pick(3)), 5 + 5 * static_cast<int>(pick(3))); break;
        case 12:
            if (const CRectTr *o = anyOutline()) {
                const int dw = 10 * (static_cast<int>(pick(5)) - 2), dh = 10 * (static_cast<int>(pick(3)) - 1);
                const Rect r = o->m_rect;
                d.resizeOutline(o->m_keyIndex, {r.left, r.top, r.right + dw, r.bottom + dh}, pick(2) == 0, pick(3) == 0);
            }
            break;
        case 13:
            if (const CRectTr *o = anyOutline())
                d.duplicateOutline(o->m_keyIndex);
            break;
        }
        ++edits;
    }
    // Counts turns of the loop, including those where there was nothing to edit.
    QCOMPARE(edits, 300);
    QVERIFY(d.canUndo());
    const Saved edited = e.save();
    int undone = 0;
    // undo returns false once the history is used up, which ends the loop.
    while (d.undo())
        ++undone;
    QVERIFY(undone > 100); // arrow moves and captions merge, the rest are steps
    const Saved afterUndo = e.save();
    QVERIFY2(afterUndo == original, describe(afterUndo, original).constData());
    int redone = 0;
    while (d.redo())
        ++redone;
    // Redo must go through the same number of steps, so none was lost or merged on the way back.
    QCOMPARE(redone, undone);
    const Saved afterRedo = e.save();
    QVERIFY2(afterRedo == edited, describe(afterRedo, edited).constData());
}

// The modified flag follows the position in the history relative to the last save or the opening:
// stepping away sets it, and stepping back clears it, whether by undo or redo.
void TestEditHistory::savingMarksTheCleanPoint()
{
    Editor e;
    CMorvaDoc &d = e.doc();
    QVERIFY(!d.IsModified());
    d.setKeyBinding(0x1E, CXsym("S 62@b"));
    QVERIFY(d.IsModified());
    QVERIFY(d.undo());
    QVERIFY(!d.IsModified()); // back where it was opened
    QVERIFY(d.redo());
    QVERIFY(d.IsModified());
    QVERIFY(!e.save().kbf.empty());
    QVERIFY(!d.IsModified());
    QVERIFY(d.undo());
    QVERIFY(d.IsModified()); // undone past the save
    QVERIFY(d.redo());
    QVERIFY(!d.IsModified());
    // A caption typed on after a save is a new step: Undo goes back to the save.
    d.setOutlineCaption(e.keyIndexOf(0x30), "B");
    QVERIFY(!e.save().kbf.empty());
    d.setOutlineCaption(e.keyIndexOf(0x30), "Bee");
    QVERIFY(d.undo());
    QVERIFY(!d.IsModified());
    // Had "Bee" merged into the step made before the save, undo would have removed the whole
    // caption instead of returning to "B".
    QCOMPARE(d.outlineWithKeyIndex(e.keyIndexOf(0x30))->m_caption, std::string("B"));
}

void TestEditHistory::anEditAfterUndoDropsTheRedoSteps()
{
    Editor e;
    CMorvaDoc &d = e.doc();
    d.setKeyBinding(0x1E, CXsym("S 62@b"));
    d.deleteComposeSequence(0);
    QVERIFY(d.undo());
    QVERIFY(d.canRedo());
    // Names the step that redo would perform next, here the deletion that was just undone.
    QCOMPARE(d.redoNameId(), int(sid::StepDeleteCompose));
    // The new name makes this a real change; settings equal to the current ones would not be an
    // edit.
    d.applySettings("Renamed", d.keyboardDescription(), true, false, false, false);
    QVERIFY(!d.canRedo());
    // The history now holds the key binding and the settings. Two undos use it up, the third
    // returns false, and the document is back as it was opened.
    QVERIFY(d.undo());
    QVERIFY(d.undo());
    QVERIFY(!d.undo());
    QVERIFY(!d.IsModified());
}

void TestEditHistory::openAndNewStartANewHistory()
{
    Editor e;
    e.doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    QVERIFY(e.doc().canUndo());
    e.doc().SetModifiedFlag(false); // as if saved: reopening asks nothing
    QVERIFY(e.k.app.open(kKeyboard));
    QVERIFY(!e.doc().canUndo());
    // A second edit gives OnNewDocument a history to drop; without it the checks below would pass
    // on an empty one.
    e.doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    e.doc().SetModifiedFlag(false);
    QVERIFY(e.doc().OnNewDocument());
    QVERIFY(!e.doc().canUndo());
    QVERIFY(!e.doc().canRedo());
}

namespace {
// Stands in for the windows and records the mask of each notification in order, so the test can
// check both the number of calls and what each one announced.
struct CountingViews : DocumentViews {
    void documentChanged(unsigned what) override { changes.push_back(what); }
    std::vector<unsigned> changes;
};
} // namespace

void TestEditHistory::theViewsHearOfEveryChange()
{
    Editor e;
    CountingViews views;
    e.doc().setViews(&views);
    e.doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    e.doc().setKeyBinding(0x1E, CXsym("S 62@b")); // no change, no news
    e.doc().deleteOutline(e.keyIndexOf(0x30));
    e.doc().addComposeSequence("N138.1E", "N e1@aacute");
    e.doc().undo();
    // views is declared after e and destroyed before it, so the document must let go of the
    // pointer first.
    e.doc().setViews(nullptr);
    // Five calls give four notifications. Deleting an outline removes its key as well, and both
    // bits arrive in a single call; undo announces everything, whatever the step was.
    QCOMPARE(views.changes, (std::vector<unsigned>{ChangedKeys, ChangedOutlines | ChangedKeys, ChangedCompose, ChangedEverything}));
}

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edit_history.moc"
