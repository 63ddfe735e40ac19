// Design mode's sizing of the selected outline: its handles in the keyboard
// view and the place and size fields of the read-out below it.
#include "frame_fixture.h"

#include "platform/string_ids.h"
#include "view/frame/command_ids.h"
#include "view/frame/modifier_views.h"
#include "view/keyboard/resize_handles.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>

using namespace morva;

namespace {
// Outline 4 of the fixture, unbound, alone on its row: 40 by 40 pixels at
// (10, 60) on a grid of 10.
const Rect kFree{10, 60, 50, 100};

// The right and bottom edges are exclusive, as in Rect: box(10, 60, 50, 100) is 40 by 40 and
// equals toQRect(kFree). QRect's constructor from two corner points would count the last pixel in
// and come out one larger each way.
QRect box(int l, int t, int r, int b) { return QRect(QPoint(l, t), QSize(r - l, b - t)); }

// Looks the expected message up in the strings the application under test has loaded, so the
// checks do not depend on the wording of a language.
QString bundle(test::FrameFixture &f, int id) { return QString::fromLocal8Bit(f.app.app.m_resources.strings().text(id)); }

// Mouse moves are sent to the view itself: the pointer of the offscreen
// platform stays where the last test left it.
void hover(QWidget &view, const QPoint &at)
{
    // No button is held, so the view takes this as hovering and not as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

// Presses and moves but leaves the button down, so a test can look at the document in the middle
// of the drag. The caller has to send the release, which is the drop. The modifiers go with the
// move only, not with the press.
void drag(QWidget &view, const QPoint &from, const QPoint &to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(view.mapToGlobal(to)), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(&view, &move);
}

// Types a value into a field the way a user does: select, type, Enter.
void type(QSpinBox *field, const QString &text, Qt::KeyboardModifiers enterWith = Qt::NoModifier)
{
    field->setFocus();
    // With everything selected the first key replaces the old value: typing 6 over a 4 gives 6,
    // not 46 or 64.
    field->selectAll();
    QTest::keyClicks(field, text);
    // The modifier goes with Enter alone; the digits before it are typed plain.
    QTest::keyClick(field, Qt::Key_Return, enterWith);
}
} // namespace

// Every test builds its own FrameFixture, for each data row again, so no outline, selection or
// undo step carries over from one to the next and the tests can run alone or in any order.
class TestOutlineSizing : public QObject {
    Q_OBJECT
private slots:
    void draggingAHandleResizesOnTheGrid_data();
    void draggingAHandleResizesOnTheGrid();
    void aHandleStopsAtTheArea();
    void theHandlesStandOutOnLightAndDark_data();
    void theHandlesStandOutOnLightAndDark();
    void insideTheOutlineADragStillMoves();
    void theFieldsFollowTheSelectionAndTheHistory();
    void aTypedValueIsOneStep_data();
    void aTypedValueIsOneStep();
    void aValueSetThroughAssistiveTechnologyCounts();
    void theFieldsHaveNamesAndMnemonics();
};

// The deltas are view pixels from the handle's centre. The edge dragged goes to the nearest grid
// line: for the bottom right by (21, 8), 50 + 21 = 71 gives 70 and 100 + 8 = 108 gives 110. A
// refusal of 0 means that the drop is accepted.
void TestOutlineSizing::draggingAHandleResizesOnTheGrid_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("refusal");
    const int diagF = Qt::SizeFDiagCursor, diagB = Qt::SizeBDiagCursor, hor = Qt::SizeHorCursor, ver = Qt::SizeVerCursor;
    using H = ResizeHandle;
    QTest::newRow("bottom right, snapped") << int(H::BottomRight) << QPoint(21, 8) << false << diagF << box(10, 60, 70, 110) << 0;
    // A handle on a side moves that side only: the 40 pixels down change nothing, while 50 + 28 =
    // 78 goes to 80.
    QTest::newRow("right") << int(H::Right) << QPoint(28, 40) << false << hor << box(10, 60, 80, 100) << 0;
    QTest::newRow("left to the area's edge") << int(H::Left) << QPoint(-6, 30) << false << hor << box(0, 60, 50, 100) << 0;
    QTest::newRow("top") << int(H::Top) << QPoint(3, 14) << false << ver << box(10, 70, 50, 100) << 0;
    QTest::newRow("top left") << int(H::TopLeft) << QPoint(9, 8) << false << diagF << box(20, 70, 50, 100) << 0;
    QTest::newRow("top right") << int(H::TopRight) << QPoint(12, -4) << false << diagB << box(10, 60, 60, 100) << 0;
    QTest::newRow("bottom left") << int(H::BottomLeft) << QPoint(-10, -23) << false << diagB << box(0, 60, 50, 80) << 0;
    // The bottom would land at 100 - 200 = -100, above the top. It stops one grid step below the
    // top, at 70, so an outline never turns inside out or becomes empty.
    QTest::newRow("bottom past the top: one step high") << int(H::Bottom) << QPoint(0, -200) << false << ver << box(10, 60, 50, 70) << 0;
    QTest::newRow("left past the right: one step wide") << int(H::Left) << QPoint(100, 0) << false << hor << box(40, 60, 50, 100) << 0;
    QTest::newRow("left far out: stops at the area") << int(H::Left) << QPoint(-300, 0) << false << hor << box(0, 60, 50, 100) << 0;
    // 60 - 34 = 26 goes to 30, but Esc reaches down to 50. The drop is refused as a whole and the
    // outline keeps its old top; it is not shortened to what would fit.
    QTest::newRow("top onto Esc: refused") << int(H::Top) << QPoint(0, -34) << false << ver << box(10, 60, 50, 100)
                                            << int(sid::RefusedOverlap);
    QTest::newRow("top onto Esc with Ctrl") << int(H::Top) << QPoint(0, -34) << true << ver << box(10, 30, 50, 100) << 0;
    // The top is first held at the area's edge, 0, and only then checked against the other
    // outlines. The refusal is therefore the overlap with Esc, not leaving the area.
    QTest::newRow("top left up to the area: onto Esc") << int(H::TopLeft) << QPoint(0, -100) << false << diagF
                                                       << box(10, 60, 50, 100) << int(sid::RefusedOverlap);
}

