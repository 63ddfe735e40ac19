// Design mode's edits of the layout, made through the document without a
// window: key indices, grid snapping, binding keys and deleting outlines.
#include "document/morva_doc.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

class TestLayoutEdit : public QObject {
    Q_OBJECT
private slots:
    void newOutlinesTakeTheLowestFreeKeyIndex();
    void bindingAKeyCaptionsTheOutline();
    void deletingAnOutlineDeletesItsKeyAndFreesItsIndex();
    void movingSnapsToTheGrid();
};

void TestLayoutEdit::newOutlinesTakeTheLowestFreeKeyIndex()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    d.claimOutlineKeyIndices();
    std::set<int> used;
    for (const auto &outline : d.outlines())
        used.insert(outline->m_keyIndex);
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
    const CRectTr *first = d.newOutlineAt(0, 0);
    const CRectTr *second = d.newOutlineAt(40, 0);
    d.bindKeyToOutline(*first, 0x1E, "A");
    d.bindKeyToOutline(*second, 0x30, "B");
    int freed = first->m_keyIndex;
    d.deleteOutline(first);
    QCOMPARE(d.outlines().size(), size_t(1));
    QVERIFY(!d.keyOfScanCode(0x1E));
    QVERIFY(d.keyOfScanCode(0x30));
    QCOMPARE(d.newOutlineAt(80, 0)->m_keyIndex, freed);
}

void TestLayoutEdit::movingSnapsToTheGrid()
{
    test::TestApp t;
    CMorvaDoc &d = t.doc();
    const CRectTr *outline = d.newOutlineAt(0, 0);
    d.moveOutline(*outline, {14, 26, 34, 46});
    QCOMPARE(outline->m_rect.left, 10);
    QCOMPARE(outline->m_rect.top, 30);
    QCOMPARE(outline->m_rect.right - outline->m_rect.left, 20);
}

QTEST_GUILESS_MAIN(TestLayoutEdit)
#include "tst_layout_edit.moc"
