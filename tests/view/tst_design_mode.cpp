/*
 * Drives the frame in design mode, where key presses bind keys to outlines and the mouse or arrow
 * keys move them. Events go to the view and commands through the frame's command table; the
 * results are read back from the document, the view's selection, the status bar and the read-out
 * pane. Each test opens its own small keyboard, whose layout includes Esc at index 0, A at 1,
 * Print Screen at 3 and a free outline at 4. Most expected indexes and rectangles follow from that
 * layout, so changing the keyboard changes them too.
 */
#include "frame_fixture.h"

#include "view/frame/command_ids.h"
#include "platform/string_ids.h"
#include "view/frame/modifier_views.h"

#include <QLineEdit>
#include <QStatusBar>
#include <set>

using namespace morva;

class TestDesignMode : public QObject {
    Q_OBJECT
private slots:
    void captureBindsAKeyToTheFreeOutline();
    void capturingABoundKeyAgainSelectsItsOutline();
    void captureWithoutAFreeOutlineMakesOne();
    void keysWithoutAScanCodeAreRefused_data();
    void keysWithoutAScanCodeAreRefused();
    void deletingAsksFirst_data();
    void deletingAsksFirst();
    void deletingTheOnlyOutlineDisablesTheOutlineCommands();
    void newOutlinesReuseTheLowestFreeIndex();
    void arrowMovesStayAStepFromTheEdge_data();
    void arrowMovesStayAStepFromTheEdge();
    void draggingSnapsAndMarksTheLayout();
    void droppingOntoAnotherOutlineIsRefusedUnlessCtrlIsHeld_data();
    void droppingOntoAnotherOutlineIsRefusedUnlessCtrlIsHeld();
    void captionEditBecomesTheLabel();
    void theCaptionFieldReadsLikeAnyField();
    void commandsFollowTheMode();
    void eachEditShowsTheReadOutOnce_data();
    void eachEditShowsTheReadOutOnce();
};

void TestDesignMode::captureBindsAKeyToTheFreeOutline()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    QVERIFY(viewState().designMode);
    // X keycode 56 less 8 is 48, which is 0x30.
    f.key(QEvent::KeyPress, Qt::Key_B, 56); // B, scan code 0x30
    const CKeyW *b = f.doc().keyOfScanCode(0x30);
    QVERIFY(b);
    // The new key takes over the index of the free outline; this shared index is what ties a key
    // to its outline.
    QCOMPARE(b->m_keyIndex, 4);
    QCOMPARE(b->m_keyName, std::string("B"));
    const CRectTr *outline = f.doc().outlineWithKeyIndex(4);
    QCOMPARE(outline->m_assigned, 1);
    QCOMPARE(outline->m_caption, std::string("B"));
    // The outline that was just bound is also the selected one, so the read-out below shows the
    // new key.
    QCOMPARE(f.view().selectedOutline(), outline);
    // Binding changes what Save writes: both flags are set.
    QVERIFY(f.doc().IsModified());
    QVERIFY(f.doc().layoutModified());
    QCOMPARE(f.frame->modcap()->scanCodeText(), QString("0x30"));
    QCOMPARE(f.frame->modcap()->keyNameText(), QString("B"));
}

void TestDesignMode::capturingABoundKeyAgainSelectsItsOutline()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // Keycode 38 is scan code 0x1E, the A that the keyboard already has at index 1.
    f.key(QEvent::KeyPress, Qt::Key_A, 38);
    // Pressing a bound key finds its outline: no box stands before it, the
    // status bar says why nothing was bound.
    QVERIFY(f.app.messages.shown.empty());
    QCOMPARE(f.frame->statusBar()->currentMessage(), QString("The key A already has an outline on this layout."));
    QCOMPARE(f.view().selectedOutline(), f.doc().outlineWithKeyIndex(1));
    // Still the four keys of the keyboard: no second key was made for the same scan code.
    QCOMPARE(f.doc().keys().size(), size_t(4));
    // Print Screen is captured on its release, as 0x137 (already bound here).
    f.key(QEvent::KeyRelease, Qt::Key_Print, 107);
    QCOMPARE(f.view().selectedOutline(), f.doc().outlineWithKeyIndex(3));
}

