// The open is linear in its input: a keyboard file at the size limit opens
// in about ten times the processor time of one a tenth of its size, in each
// shape that once made the open slow. A quadratic step would take a hundred
// times as long; the test allows two and a half times the linear figure.
#include "platform/file_limits.h"
#include "support/open_shapes.h"

#include <QTest>

#include <algorithm>
#include <ctime>

using namespace morva;

namespace {
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least processor time of a few opens of the shape at that size: what
// the open itself costs, without what else the machine did meanwhile.
double openSeconds(test::OpenShape shape, size_t bytes)
{
    test::TestApp t;
    test::writeOpenShape(t, shape, bytes);
    double least = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double start = processSeconds();
        const bool opened = t.open("big.kbf");
        least = std::min(least, processSeconds() - start);
        if (!opened)
            return -1;
    }
    return least;
}
} // namespace

class TestLinearOpen : public QObject {
    Q_OBJECT
private slots:
    void tenTimesTheFileTakesAboutTenTimesAsLong_data();
    void tenTimesTheFileTakesAboutTenTimesAsLong();
};

void TestLinearOpen::tenTimesTheFileTakesAboutTenTimesAsLong_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("many sections") << int(test::OpenShape::ManySections);
    QTest::newRow("many bindings") << int(test::OpenShape::ManyBindings);
    QTest::newRow("many keys") << int(test::OpenShape::ManyKeys);
}

void TestLinearOpen::tenTimesTheFileTakesAboutTenTimesAsLong()
{
    QFETCH(int, shape);
    const size_t limit = sizeLimit(FileKind::Keyboard);
    const double tenth = openSeconds(test::OpenShape(shape), limit / 10);
    const double whole = openSeconds(test::OpenShape(shape), limit);
    QVERIFY2(tenth >= 0 && whole >= 0, "the open failed");
    const double ratio = whole / std::max(tenth, 1e-6);
    qInfo("%s: %.1f ms at the limit, %.1f ms at a tenth of it: %.1f times", QTest::currentDataTag(), whole * 1e3,
          tenth * 1e3, ratio);
    QVERIFY2(ratio < 25, qPrintable(QString("%1 times as long for ten times the file").arg(ratio, 0, 'f', 1)));
}

QTEST_GUILESS_MAIN(TestLinearOpen)
#include "tst_linear_open.moc"
