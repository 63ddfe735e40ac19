// The geometry of design mode: overlap, snapping a resize edge by edge and
// the first free place for a new outline, on small made-up grids.
#include "document/outline_placement.h"

#include <QTest>

using namespace morva;

// addColumn and QFETCH keep a cell in a type-erased Qt value, so Rect has to be a declared
// metatype. The macro specializes a Qt template, hence global scope and the full type name.
Q_DECLARE_METATYPE(morva::Rect)
using Rects = std::vector<Rect>;
Q_DECLARE_METATYPE(Rects)

namespace QTest {
// QCOMPARE prints both values through this when they differ, for example (40,0,80,40). Qt Test
// frees the text with delete[], so it must come from qstrdup. The specialization has to stand
// before the first QCOMPARE on a Rect.
template <> char *toString(const Rect &r)
{
    return qstrdup(QByteArray("(" + QByteArray::number(r.left) + "," + QByteArray::number(r.top) + "," +
                              QByteArray::number(r.right) + "," + QByteArray::number(r.bottom) + ")"));
}
} // namespace QTest

// Qt Test runs each slot once for every row that its partner ending in _data has made, so a new
// case needs only a new row.
class TestOutlinePlacement : public QObject {
    Q_OBJECT
private slots:
    void overlap_data();
    void overlap();
    void snapResize_data();
    void snapResize();
    void freePlaceBeside_data();
    void freePlaceBeside();
    void freePlaceInArea_data();
    void freePlaceInArea();
};

void TestOutlinePlacement::overlap_data()
{
    QTest::addColumn<Rect>("a");
    QTest::addColumn<Rect>("b");
    QTest::addColumn<bool>("overlap");
    // Right and bottom are exclusive: a rectangle ending at x 40 and one starting at x 40 share
    // nothing, so outlines can sit edge to edge.
    QTest::newRow("touching side by side") << Rect{0, 0, 40, 40} << Rect{40, 0, 80, 40} << false;
    QTest::newRow("touching one above the other") << Rect{0, 0, 40, 40} << Rect{0, 40, 40, 80} << false;
    QTest::newRow("one step into the other") << Rect{0, 0, 50, 40} << Rect{40, 0, 80, 40} << true;
    QTest::newRow("inside") << Rect{0, 0, 100, 100} << Rect{40, 40, 50, 50} << true;
    QTest::newRow("corners") << Rect{0, 0, 40, 40} << Rect{30, 30, 70, 70} << true;
    QTest::newRow("apart") << Rect{0, 0, 40, 40} << Rect{50, 50, 70, 70} << false;
    // Left 50 and right 0 count as the span 0 to 50, which reaches into 40 to 80. Comparing the
    // edges as given would miss it.
    QTest::newRow("drawn right to left") << Rect{50, 40, 0, 0} << Rect{40, 0, 80, 40} << true;
}

void TestOutlinePlacement::overlap()
{
    QFETCH(Rect, a);
    QFETCH(Rect, b);
    QFETCH(bool, overlap);
    QCOMPARE(outlinesOverlap(a, b), overlap);
    QCOMPARE(outlinesOverlap(b, a), overlap);
    // The distant rectangle comes first, so a true result shows that the search goes on past an
    // outline that does not overlap.
    QCOMPARE(overlapsAny(a, {Rect{500, 500, 510, 510}, b}), overlap);
}

void TestOutlinePlacement::snapResize_data()
{
    QTest::addColumn<Rect>("pixels");
    QTest::addColumn<Rect>("snapped");
    QTest::newRow("right edge dragged, left stays") << Rect{100, 0, 147, 40} << Rect{100, 0, 150, 40};
    QTest::newRow("left edge dragged, right stays") << Rect{64, 0, 150, 40} << Rect{60, 0, 150, 40};
    QTest::newRow("half a step rounds up") << Rect{15, 25, 45, 55} << Rect{20, 30, 50, 60};
    QTest::newRow("under half a step rounds down") << Rect{14, 24, 44, 54} << Rect{10, 20, 40, 50};
    QTest::newRow("dragged past the other edge") << Rect{150, 40, 100, 0} << Rect{100, 0, 150, 40};
    // 103 rounds to 100, the same as the left edge, and the width becomes 0. No minimum size is
    // kept, so a caller can get an empty outline back.
    QTest::newRow("thinner than a step collapses") << Rect{100, 0, 103, 40} << Rect{100, 0, 100, 40};
}