void TestDesignMode::captureWithoutAFreeOutlineMakesOne()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.key(QEvent::KeyPress, Qt::Key_B, 56);  // takes the free outline
    // The pointer is moved 50 pixels beyond the view's top left corner, so that it points at no
    // place on the layout when the outline is made.
    QCursor::setPos(f.view().mapToGlobal(QPoint(-50, -50)));
    f.key(QEvent::KeyPress, Qt::Key_C, 54);  // C, 0x2E: no free outline left
    const CKeyW *c = f.doc().keyOfScanCode(0x2E);
    QVERIFY(c);
    const CRectTr *outline = f.doc().outlineWithKeyIndex(c->m_keyIndex);
    // Indexes 0 to 4 are taken, the last by B a moment ago, so C gets 5.
    QCOMPARE(c->m_keyIndex, 5);
    // Two grid steps at the top left would cover Esc: the first free place
    // of the top row, past Print Screen.
    QCOMPARE(outline->m_rect, (Rect{220, 0, 240, 20}));
    QCOMPARE(outline->m_caption, std::string("C"));
}

void TestDesignMode::keysWithoutAScanCodeAreRefused_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("keycode");
    // Keycode 121 less 8 would give 0x71, which looks like a scan code. The key has to be refused
    // all the same, so the simple subtraction is no rule for such keys.
    QTest::newRow("Mute") << int(Qt::Key_VolumeMute) << 121;
    QTest::newRow("Calculator") << int(Qt::Key_Calculator) << 148;
    // An event without a native keycode must be turned down in the same way, with 0 reported as
    // its number.
    QTest::newRow("no keycode at all") << int(Qt::Key_unknown) << 0;
}

void TestDesignMode::keysWithoutAScanCodeAreRefused()
{
    QFETCH(int, qtKey);
    QFETCH(int, keycode);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    const size_t keys = f.doc().keys().size();
    f.key(QEvent::KeyPress, qtKey, keycode);
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::DesignKeyWithoutScanCode});
    // The message names the keycode in decimal, as X reports it, since there is no scan code to
    // name.
    QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{std::to_string(keycode)});
    QCOMPARE(f.doc().keys().size(), keys);
    // A key without a scan code must not end up stored under 0.
    QVERIFY(!f.doc().keyOfScanCode(0));
    QVERIFY(!f.doc().IsModified());
    QVERIFY(!f.doc().layoutModified());
}

void TestDesignMode::deletingAsksFirst_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("answer");
    // The question differs: 61204 asks about an outline that holds a key, 61207 about an empty
    // one.
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("bound, Yes") << true << int(MessageAnswer::Yes) << 61204 << true;
    QTest::newRow("bound, No") << true << int(MessageAnswer::No) << 61204 << false;
    QTest::newRow("empty, Yes") << false << int(MessageAnswer::Yes) << 61207 << true;
}