void TestOutlineSizing::draggingAHandleResizesOnTheGrid()
{
    QFETCH(int, handle);
    QFETCH(QPoint, delta);
    QFETCH(bool, ctrl);
    QFETCH(int, cursor);
    QFETCH(QRect, expected);
    QFETCH(int, refusal);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    const CRectTr *outline = f.doc().outlineWithKeyIndex(4);
    QCOMPARE(outline->m_rect, kFree);
    f.view().selectOutline(outline);
    // The point comes from the same function that gives the handles their place, so a change of
    // their size or offset does not break the test.
    const QPoint at = resizeHandleRect(kFree, ResizeHandle(handle)).center();
    hover(f.view(), at);
    QCOMPARE(int(f.view().cursor().shape()), cursor);
    drag(f.view(), at, at + delta);
    // The drag is a preview: the document changes once, on the drop.
    QCOMPARE(outline->m_rect, kFree);
    QVERIFY(!f.doc().canUndo());
    // Ctrl is down only at the release. The press and the move went without it, so the row with
    // Ctrl passes only if the drop itself reads the modifiers.
    QTest::mouseRelease(&f.view(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at + delta);
    // Looked up again after the edit, so that the checks below do not rest on a pointer taken
    // before it.
    outline = f.doc().outlineWithKeyIndex(4);
    QCOMPARE(toQRect(outline->m_rect), expected);
    QCOMPARE(f.view().selectedOutline(), outline);
    // A refused drop must leave no trace: no undo step and no modified document, besides the
    // outline being where it was.
    if (refusal) {
        QCOMPARE(f.frame->statusBar()->currentMessage(), bundle(f, refusal));
        QVERIFY(!f.doc().canUndo());
        QVERIFY(!f.doc().IsModified());
        return;
    }
    QCOMPARE(f.doc().layoutModified(), true);
    QCOMPARE(f.doc().undoNameId(), int(sid::StepResizeOutline));
    // A single undo brings back the starting rectangle and empties the history, so the whole drag
    // was one step.
    QVERIFY(f.doc().undo());
    QCOMPARE(f.doc().outlineWithKeyIndex(4)->m_rect, kFree);
    QVERIFY(!f.doc().canUndo());
}

// The far edge stops at the last grid line the view shows, whatever the
// mouse does beyond it.
void TestOutlineSizing::aHandleStopsAtTheArea()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    const Rect area = f.doc().outlineArea();
    // The area has to reach past the outline's own edges, 50 and 100, or there would be nothing to
    // drag into.
    QVERIFY(area.right > 220 && area.bottom > 100);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(4));
    const QPoint at = resizeHandleRect(kFree, ResizeHandle::BottomRight).center();
    drag(f.view(), at, at + QPoint(5000, 5000));
    QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, at + QPoint(5000, 5000));
    // The integer division rounds down to a grid line inside the area: an edge at 237 would give
    // 230. Rounding to the nearest line could give one outside it.
    QCOMPARE(f.doc().outlineWithKeyIndex(4)->m_rect, (Rect{10, 60, area.right / 10 * 10, area.bottom / 10 * 10}));
    // Dragging too far is held at the edge and not refused, unlike a width typed too large, which
    // aTypedValueIsOneStep expects to be refused.
    QVERIFY(f.frame->statusBar()->currentMessage() != bundle(f, sid::RefusedOutOfArea));
}

