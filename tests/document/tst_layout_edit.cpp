// Design mode's edits of the layout, made through the document without a
// window: key indices, grid snapping, binding keys and deleting outlines.
#include "document/morva_doc.h"
#include "document/outline_placement.h"
#include "keymap/bundled_keyboard.h"
#include "support/document_test_access.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

Q_DECLARE_METATYPE(morva::Rect)
Q_DECLARE_METATYPE(morva::CMorvaDoc::OutlineEdit)

namespace QTest {
template <> char *toString(const Rect &r)
{
    return qstrdup(QByteArray("(" + QByteArray::number(r.left) + "," + QByteArray::number(r.top) + "," +
                              QByteArray::number(r.right) + "," + QByteArray::number(r.bottom) + ")"));
}
} // namespace QTest

namespace {

// A keyboard view of a given size, as the frame reports its view.
struct ViewOfSize : DocumentViews {
    explicit ViewOfSize(Rect area) : area(area) {}
    Rect viewArea() const override { return area; }
    Rect area;
};

// The scan codes of the bundled pc105 layout's keys used below.
constexpr int kEsc = 0x01, kEnter = 0x1C, kPause = 0x45, kA = 0x1E, kSpace = 0x39, kRightAlt = 0x138,
              kNumEnter = 0x11C;

int keyIndexOf(CMorvaDoc &d, int scanCode)
{
    const CKeyW *key = d.keyOfScanCode(scanCode);
    return key ? key->m_keyIndex : -1;
}

Rect moved(Rect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Every outline but one keeps clear of it.
bool overlapsAnother(const CMorvaDoc &d, const CRectTr *outline)
{
    for (const auto &other : d.outlines()) {
        if (&other != outline && outlinesOverlap(other.m_rect, outline->m_rect))
            return true;
    }
    return false;
}

} // namespace

class TestLayoutEdit : public QObject {
    Q_OBJECT
private slots:
    void newOutlinesTakeTheLowestFreeKeyIndex_data();
    void newOutlinesTakeTheLowestFreeKeyIndex();
    void keyIndicesPastTheOutlineCountStayTaken();
    void bindingAKeyCaptionsTheOutline();
    void deletingAnOutlineDeletesItsKeyAndFreesItsIndex();
    void movingSnapsToTheGrid();
    void newAndDuplicatedOutlinesGoBesideTheSelection_data();
    void newAndDuplicatedOutlinesGoBesideTheSelection();
    void withoutASelectionNewTakesTwoStepsInTheFirstFreePlace();
    void aNewOutlineAtAPointNeverCoversAnother();
    void movesAndResizesKeepToTheRules_data();
    void movesAndResizesKeepToTheRules();
    void theAreaIsWhatTheViewShows();
};

void TestLayoutEdit::newOutlinesTakeTheLowestFreeKeyIndex_data()
{
    QTest::addColumn<bool>("fromTemplate");
    QTest::newRow("opened keyboard") << false;
    QTest::newRow("new from its layout") << true;
}

// Reading a layout claims its outlines' key indices: a new outline never
// shares one with an outline already there.
void TestLayoutEdit::newOutlinesTakeTheLowestFreeKeyIndex()
{
    QFETCH(bool, fromTemplate);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    if (fromTemplate)
        QVERIFY(t.doc().newFromLayoutTemplate("small"));
    else
        QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    std::set<int> used;
    for (const auto &outline : d.outlines())
        used.insert(outline.m_keyIndex);
    const CRectTr *outline = d.newOutlineAt(33, 47);
    QVERIFY(!used.count(outline->m_keyIndex));
    QCOMPARE(outline->m_assigned, 0);
    QCOMPARE(outline->m_rect.left % d.gridStepX(), 0);
    QCOMPARE(outline->m_rect.top % d.gridStepY(), 0);
    QVERIFY(d.IsModified());
    QVERIFY(d.layoutModified());
    const CRectTr *second = d.newDefaultOutline();
    QVERIFY(second->m_keyIndex != outline->m_keyIndex && !used.count(second->m_keyIndex));
}

// A layout may give its outlines any indices. New outlines still take the
// lowest free ones, never one an outline of the file holds, and an index
// near 2^31 costs no table as long as it.
void TestLayoutEdit::keyIndicesPastTheOutlineCountStayTaken()
{
    test::TestApp t;
    t.write("far.kbt", test::layoutBytes({{0, 0, 2, 2, "", 0}, {4, 0, 6, 2, "", 1}, {8, 0, 10, 2, "", 5},
                                          {12, 0, 14, 2, "", 0x7FFFFFF0}},
                                         {}));
    t.write("far.kbf", "[main]\nKeyboardLayout=far.kbt\n");
    QVERIFY(t.open("far.kbf"));
    CMorvaDoc &d = t.doc();
    // (The table keeps the length an earlier keyboard gave it.)
    QVERIFY(DocumentTestAccess::keyIndexTableSize(d) < 4096);
    std::vector<int> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(d.newDefaultOutline()->m_keyIndex);
    QCOMPARE(taken, (std::vector<int>{2, 3, 4, 6, 7}));
    QVERIFY(d.outlineWithKeyIndex(0x7FFFFFF0));
}

void TestLayoutEdit::bindingAKeyCaptionsTheOutline()
{
    test::TestApp t;
    t.write("pad.kbt", test::layoutBytes({{0, 0, 2, 2, "", 0}}, {}));
    t.write("pad.kbf", "[main]\nKeyboardLayout=pad.kbt\n");
    QVERIFY(t.open("pad.kbf"));
    CMorvaDoc &d = t.doc();
    const CRectTr *outline = d.outlineWithKeyIndex(0);
    QVERIFY(outline && !d.IsModified() && !d.layoutModified());
    QCOMPARE(d.firstUnboundOutline(), outline);
    d.bindKeyToOutline(*outline, 0x1E, "A");
    QCOMPARE(d.firstUnboundOutline(), static_cast<const CRectTr *>(nullptr));
    const CKeyW *key = d.keyOfScanCode(0x1E);
    QVERIFY(key);
    QCOMPARE(key->m_keyIndex, outline->m_keyIndex);
    QCOMPARE(outline->m_caption, std::string("A"));
    QVERIFY(d.IsModified() && d.layoutModified());
}

void TestLayoutEdit::deletingAnOutlineDeletesItsKeyAndFreesItsIndex()
{
    test::TestApp t;
    CMorvaDoc &d = t.doc();
    // Outlines are held by their key index: a pointer the document gives
    // out lasts until its next edit.
    const int first = d.newOutlineAt(0, 0)->m_keyIndex;
    const int second = d.newOutlineAt(40, 0)->m_keyIndex;
    d.bindKeyToOutline(first, 0x1E, "A");
    d.bindKeyToOutline(second, 0x30, "B");
    d.deleteOutline(first);
    QCOMPARE(d.outlines().size(), size_t(1));
    QVERIFY(!d.keyOfScanCode(0x1E));
    QVERIFY(d.keyOfScanCode(0x30));
    QCOMPARE(d.newOutlineAt(80, 0)->m_keyIndex, first);
}

void TestLayoutEdit::movingSnapsToTheGrid()
{
    test::TestApp t;
    CMorvaDoc &d = t.doc();
    ViewOfSize view({0, 0, 200, 200});
    d.setViews(&view);
    const CRectTr *outline = d.newOutlineAt(0, 0);
    QCOMPARE(d.moveOutline(outline->m_keyIndex, {14, 26, 34, 46}), CMorvaDoc::OutlineEdit::Done);

    QCOMPARE(outline->m_rect.left, 10);
    QCOMPARE(outline->m_rect.top, 30);
    QCOMPARE(outline->m_rect.right - outline->m_rect.left, 20);
}

void TestLayoutEdit::newAndDuplicatedOutlinesGoBesideTheSelection_data()
{
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<Rect>("place");
    // Esc has a gap of its size before F1; Pause has room on its right
    // above the numeric keypad; Enter has no room right of it or below it
    // and its copy goes below the lowest row.
    QTest::newRow("new beside Esc") << kEsc << false << Rect{40, 0, 80, 40};
    QTest::newRow("duplicate of Esc") << kEsc << true << Rect{40, 0, 80, 40};
    QTest::newRow("duplicate of Pause") << kPause << true << Rect{730, 0, 770, 40};
    QTest::newRow("duplicate of Enter") << kEnter << true << Rect{550, 260, 600, 340};
    QTest::newRow("new beside Enter") << kEnter << false << Rect{550, 260, 600, 340};
}

void TestLayoutEdit::newAndDuplicatedOutlinesGoBesideTheSelection()
{
    QFETCH(int, scanCode);
    QFETCH(bool, duplicate);
    QFETCH(Rect, place);
    test::BundledKeyboard k("us.kbf");
    QVERIFY(k.opened);
    CMorvaDoc &d = k.app.doc();
    const size_t outlines = d.outlines().size(), keys = d.keys().size();
    const int original = keyIndexOf(d, scanCode);
    std::set<int> used;
    for (const auto &outline : d.outlines())
        used.insert(outline.m_keyIndex);
    const CRectTr *made = duplicate ? d.duplicateOutline(original) : d.newDefaultOutline(original);
    QVERIFY(made);
    QCOMPARE(made->m_rect, place);
    QVERIFY(!overlapsAnother(d, made));
    QVERIFY(!used.count(made->m_keyIndex));
    QCOMPARE(made->m_assigned, 0);
    QVERIFY(made->m_caption.empty());
    QCOMPARE(d.outlines().size(), outlines + 1);
    QCOMPARE(d.keys().size(), keys);
    // The area grows to hold it, so the view shows it and it can be moved.
    QVERIFY(insideArea(made->m_rect, d.outlineArea()));
    QCOMPARE(d.layoutModified(), true);
    QCOMPARE(d.duplicateOutline(12345), static_cast<CRectTr *>(nullptr));
}

void TestLayoutEdit::withoutASelectionNewTakesTwoStepsInTheFirstFreePlace()
{
    test::BundledKeyboard k("us.kbf");
    QVERIFY(k.opened);
    // Between Esc and F1 on the top row.
    QCOMPARE(k.app.doc().newDefaultOutline()->m_rect, (Rect{40, 0, 60, 20}));
    // An empty keyboard starts at the origin.
    test::TestApp t;
    QCOMPARE(t.doc().newDefaultOutline()->m_rect, (Rect{0, 0, 20, 20}));
}

void TestLayoutEdit::aNewOutlineAtAPointNeverCoversAnother()
{
    test::BundledKeyboard k("us.kbf");
    QVERIFY(k.opened);
    CMorvaDoc &d = k.app.doc();
    // A click on the free strip between the function keys and the digits
    // has no room for two steps: the outline goes to the first free place.
    const CRectTr *made = d.newOutlineAt(100, 50);
    QVERIFY(!overlapsAnother(d, made));
    QCOMPARE(made->m_rect.width(), 20);
    // Where there is room it stays at the point.
    QCOMPARE(d.newOutlineAt(41, 1)->m_rect, (Rect{40, 0, 60, 20}));
}

void TestLayoutEdit::movesAndResizesKeepToTheRules_data()
{
    using E = CMorvaDoc::OutlineEdit;
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<Rect>("change"); // added to the outline's edges
    QTest::addColumn<bool>("allowOverlap");
    QTest::addColumn<E>("result");
    QTest::addColumn<Rect>("expected"); // added to the outline's edges
    QTest::newRow("move onto the next key") << kA << false << Rect{40, 0, 40, 0} << false << E::Overlaps << Rect{};
    QTest::newRow("move onto it, allowed") << kA << false << Rect{40, 0, 40, 0} << true << E::Done << Rect{40, 0, 40, 0};
    QTest::newRow("move half onto it") << kA << false << Rect{20, 0, 20, 0} << false << E::Overlaps << Rect{};
    QTest::newRow("move snapped") << kEsc << false << Rect{42, 1, 42, 1} << false << E::Done << Rect{40, 0, 40, 0};
    QTest::newRow("move out of the area") << kNumEnter << false << Rect{10, 0, 10, 0} << true << E::OutOfArea << Rect{};
    QTest::newRow("wider into the next key") << kSpace << true << Rect{0, 0, 10, 0} << false << E::Overlaps << Rect{};
    QTest::newRow("wider, allowed") << kSpace << true << Rect{0, 0, 10, 0} << true << E::Done << Rect{0, 0, 10, 0};
    QTest::newRow("narrower by a step") << kRightAlt << true << Rect{0, 0, -10, 0} << false << E::Done << Rect{0, 0, -10, 0};
    QTest::newRow("left edge in, snapped") << kSpace << true << Rect{26, 0, 0, 0} << false << E::Done << Rect{30, 0, 0, 0};
    QTest::newRow("into the free strip above") << kEsc << true << Rect{0, 0, 0, 14} << false << E::Done << Rect{0, 0, 0, 10};
    QTest::newRow("under a step wide") << kEsc << true << Rect{0, 0, -36, 0} << false << E::TooSmall << Rect{};
    QTest::newRow("no width at all") << kEsc << true << Rect{0, 0, -40, 0} << false << E::TooSmall << Rect{};
    QTest::newRow("wider out of the area") << kNumEnter << true << Rect{0, 0, 10, 0} << false << E::OutOfArea << Rect{};
    QTest::newRow("taller above the area") << kEsc << true << Rect{0, -10, 0, 0} << false << E::OutOfArea << Rect{};
}

void TestLayoutEdit::movesAndResizesKeepToTheRules()
{
    using E = CMorvaDoc::OutlineEdit;
    QFETCH(int, scanCode);
    QFETCH(bool, resize);
    QFETCH(Rect, change);
    QFETCH(bool, allowOverlap);
    QFETCH(E, result);
    QFETCH(Rect, expected);
    test::BundledKeyboard k("us.kbf");
    QVERIFY(k.opened);
    CMorvaDoc &d = k.app.doc();
    const int index = keyIndexOf(d, scanCode);
    QVERIFY(index >= 0);
    const Rect r = d.outlineWithKeyIndex(index)->m_rect;
    const Rect wanted{r.left + change.left, r.top + change.top, r.right + change.right, r.bottom + change.bottom};
    const E got = resize ? d.resizeOutline(index, wanted, false, allowOverlap) : d.moveOutline(index, wanted, false, allowOverlap);
    QCOMPARE(got, result);
    const Rect after{r.left + expected.left, r.top + expected.top, r.right + expected.right, r.bottom + expected.bottom};
    QCOMPARE(d.outlineWithKeyIndex(index)->m_rect, after);
    // A refused edit leaves nothing to undo and the layout unchanged.
    QCOMPARE(d.canUndo(), result == E::Done);
    QCOMPARE(d.layoutModified(), result == E::Done);
    QCOMPARE(d.moveOutline(12345, wanted), E::NoOutline);
    QCOMPARE(d.resizeOutline(12345, wanted), E::NoOutline);
}

void TestLayoutEdit::theAreaIsWhatTheViewShows()
{
    using E = CMorvaDoc::OutlineEdit;
    test::BundledKeyboard k("us.kbf");
    QVERIFY(k.opened);
    CMorvaDoc &d = k.app.doc();
    // Without a view: the keyboard itself (it starts at the origin).
    QCOMPARE(d.outlineArea(), (Rect{0, 0, 900, 260}));
    const int index = keyIndexOf(d, kNumEnter);
    const Rect r = d.outlineWithKeyIndex(index)->m_rect;
    QCOMPARE(d.moveOutline(index, moved(r, 10, 0)), E::OutOfArea);
    // A window wider than the keyboard shows more of the grid.
    ViewOfSize view({0, 0, 1000, 300});
    d.setViews(&view);
    QCOMPARE(d.outlineArea(), (Rect{0, 0, 1000, 300}));
    QCOMPARE(d.moveOutline(index, moved(r, 10, 0)), E::Done);
    QCOMPARE(d.resizeOutline(index, {r.left + 10, r.top, 1000, 300}), E::Done);
    QCOMPARE(d.resizeOutline(index, {r.left + 10, r.top, 1010, 300}), E::OutOfArea);
    // A smaller window still scrolls over the whole keyboard.
    view.area = {0, 0, 300, 100};
    QCOMPARE(d.outlineArea(), (Rect{0, 0, 1000, 300}));
    d.setViews(nullptr);
}

QTEST_GUILESS_MAIN(TestLayoutEdit)
#include "tst_layout_edit.moc"