void TestDesignMode::deletingAsksFirst()
{
    QFETCH(bool, bound);
    QFETCH(int, answer);
    QFETCH(int, message);
    QFETCH(bool, deleted);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // The answer is prepared for the expected question only, so asking the other one would not
    // delete anything in the Yes rows.
    f.app.messages.answers[message] = MessageAnswer(answer);
    const CRectTr *target = f.doc().outlineWithKeyIndex(bound ? 1 : 4);
    // The place is copied out first. After the click the outline may be gone, so target is not
    // used again and the checks look it up by index.
    QRect at = toQRect(target->m_rect);
    QTest::mouseClick(&f.view(), Qt::RightButton, {}, at.center());
    QCOMPARE(f.app.messages.ids(), std::vector<int>{message});
    if (bound)
        QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{"A"});
    QCOMPARE(f.doc().outlineWithKeyIndex(bound ? 1 : 4) == nullptr, deleted);
    // The key goes with its outline. When the empty outline is deleted, or the answer is No, A
    // must still be there: the right side is then false, and so the key has to be found.
    QCOMPARE(f.doc().keyOfScanCode(0x1E) == nullptr, deleted && bound);
    if (deleted) {
        QCOMPARE(f.doc().keyIndexInUse(bound ? 1 : 4), false);
        // After a delete the last outline of the list becomes the selected one; the next test but
        // one relies on this for the place of a new outline.
        QCOMPARE(f.view().selectedOutline(), &f.doc().outlines().back());
        QVERIFY(f.doc().layoutModified());
    }
}

void TestDesignMode::deletingTheOnlyOutlineDisablesTheOutlineCommands()
{
    test::FrameFixture f;
    // These deletes go straight to the document, so no question is asked. Removing from the back
    // leaves the first outline.
    while (f.doc().outlines().size() > 1)
        f.doc().deleteOutline(f.doc().outlines().back().m_keyIndex);
    f.frame->commands().trigger(cmd::DesignMode);
    // The view is given the remaining outline explicitly, since Delete Outline needs a selection
    // to be enabled.
    f.view().selectOutline(&f.doc().outlines().front());
    f.frame->commands().update();
    QVERIFY(f.frame->commands().action(cmd::DeleteOutline)->isEnabled());
    // The outline that is left has a key, so the question to answer is 61204.
    f.app.messages.answers[61204] = MessageAnswer::Yes;
    QVERIFY(f.frame->commands().trigger(cmd::DeleteOutline));
    QVERIFY(f.doc().outlines().empty());
    // The selection must become null, because there is no other outline to move it to.
    QVERIFY(!f.view().selectedOutline());
    // No update() is called after the command: running it has to refresh the enabled states by
    // itself.
    QVERIFY(!f.frame->commands().action(cmd::DeleteOutline)->isEnabled());
    QVERIFY(!f.frame->commands().action(cmd::ArrowMove)->isEnabled());
}

void TestDesignMode::newOutlinesReuseTheLowestFreeIndex()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.app.messages.answers[61204] = MessageAnswer::Yes;
    // Unlike the document's own deleteOutline(), the view's asks first, which is why the answer is
    // set above.
    QVERIFY(f.view().deleteOutline(f.doc().outlineWithKeyIndex(1)));
    QVERIFY(f.frame->commands().trigger(cmd::NewOutline));
    const CRectTr *created = f.view().selectedOutline();
    // The index freed by the delete is used again, although 5 would continue the numbering.
    QCOMPARE(created->m_keyIndex, 1);
    // Of the size of the outline selected after the delete, right of it.
    QCOMPARE(created->m_rect, (Rect{50, 60, 90, 100}));
    QCOMPARE(created->m_assigned, 0);
    QVERIFY(f.frame->commands().trigger(cmd::NewOutline));
    // Now 0 to 4 are all in use, so 5 is next. The place moves on as well: the outline made before
    // is the selected one, and its right edge at 90 becomes the new left edge.
    QCOMPARE(f.view().selectedOutline()->m_keyIndex, 5);
    QCOMPARE(f.view().selectedOutline()->m_rect, (Rect{90, 60, 130, 100}));
}

void TestDesignMode::arrowMovesStayAStepFromTheEdge_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedLeft");
    QTest::newRow("20 moves left to 10") << 20 << int(Qt::Key_Left) << 10;
    // One step is 10, so a further move would reach 0; the outline stays a step away from the edge
    // instead.
    QTest::newRow("10 stays") << 10 << int(Qt::Key_Left) << 10;
    QTest::newRow("moves right") << 20 << int(Qt::Key_Right) << 30;
}