void TestOutlinePlacement::snapResize()
{
    QFETCH(Rect, pixels);
    QFETCH(Rect, snapped);
    // The slot has the same name and hides the function under test, so the call needs morva:: in
    // front. The same holds for the two free place slots.
    QCOMPARE(morva::snapResize(pixels, 10, 10), snapped);
}

void TestOutlinePlacement::freePlaceBeside_data()
{
    QTest::addColumn<Rect>("beside");
    QTest::addColumn<Rects>("others");
    QTest::addColumn<Rect>("area");
    QTest::addColumn<Rect>("place");
    // Four 40 by 40 outlines that tile the square from 0 to 80: a and b on top, c and d below.
    const Rect a{0, 0, 40, 40}, b{40, 0, 80, 40}, c{0, 40, 40, 80}, d{40, 40, 80, 80};
    QTest::newRow("right of it") << a << Rects{a} << Rect{0, 0, 200, 100} << Rect{40, 0, 80, 40};
    QTest::newRow("further right on its row") << a << Rects{a, b} << Rect{0, 0, 200, 100} << Rect{80, 0, 120, 40};
    QTest::newRow("row full: below it") << a << Rects{a, b} << Rect{0, 0, 80, 100} << Rect{0, 40, 40, 80};
    QTest::newRow("below it taken: to the right below") << a << Rects{a, b, c} << Rect{0, 0, 80, 100} << Rect{40, 40, 80, 80};
    QTest::newRow("below it taken: to the left below") << b << Rects{a, b, d} << Rect{0, 0, 80, 100} << Rect{0, 40, 40, 80};
    // The square is full, so the outline goes to top 80 at the left. Its bottom, 120, lies past
    // the area's 80: the area does not bound the result.
    QTest::newRow("no room in the area: below the lowest row")
        << a << Rects{a, b, c, d} << Rect{0, 0, 80, 80} << Rect{0, 80, 40, 120};
    // The gap from 40 to 70 is 30 wide and the outline 40, so the place found starts at 110, where
    // the blocking outline ends.
    QTest::newRow("a gap narrower than the outline is passed over")
        << a << Rects{a, Rect{70, 0, 110, 40}} << Rect{0, 0, 200, 100} << Rect{110, 0, 150, 40};
}

void TestOutlinePlacement::freePlaceBeside()
{
    QFETCH(Rect, beside);
    QFETCH(Rects, others);
    QFETCH(Rect, area);
    QFETCH(Rect, place);
    const Rect found = morva::freePlaceBeside(beside.width(), beside.height(), beside, others, area, 10, 10);
    QCOMPARE(found, place);
    // The others include the starting outline itself in each row, so this also shows that the
    // result keeps off it.
    QVERIFY(!overlapsAny(found, others));
}

void TestOutlinePlacement::freePlaceInArea_data()
{
    QTest::addColumn<Rects>("others");
    QTest::addColumn<Rect>("area");
    QTest::addColumn<Rect>("place");
    QTest::newRow("empty keyboard") << Rects{} << Rect{} << Rect{0, 0, 20, 20};
    // A left edge at 0, 10, 20 or 30 would cut into the outline that ends at 40. At 40 the two
    // only touch.
    QTest::newRow("first free place of the top row") << Rects{{0, 0, 40, 40}} << Rect{0, 0, 100, 60} << Rect{40, 0, 60, 20};
    QTest::newRow("next row") << Rects{{0, 0, 100, 20}} << Rect{0, 0, 100, 60} << Rect{0, 20, 20, 40};
    QTest::newRow("full: below the lowest") << Rects{{0, 0, 100, 60}} << Rect{0, 0, 100, 60} << Rect{0, 60, 20, 80};
}

void TestOutlinePlacement::freePlaceInArea()
{
    QFETCH(Rects, others);
    QFETCH(Rect, area);
    QFETCH(Rect, place);
    QCOMPARE(morva::freePlaceInArea(20, 20, others, area, 10, 10), place);
}

QTEST_GUILESS_MAIN(TestOutlinePlacement)
#include "tst_outline_placement.moc"
