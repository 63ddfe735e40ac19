// The pool that holds a large layout's keys and the huge-page blocks under it
// and under the largest arrays: objects never share memory, a freed object is
// reused, the last one freed gives every block back, and a vector grown past
// the huge page keeps its contents.
#include "platform/large_blocks.h"
#include "platform/object_pool.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <random>

using namespace morva;

namespace {
constexpr std::size_t kKeySize = 352;

void fill(void *object, std::size_t i) { std::memset(object, static_cast<int>(i % 251), kKeySize); }

bool holds(const void *object, std::size_t i)
{
    const auto *bytes = static_cast<const unsigned char *>(object);
    return std::all_of(bytes, bytes + kKeySize, [i](unsigned char b) { return b == i % 251; });
}
} // namespace

class TestObjectPool : public QObject {
    Q_OBJECT
private slots:
    void objectsAcrossManyBlocksKeepTheirBytes();
    void freedObjectsAreReusedAndTheLastGivesTheBlocksBack();
    void anotherSizeIsAnOrdinaryHeapBlock();
    void largeVectorKeepsItsContentsPastAHugePage();
};

void TestObjectPool::objectsAcrossManyBlocksKeepTheirBytes()
{
    ObjectPool pool(kKeySize);
    // More than 2 MB of objects, so that several blocks and the huge-page
    // ones are used; each object is filled with its own byte and every one
    // must still hold it after all were written.
    std::vector<void *> objects;
    for (std::size_t i = 0; i < 20000; ++i) {
        objects.push_back(pool.allocate(kKeySize));
        QVERIFY(reinterpret_cast<std::uintptr_t>(objects.back()) % alignof(std::max_align_t) == 0);
        fill(objects.back(), i);
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
        QVERIFY2(holds(objects[i], i), qPrintable(QString::number(i)));
    QCOMPARE(pool.liveObjects(), objects.size());
    if (ObjectPool::pooling())
        QVERIFY(pool.blockCount() > 3);
    for (void *object : objects)
        pool.free(object, kKeySize);
}

void TestObjectPool::freedObjectsAreReusedAndTheLastGivesTheBlocksBack()
{
    ObjectPool pool(kKeySize);
    std::vector<void *> objects;
    for (std::size_t i = 0; i < 5000; ++i)
        objects.push_back(pool.allocate(kKeySize));
    const std::size_t blocks = pool.blockCount();
    // Free every other object in a shuffled order, then take as many again:
    // the pool grows no further, and the survivors keep their bytes.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < objects.size(); i += 2)
        order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t i = 1; i < objects.size(); i += 2)
        fill(objects[i], i);
    for (std::size_t i : order)
        pool.free(objects[i], kKeySize);
    for (std::size_t i : order) {
        objects[i] = pool.allocate(kKeySize);
        fill(objects[i], i);
    }
    QCOMPARE(pool.blockCount(), blocks);
    for (std::size_t i = 0; i < objects.size(); ++i)
        QVERIFY2(holds(objects[i], i), qPrintable(QString::number(i)));
    for (void *object : objects)
        pool.free(object, kKeySize);
    QCOMPARE(pool.liveObjects(), std::size_t{0});
    QCOMPARE(pool.blockCount(), std::size_t{0});
    // An emptied pool starts again.
    void *again = pool.allocate(kKeySize);
    fill(again, 3);
    QVERIFY(holds(again, 3));
    pool.free(again, kKeySize);
}

void TestObjectPool::anotherSizeIsAnOrdinaryHeapBlock()
{
    ObjectPool pool(kKeySize);
    void *larger = pool.allocate(kKeySize + 16);
    std::memset(larger, 1, kKeySize + 16);
    QCOMPARE(pool.liveObjects(), std::size_t{0});
    QCOMPARE(pool.blockCount(), std::size_t{0});
    pool.free(larger, kKeySize + 16);
}

void TestObjectPool::largeVectorKeepsItsContentsPastAHugePage()
{
    // Grown one element at a time from the heap into mapped blocks of
    // several huge pages, moving its contents at each step.
    LargeVector<std::string> lines;
    for (int i = 0; i < 300000; ++i)
        lines.push_back(i % 3 ? std::to_string(i) : "a line longer than the short-string buffer " + std::to_string(i));
    QVERIFY(lines.capacity() * sizeof(std::string) > (std::size_t{4} << 20));
    for (int i = 0; i < 300000; i += 997) {
        const std::string expected = i % 3 ? std::to_string(i) : "a line longer than the short-string buffer " + std::to_string(i);
        QCOMPARE(lines[static_cast<std::size_t>(i)], expected);
    }
    LargeVector<std::string> copy = lines;
    lines.clear();
    lines.shrink_to_fit();
    QCOMPARE(copy.back(), std::string("299999"));
}

QTEST_GUILESS_MAIN(TestObjectPool)
#include "tst_object_pool.moc"