void TestDesignMode::arrowMovesStayAStepFromTheEdge()
{
    QFETCH(int, left);
    QFETCH(int, key);
    QFETCH(int, expectedLeft);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    const CRectTr *outline = f.doc().outlineWithKeyIndex(4);
    f.doc().moveOutline(4, {left, 60, left + 40, 100});
    // Placing the outline marked the document as modified. The flag is cleared so that the check
    // below sees nothing but the arrow key.
    f.doc().SetModifiedFlag(false);
    f.view().selectOutline(outline);
    f.frame->commands().update();
    QVERIFY(f.frame->commands().trigger(cmd::ArrowMove));
    QVERIFY(viewState().arrowMove);
    QVERIFY(f.frame->commands().action(cmd::ArrowMove)->isChecked());
    // The X keycodes of the Left and Right arrows, which the view gets as the native code.
    const quint32 xKey = key == Qt::Key_Left ? 113 : 114;
    f.key(QEvent::KeyPress, key, xKey);
    QCOMPARE(outline->m_rect.left, expectedLeft);
    // An arrow press that is stopped at the edge is no edit and must not mark the document.
    QCOMPARE(f.doc().IsModified(), expectedLeft != left);
    QVERIFY(f.doc().keyOfScanCode(0x14B) == nullptr); // nothing captured while arrows move
}

void TestDesignMode::draggingSnapsAndMarksTheLayout()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    const CRectTr *outline = f.doc().outlineWithKeyIndex(4);
    QPoint start = toQRect(outline->m_rect).center();
    QTest::mousePress(&f.view(), Qt::LeftButton, {}, start);
    // The event is built by hand so that it carries the left button as held, which is what makes
    // the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(33, 14)), QPointF(f.view().mapToGlobal(start + QPoint(33, 14))),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.view(), &move);
    QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, start + QPoint(33, 14));
    // From (10,60) the drag by (33,14) leads to (43,74), which snaps to (40,70). The size stays 40
    // by 40.
    QCOMPARE(outline->m_rect, (Rect{40, 70, 80, 110}));
    QVERIFY(f.doc().IsModified());
    QVERIFY(f.doc().layoutModified());
}

void TestDesignMode::droppingOntoAnotherOutlineIsRefusedUnlessCtrlIsHeld_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("moved");
    QTest::newRow("refused") << false << false;
    QTest::newRow("Ctrl held") << true << true;
}

void TestDesignMode::droppingOntoAnotherOutlineIsRefusedUnlessCtrlIsHeld()
{
    QFETCH(bool, ctrl);
    QFETCH(bool, moved);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // The empty outline (10,60)-(50,100) dragged up onto Esc (10,10)-(50,50).
    const CRectTr *outline = f.doc().outlineWithKeyIndex(4);
    const Rect before = outline->m_rect;
    // The move and the release carry Ctrl as a modifier, while the key itself arrives as separate
    // events, as it does from a real keyboard.
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    const size_t keys = f.doc().keys().size();
    // Left Ctrl (X keycode 37), pressed and released as the desktop sends it.
    auto leftCtrl = [&f](QEvent::Type type) {
        // Keycode 37 is scan code 0x1D, a key that design mode could otherwise capture like any
        // other.
        QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, 37, 0, 0);
        QApplication::sendEvent(&f.view(), &event);
    };
    // What an earlier refusal said goes once an edit is made.
    f.frame->statusBar()->showMessage(QString::fromLocal8Bit(f.app.app.text(sid::RefusedOutOfArea)));
    QPoint start = toQRect(outline->m_rect).center();
    QTest::mousePress(&f.view(), Qt::LeftButton, {}, start);
    // Ctrl goes down after the drag has begun, so it is held for the drop but was not for the
    // press.
    if (ctrl)
        leftCtrl(QEvent::KeyPress);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, -30)), QPointF(f.view().mapToGlobal(start + QPoint(0, -30))),
                     Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(&f.view(), &move);
    QTest::mouseRelease(&f.view(), Qt::LeftButton, mods, start + QPoint(0, -30));
    // Ctrl held for the drop is no key to bind when it is let go.
    if (ctrl)
        leftCtrl(QEvent::KeyRelease);
    // The Ctrl press and release around the drop have bound no key.
    QCOMPARE(f.doc().keys().size(), keys);
    QCOMPARE(f.view().selectedOutline(), outline);
    // Thirty up from 60 puts the outline at 30 to 70, which covers Esc between 30 and 50. Refused,
    // it goes back to where it was.
    QCOMPARE(outline->m_rect, moved ? (Rect{10, 30, 50, 70}) : before);
    // A refused drop leaves no undo step, not even one that would change nothing.
    QCOMPARE(f.doc().canUndo(), moved);
    QCOMPARE(f.frame->statusBar()->currentMessage(),
             moved ? QString() : QString::fromLocal8Bit(f.app.app.text(sid::RefusedOverlap)));
}