void TestOutlineSizing::theHandlesStandOutOnLightAndDark_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0) << QColor(48, 140, 198);
    QTest::newRow("dark") << QColor(32, 32, 32) << QColor(240, 240, 240) << QColor(61, 174, 233);
}

// Each handle is a square of the highlight colour with a ring that stands
// out from the grid around it, light palette or dark.
void TestOutlineSizing::theHandlesStandOutOnLightAndDark()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // Starts from the view's own palette, so the roles not set here keep their colours.
    QPalette palette = f.view().palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, highlight);
    f.view().setPalette(palette);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(4));
    // Taken after the selection, since the handles belong to the selected outline. Points of the
    // view are used as pixels of the picture below, which holds at a device pixel ratio of 1.
    const QImage picture = f.view().grab().toImage();
    for (ResizeHandle handle : kResizeHandles) {
        const QRect square = resizeHandleRect(kFree, handle);
        QCOMPARE(picture.pixelColor(square.center()), highlight);
        const QColor ring = picture.pixelColor(square.topLeft());
        // Lightness runs from 0 to 255. On the white base the ring has to be darker than 127, on
        // the dark base of 32 lighter than 160, so one fixed ring colour in the middle would fail
        // both rows.
        QVERIFY2(qAbs(ring.lightness() - base.lightness()) > 128, qPrintable(ring.name() + " on " + base.name()));
    }
    // Nothing of the kind below an outline that is not selected (off the
    // dotted lines of the grid).
    const QPoint belowEsc = resizeHandleRect(f.doc().outlineWithKeyIndex(0)->m_rect, ResizeHandle::Bottom).center() + QPoint(1, 2);
    QCOMPARE(picture.pixelColor(belowEsc).name(), base.name());
}

void TestOutlineSizing::insideTheOutlineADragStillMoves()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(4));
    const QPoint at = toQRect(kFree).center();
    hover(f.view(), at);
    QVERIFY(f.view().cursor().shape() != Qt::SizeHorCursor && f.view().cursor().shape() != Qt::SizeVerCursor);
    drag(f.view(), at, at + QPoint(21, 0));
    QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, at + QPoint(21, 0));
    // Both sides move by the same snapped distance: 10 + 21 = 31 goes to 30 and the right edge
    // from 50 to 70, so the width stays 40.
    QCOMPARE(f.doc().outlineWithKeyIndex(4)->m_rect, (Rect{30, 60, 70, 100}));
    QCOMPARE(f.doc().undoNameId(), int(sid::StepMoveOutline));
}

