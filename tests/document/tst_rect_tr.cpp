/*
 * Tests rectangle arithmetic: snapping to a grid, run once per data row, converting between grid
 * units and pixels in both directions, and the values a new CRectTr starts with.
 */
#include "document/rect_tr.h"

#include <QTest>

using namespace morva;

// The data table stores and fetches its Rect columns through Qt's metatype system.
Q_DECLARE_METATYPE(morva::Rect)

class TestRectTr : public QObject {
    Q_OBJECT
private slots:
    void snapping_data();
    void snapping();
    void gridAndPixels();
    void construction();
};

void TestRectTr::snapping_data()
{
    QTest::addColumn<Rect>("in");
    QTest::addColumn<int>("gx");
    QTest::addColumn<int>("gy");
    QTest::addColumn<Rect>("out");
    // 31 rounds to 30, where the top edge 26 also lands, so the bottom moves one step on to 40.
    QTest::newRow("the example") << Rect{14, 26, 29, 31} << 10 << 10 << Rect{10, 30, 30, 40};
    // The edges -14 and 6 round to -10 and 10; both then shift by 10, keeping the width of 20.
    QTest::newRow("left of 0 goes to 0") << Rect{-14, 5, 6, 25} << 10 << 10 << Rect{0, 10, 20, 30};
    QTest::newRow("zero width gets one unit") << Rect{20, 20, 20, 40} << 10 << 10 << Rect{20, 20, 30, 40};
    QTest::newRow("halves round up") << Rect{5, 15, 20, 30} << 10 << 10 << Rect{10, 20, 30, 40};
    QTest::newRow("uneven grid") << Rect{0, 0, 39, 17} << 13 << 11 << Rect{0, 0, 39, 22};
}

void TestRectTr::snapping()
{
    QFETCH(Rect, in);
    QFETCH(int, gx);
    QFETCH(int, gy);
    QFETCH(Rect, out);
    QCOMPARE(snapToGrid(in, gx, gy), out);
}

void TestRectTr::gridAndPixels()
{
    CRectTr r;
    r.m_grid = {1, 2, 3, 4};
    r.pixelsFromGrid(10, 20);
    // The parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(r.m_rect, (Rect{10, 40, 30, 80}));
    r.m_rect = {25, -25, 59, 80};
    r.gridFromPixels(10, 10);
    QCOMPARE(r.m_grid, (Rect{2, -2, 5, 8})); // truncated toward zero
    r.gridFromPixels(0, 0); // a damaged grid step does not divide by zero
    QCOMPARE(r.m_grid, (Rect{0, 0, 0, 0}));
}

void TestRectTr::construction()
{
    CRectTr a;
    CRectTr b(Rect{1, 2, 3, 4}, CRectTr::DottedLine);
    QCOMPARE(a.m_rect, (Rect{0, 0, 20, 20}));
    QCOMPARE(a.m_nStyle, 2);
    QCOMPARE(b.m_rect, (Rect{1, 2, 3, 4}));
    QVERIFY(b.m_caption.empty());
    QCOMPARE(b.m_assigned, 0);
}

QTEST_APPLESS_MAIN(TestRectTr)
#include "tst_rect_tr.moc"