void TestDesignMode::captionEditBecomesTheLabel()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(0));
    // Selecting through the view does not come from the read-out, so the views are refreshed
    // before its caption field is read.
    f.frame->updateAllViews();
    QLineEdit *edit = f.frame->modcap()->captionEdit();
    QCOMPARE(edit->text(), QString("Esc"));
    edit->selectAll();
    // The clicks arrive one letter at a time, so the document is edited after each letter, not
    // once at the end.
    QTest::keyClicks(edit, "Escape");
    QCOMPARE(f.doc().outlineWithKeyIndex(0)->m_caption, std::string("Escape"));
    // The text goes to two places that must agree: the caption of the outline and the label of its
    // key.
    QCOMPARE(f.doc().keyOfScanCode(0x1)->m_keyLabel, std::string("Escape"));
    QVERIFY(f.doc().IsModified());
    // Typing in the middle keeps the cursor where it is typed.
    edit->setCursorPosition(3);
    QTest::keyClicks(edit, "-");
    // Each edit refreshes the pane. If that set the field's text anew, the cursor would jump to
    // the end; typed at 3, the dash has to leave it at 4.
    QCOMPARE(edit->text(), QString("Esc-ape"));
    QCOMPARE(edit->cursorPosition(), 4);
}

// The caption is typed into: drawn in the regular weight with the style's
// field colours, not light grey on the grey of the pane.
void TestDesignMode::theCaptionFieldReadsLikeAnyField()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    QLineEdit *edit = f.frame->modcap()->captionEdit();
    QVERIFY(edit->font().weight() >= QFont::Normal);
    // The palette that the application gives a field of this class is the yardstick, so the test
    // holds under light and dark styles alike.
    const QPalette field = QApplication::palette(edit);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
        QCOMPARE(edit->palette().color(QPalette::Active, role), field.color(QPalette::Active, role));
    const QColor text = edit->palette().color(QPalette::Text), base = edit->palette().color(QPalette::Base);
    // Lightness runs from 0 to 255, so text and background must be more than half the range apart.
    // This catches a style whose own two colours are too close, which the comparison above would
    // accept.
    QVERIFY2(qAbs(text.lightness() - base.lightness()) > 128, qPrintable(text.name() + " on " + base.name()));
}