void TestOutlineSizing::theFieldsFollowTheSelectionAndTheHistory()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    CModcap *readout = f.frame->modcap();
    // Reads the four fields in the order left, top, width, height. They count grid steps of 10
    // pixels, not pixels: 60 by 40 at (110, 10) reads 11, 1, 6, 4.
    auto values = [readout] {
        QList<int> v;
        for (CModcap::Extent e : {CModcap::Left, CModcap::Top, CModcap::Width, CModcap::Height})
            v << readout->extentBox(e)->value();
        return v;
    };
    f.view().pressOutline(f.doc().outlineWithKeyIndex(2)); // Right Ctrl, 60 by 40 at (110, 10)
    QCOMPARE(values(), (QList<int>{11, 1, 6, 4}));
    f.view().pressOutline(f.doc().outlineWithKeyIndex(4));
    QCOMPARE(values(), (QList<int>{1, 6, 4, 4}));
    // Edits the document directly, past both the mouse and the fields, so the fields can only be
    // right if they follow the document. 80 - 10 = 70 pixels wide reads 7, and 90 - 60 = 30 high
    // reads 3.
    QCOMPARE(f.doc().resizeOutline(4, {10, 60, 80, 90}), CMorvaDoc::OutlineEdit::Done);
    QCOMPARE(values(), (QList<int>{1, 6, 7, 3}));
    f.frame->commands().trigger(cmd::EditUndo);
    QCOMPARE(values(), (QList<int>{1, 6, 4, 4}));
    f.frame->commands().trigger(cmd::EditRedo);
    QCOMPARE(values(), (QList<int>{1, 6, 7, 3}));
    // Without a selected outline the fields are empty and closed; they come
    // back with the next selection.
    f.view().selectOutline(nullptr);
    // After selectOutline(nullptr) the views are updated by hand before the read-out is checked;
    // the calls of pressOutline above are checked without that.
    f.frame->updateAllViews();
    for (CModcap::Extent e : {CModcap::Left, CModcap::Top, CModcap::Width, CModcap::Height}) {
        QVERIFY(!readout->extentBox(e)->isEnabled());
        // The text is compared and not the value, because a spin box holds a number even when it
        // shows nothing.
        QCOMPARE(readout->extentBox(e)->text(), QString());
    }
    f.view().pressOutline(f.doc().outlineWithKeyIndex(0));
    QCOMPARE(readout->extentBox(CModcap::Width)->text(), QString("4"));
    QVERIFY(readout->extentBox(CModcap::Width)->isEnabled());
}

// The values typed are grid steps. Width 6 puts the right edge at 10 + 60 = 70, while left 7 moves
// both sides, to 70 and 110: a place keeps the size, and a size keeps the left and top edges.
void TestOutlineSizing::aTypedValueIsOneStep_data()
{
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("width") << 4 << int(CModcap::Width) << "6" << box(10, 60, 70, 100) << 0 << false;
    QTest::newRow("height") << 4 << int(CModcap::Height) << "2" << box(10, 60, 50, 80) << 0 << false;
    QTest::newRow("left moves, keeping the size") << 4 << int(CModcap::Left) << "7" << box(70, 60, 110, 100) << 0 << false;
    QTest::newRow("top moves, keeping the size") << 4 << int(CModcap::Top) << "7" << box(10, 70, 50, 110) << 0 << false;
    // Ctrl is no key to hold while typing: the refusal names Ctrl+Enter.
    QTest::newRow("top onto Esc") << 4 << int(CModcap::Top) << "0" << box(10, 60, 50, 100) << int(sid::RefusedOverlapTyped) << false;
    // Six steps would take Esc's right edge from 50 to 70, over its neighbour, so it stays 40
    // wide.
    QTest::newRow("Esc wider, onto A") << 0 << int(CModcap::Width) << "6" << box(10, 10, 50, 50) << int(sid::RefusedOverlapTyped) << false;
    // The field has to accept 999 as a number for this row to work; the refusal comes from the
    // outline, which would be 9990 pixels wide.
    QTest::newRow("wider than the area") << 4 << int(CModcap::Width) << "999" << box(10, 60, 50, 100) << int(sid::RefusedOutOfArea) << false;
    // The outline would span 0 to 40 and Esc lies from 10 to 50. Ctrl with Enter accepts the
    // overlap that plain Enter is refused for above.
    QTest::newRow("top onto Esc, Ctrl+Enter") << 4 << int(CModcap::Top) << "0" << box(10, 0, 50, 40) << 0 << true;
}