void TestDesignMode::commandsFollowTheMode()
{
    test::FrameFixture f;
    CommandTable &c = f.frame->commands();
    // The enabled and checked states are worked out by update(), so it runs before the first look
    // at them.
    c.update();
    QVERIFY(!c.action(cmd::FileSave)->isEnabled()); // not modified
    QVERIFY(c.action(cmd::FileNew)->isEnabled());
    QVERIFY(!c.action(cmd::GridStep)->isEnabled());
    QVERIFY(c.action(cmd::MappingMode)->isChecked());
    // The command of the current mode is checked and disabled at once: it shows the mode but
    // cannot be chosen again.
    QVERIFY(!c.action(cmd::MappingMode)->isEnabled());
    // Its check mark says the mode is on; the tip stays its name.
    QCOMPARE(c.action(cmd::MappingMode)->toolTip(), QString("Mapping Mode"));
    QVERIFY(c.action(cmd::MappingMode)->statusTip().isEmpty());
    c.trigger(cmd::DesignMode);
    // New and Save As are off while the layout is being designed, and Grid Step, off before, is
    // now on.
    QVERIFY(!c.action(cmd::FileNew)->isEnabled());
    QVERIFY(!c.action(cmd::FileSaveAs)->isEnabled());
    QVERIFY(c.action(cmd::GridStep)->isEnabled());
    QVERIFY(c.action(cmd::DesignMode)->isChecked());
    QVERIFY(!c.trigger(cmd::FileNew)); // a disabled command does nothing
    // The design-mode menu and toolbar replace the mapping-mode ones.
    QStringList menus;
    for (QAction *a : f.frame->menuBar()->actions())
        menus << a->text();
    QVERIFY(menus.contains("&Layout"));
    QVERIFY(f.frame->toolBar()->actions().contains(c.action(cmd::NewOutline)));
    // Open has left the toolbar, which shows that the actions were exchanged and not merely added
    // to.
    QVERIFY(!f.frame->toolBar()->actions().contains(c.action(cmd::FileOpen)));
}

// An edit is one notice: the read-out is shown anew once, with the
// selection the edit leaves, whether the view, the read-out or a command
// made it.
void TestDesignMode::eachEditShowsTheReadOutOnce_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("arrow move") << "arrow";
    QTest::newRow("caption typed") << "caption";
    QTest::newRow("new outline") << "new";
    QTest::newRow("key bound to an outline") << "capture";
    QTest::newRow("outline deleted") << "delete";
}

void TestDesignMode::eachEditShowsTheReadOutOnce()
{
    QFETCH(QString, edit);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // The free outline is selected, which suits all five edits: it can be moved, captioned, copied
    // in size, bound and deleted.
    f.view().selectOutline(f.doc().outlineWithKeyIndex(4));
    // Pending changes from the selection are shown now, so that they do not count as part of the
    // edit.
    f.frame->updateAllViews();
    f.frame->commands().update();
    CModcap *readOut = f.frame->modcap();
    // Switching arrow moves on is a command of its own and may refresh the read-out, so it has to
    // happen before the count is taken.
    if (edit == "arrow")
        QVERIFY(f.frame->commands().trigger(cmd::ArrowMove));
    const int before = readOut->updates();
    if (edit == "arrow") {
        f.key(QEvent::KeyPress, Qt::Key_Right, 114);
    } else if (edit == "caption") {
        readOut->captionEdit()->setFocus();
        QTest::keyClick(readOut->captionEdit(), Qt::Key_X);
    } else if (edit == "new") {
        QVERIFY(f.frame->commands().trigger(cmd::NewOutline));
    } else if (edit == "capture") {
        f.key(QEvent::KeyPress, Qt::Key_B, 56);
    } else {
        // Outline 4 has no key, so 61207 is the question that comes; the answer for a bound
        // outline is set as well.
        f.app.messages.answers[61204] = MessageAnswer::Yes;
        f.app.messages.answers[61207] = MessageAnswer::Yes;
        QVERIFY(f.frame->commands().trigger(cmd::DeleteOutline));
    }
    // Makes sure an edit took place, as a refresh without one could also give the expected count.
    QVERIFY(f.doc().canUndo());
    // A difference of 0 would mean the pane still shows the old state, and 2 that the edit was
    // announced twice, perhaps once with the old selection.
    QCOMPARE(readOut->updates() - before, 1);
}

QTEST_MAIN(TestDesignMode)
#include "tst_design_mode.moc"