void TestOutlineSizing::aTypedValueIsOneStep()
{
    QFETCH(int, keyIndex);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QRect, expected);
    QFETCH(int, refusal);
    QFETCH(bool, ctrl);
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().pressOutline(f.doc().outlineWithKeyIndex(keyIndex));
    // A copy, not a reference, so that it still holds the old rectangle after the edit.
    const Rect before = f.doc().outlineWithKeyIndex(keyIndex)->m_rect;
    QSpinBox *box = f.frame->modcap()->extentBox(CModcap::Extent(field));
    const int shown = box->value();
    type(box, typed, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(toQRect(f.doc().outlineWithKeyIndex(keyIndex)->m_rect), expected);
    if (refusal) {
        // The field shows the outline as it still is, and says why.
        QCOMPARE(box->value(), shown);
        // The text is checked besides the value, since digits left over from typing could still
        // stand in the field.
        QCOMPARE(box->text(), QString::number(shown));
        QCOMPARE(f.frame->statusBar()->currentMessage(), bundle(f, refusal));
        QVERIFY(!f.doc().canUndo());
        return;
    }
    QCOMPARE(box->value(), typed.toInt());
    QCOMPARE(f.doc().layoutModified(), true);
    // Undone through the command, as a user does, so the field has to go back with the outline.
    // The empty history afterwards shows that typing several digits and Enter made one step.
    f.frame->commands().trigger(cmd::EditUndo);
    QCOMPARE(f.doc().outlineWithKeyIndex(keyIndex)->m_rect, before);
    QCOMPARE(box->value(), shown);
    QVERIFY(!f.doc().canUndo());
}

// Assistive technology sets the value without Enter; the field acts on it
// all the same.
void TestOutlineSizing::aValueSetThroughAssistiveTechnologyCounts()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().pressOutline(f.doc().outlineWithKeyIndex(4));
    QAccessibleInterface *width = QAccessible::queryAccessibleInterface(f.frame->modcap()->extentBox(CModcap::Width));
    QVERIFY(width && width->valueInterface());
    // Eight steps from the left edge at 10 put the right edge at 90, without a key press or a
    // change of focus.
    width->valueInterface()->setCurrentValue(8);
    QCOMPARE(f.doc().outlineWithKeyIndex(4)->m_rect, (Rect{10, 60, 90, 100}));
    QCOMPARE(f.doc().undoNameId(), int(sid::StepResizeOutline));
    // Or its text, with the focus elsewhere (AT-SPI's text contents): the
    // field does not show a width the outline does not have.
    f.view().setFocus();
    QVERIFY(width->editableTextInterface());
    // Replaces the whole text, from 0 to its length, with no Enter after it and the focus in the
    // view; the outline must follow at once to 10 + 60 = 70.
    width->editableTextInterface()->replaceText(0, width->textInterface()->characterCount(), "6");
    QCOMPARE(f.doc().outlineWithKeyIndex(4)->m_rect, (Rect{10, 60, 70, 100}));
}

// Run with two string bundles, because each translation places its own mnemonics, and one that is
// missing or taken by something else shows only there.
void TestOutlineSizing::theFieldsHaveNamesAndMnemonics()
{
    for (const char *language : {"MORVA.NLS", "morva.deu.nls"}) {
        test::FrameFixture f(language);
        f.frame->commands().trigger(cmd::DesignMode);
        f.view().pressOutline(f.doc().outlineWithKeyIndex(4));
        CModcap *readout = f.frame->modcap();
        for (CModcap::Extent e : {CModcap::Left, CModcap::Top, CModcap::Width, CModcap::Height}) {
            QSpinBox *field = readout->extentBox(e);
            QLabel *label = nullptr;
            // The label is found by its buddy, the link that makes a label's mnemonic move the
            // focus to the field.
            for (QLabel *l : readout->findChildren<QLabel *>())
                if (l->buddy() == field)
                    label = l;
            QVERIFY2(label, language);
            const QString text = label->text();
            // The accessible name is the visible label without its mnemonic mark, so a label
            // "W&idth" has to be announced as "Width".
            QCOMPARE(field->accessibleName(), QString(text).remove('&'));
            const int amp = text.indexOf('&');
            // Without this check a label with no & would give -1, and the key below would be its
            // first letter instead of a mnemonic.
            QVERIFY2(amp >= 0, qPrintable(text));
            // Its mnemonic takes the keyboard there from the keyboard view.
            f.view().setFocus();
            // Sent to the frame, not to the field, so the key has to find its way by the mnemonic.
            // "W&idth" would give Alt+I. The letter must exist in Latin-1, as toLatin1 gives 0 for
            // others.
            QTest::keyClick(f.frame.get(), text.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
            QVERIFY2(field->hasFocus(), qPrintable(text));
        }
    }
}

// Creates the QApplication that the widgets need, then runs the slots. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOutlineSizing)
#include "tst_outline_sizing.moc"
