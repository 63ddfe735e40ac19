/*
 * Checks the binary layout format from two sides: the archive's numbers and strings, and whole
 * layouts through readLayout and writeLayout. Nearly every test builds its bytes in memory, reads
 * them into a fresh LayoutContents and compares the fields, or the bytes written back. The last
 * one reads the layouts in the data folder instead. The third argument of readLayout is a screen
 * width; 0 keeps the grid step the file gives. The tests share no state, so they may run in any
 * order.
 */
#include "document/archive.h"
#include "document/layout_file.h"
#include "support/test_services.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace morva;

class TestLayoutFile : public QObject {
    Q_OBJECT
private slots:
    void theExampleReadsAndWritesBackIdentically();
    void sixteenBytesIsAnEmptyKeyboard();
    void stringPrefixes_data();
    void stringPrefixes();
    void wideStringsAreConvertedOnReading();
    void everyShortFileIsAnEndOfFileError();
    void countsAndLengthsBeyondTheFileAreRefusedBeforeAllocating_data();
    void countsAndLengthsBeyondTheFileAreRefusedBeforeAllocating();
    void screenWidthReplacesTheGridStep_data();
    void screenWidthReplacesTheGridStep();
    void writingStoresTruncatedGridUnits();
    void keysAndOutlinesMatchByKeyIndex();
    void bundledLayoutsHaveNoOverlappingOutlines();
};

static const QByteArray kExample = QByteArray::fromHex(
    "0A000000" "0A000000" "01000000" "01000000" "02000000" "03000000" "04000000" "03457363"
    "00000000" "01000000" "00000000" "01000000");

void TestLayoutFile::theExampleReadsAndWritesBackIdentically()
{
    // Eleven 32-bit numbers and a caption of one length byte and three letters: 44 + 4 = 48.
    // fromHex skips characters that are not hex digits, so a slip in the literal would otherwise
    // shorten the example unnoticed.
    QCOMPARE(kExample.size(), 48);
    LayoutContents layout;
    QVERIFY(readLayout(kExample.toStdString(), layout, 0));
    QCOMPARE(layout.gx, 10);
    QCOMPARE(layout.outlines.size(), size_t(1));
    const CRectTr &o = layout.outlines[0];
    QCOMPARE(o.m_grid, (Rect{1, 2, 3, 4}));
    // Pixels are grid units times the step: 1, 2, 3, 4 at step 10.
    QCOMPARE(o.m_rect, (Rect{10, 20, 30, 40}));
    QCOMPARE(o.m_caption, std::string("Esc"));
    // Set because the layout has a key with this outline's key index.
    QCOMPARE(o.m_assigned, 1);
    QCOMPARE(layout.bounds, (Rect{10, 20, 30, 40}));
    QCOMPARE(layout.keys.size(), size_t(1));
    QCOMPARE(layout.keys[0].m_scanCode, 1);
    QCOMPARE(QByteArray::fromStdString(writeLayout(layout.gx, layout.gy, layout.outlines, layout.keys)), kExample);
}

void TestLayoutFile::sixteenBytesIsAnEmptyKeyboard()
{
    LayoutContents layout;
    // Two steps and two zero counts, 4 bytes each. The steps 7 and 9 differ so that swapping them
    // would show.
    QVERIFY(readLayout(test::layoutBytes({}, {}, 7, 9), layout, 0));
    QCOMPARE(layout.gx, 7);
    QCOMPARE(layout.gy, 9);
    QVERIFY(layout.outlines.empty());
    QVERIFY(layout.keys.empty());
    QVERIFY(layout.bounds.isEmpty());
}

void TestLayoutFile::stringPrefixes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("0") << 0 << QByteArray::fromHex("00");
    QTest::newRow("254: one byte") << 254 << QByteArray::fromHex("FE");
    // FF cannot be a one-byte length, since it announces a 16-bit one; 255 therefore follows as FF
    // 00, low byte first.
    QTest::newRow("255: FF FF 00") << 255 << QByteArray::fromHex("FFFF00");
    QTest::newRow("65533: 16-bit") << 65533 << QByteArray::fromHex("FFFDFF");
    // As a 16-bit length 65534 would give FF FE FF, the bytes that begin a wide string, so it
    // moves on to the 32-bit form.
    QTest::newRow("65534: 32-bit") << 65534 << QByteArray::fromHex("FFFFFFFEFF0000");
}

void TestLayoutFile::stringPrefixes()
{
    QFETCH(int, length);
    QFETCH(QByteArray, prefix);
    std::string text(static_cast<size_t>(length), 'k');
    ArchiveWriter w;
    w.writeString(text);
    QByteArray bytes = QByteArray::fromStdString(w.bytes());
    QCOMPARE(bytes.left(prefix.size()), prefix);
    QCOMPARE(bytes.size(), prefix.size() + length);
    std::string stored = w.bytes();
    ArchiveReader r(stored);
    QCOMPARE(r.readString(), text);
    QCOMPARE(r.remaining(), size_t(0));
}

void TestLayoutFile::wideStringsAreConvertedOnReading()
{
    // FF FE FF, then the length 3 in the short form, then "Äsc" in UTF-16.
    std::string bytes = QByteArray::fromHex("FFFEFF03" "C400" "7300" "6300").toStdString();
    ArchiveReader r(bytes);
    // The reader returns local 8-bit text, so the comparison converts it back instead of comparing
    // bytes.
    QCOMPARE(QString::fromLocal8Bit(r.readString().c_str()), QString::fromUtf8("Äsc"));
    // The wide form with a 16-bit length: 256 characters.
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += "a";
    QByteArray utf16;
    for (int i = 0; i < 256; ++i)
        utf16 += QByteArray::fromHex("6100");
    // The length, 00 01 for 256, counts characters: 512 bytes of text follow it.
    std::string longer = (QByteArray::fromHex("FFFEFFFF0001") + utf16).toStdString();
    ArchiveReader r2(longer);
    QCOMPARE(r2.readString(), text);
    QCOMPARE(r2.remaining(), size_t(0));
}

void TestLayoutFile::everyShortFileIsAnEndOfFileError()
{
    std::string full = test::smallLayout();
    // Each proper prefix is tried, the empty one included; cut stops short of the full size
    // because the whole file is readable.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        LayoutContents layout;
        QVERIFY(!readLayout(full.substr(0, cut), layout, 0));
    }
}

void TestLayoutFile::countsAndLengthsBeyondTheFileAreRefusedBeforeAllocating_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The count promises far more outlines than the bytes left can hold, so it must be checked
    // against them first.
    QTest::newRow("outline count") << QByteArray::fromHex("0A0000000A000000FFFFFF7F");
    QTest::newRow("key count") << QByteArray::fromHex("0A0000000A00000000000000FFFFFFFF0100000002000000");
    QTest::newRow("64-bit string length")
        << QByteArray::fromHex("0A0000000A0000000100000001000000020000000300000004000000"
                               "FFFFFFFFFFFFFFFFFFFFFFFFFF7F0000000000");
    QTest::newRow("wide string length")
        << QByteArray::fromHex("0A0000000A0000000100000001000000020000000300000004000000FFFEFFFFFFFFFFFFFF0100");
}

void TestLayoutFile::countsAndLengthsBeyondTheFileAreRefusedBeforeAllocating()
{
    QFETCH(QByteArray, bytes);
    LayoutContents layout;
    QVERIFY(!readLayout(bytes.toStdString(), layout, 0));
}

void TestLayoutFile::screenWidthReplacesTheGridStep_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gx");
    QTest::addColumn<int>("gy");
    QTest::newRow("640") << 640 << 10 << 8;
    QTest::newRow("800") << 800 << 13 << 11;
    QTest::newRow("1024") << 1024 << 16 << 14;
    // The file's own step, 12 by 12, equals none of the replacements above, so a kept step cannot
    // pass for a replaced one.
    QTest::newRow("other widths keep the file's") << 1920 << 12 << 12;
}

void TestLayoutFile::screenWidthReplacesTheGridStep()
{
    QFETCH(int, width);
    QFETCH(int, gx);
    QFETCH(int, gy);
    LayoutContents layout;
    QVERIFY(readLayout(test::layoutBytes({{1, 1, 2, 2, "", 0}}, {}, 12, 12), layout, width));
    QCOMPARE(layout.gx, gx);
    QCOMPARE(layout.gy, gy);
    // At width 800 the outline 1, 1, 2, 2 becomes 13, 11, 26, 22.
    QCOMPARE(layout.outlines[0].m_rect, (Rect{gx, gy, 2 * gx, 2 * gy}));
    QCOMPARE(layout.outlines[0].m_assigned, 0);
    // The next save stores the replaced step.
    std::string written = writeLayout(layout.gx, layout.gy, layout.outlines, layout.keys);
    // The raw numbers are read, since readLayout could replace the step again.
    ArchiveReader r(written);
    QCOMPARE(r.readInt32(), gx);
    QCOMPARE(r.readInt32(), gy);
}

void TestLayoutFile::writingStoresTruncatedGridUnits()
{
    std::vector<CRectTr> outlines{CRectTr(Rect{25, 10, 59, 20}, CRectTr::DottedLine)};
    std::vector<CKeyW> keys;
    std::string written = writeLayout(10, 10, outlines, keys);
    LayoutContents back;
    QVERIFY(readLayout(written, back, 0));
    // Cut, not rounded: 25 / 10 gives 2 and 59 / 10 gives 5, where rounding would give 6.
    QCOMPARE(back.outlines[0].m_grid, (Rect{2, 1, 5, 2}));
}

void TestLayoutFile::keysAndOutlinesMatchByKeyIndex()
{
    LayoutContents layout;
    // Outlines come as 5, 2 and keys as 2, 5, so pairing them by position would join the wrong
    // ones.
    QVERIFY(readLayout(test::layoutBytes({{0, 0, 1, 1, "A", 5}, {1, 0, 2, 1, "B", 2}}, {{2, 0x30}, {5, 0x1E}}), layout, 0));
    QCOMPARE(layout.keys[0].m_keyIndex, 2);
    QCOMPARE(layout.keys[0].m_scanCode, 0x30);
    QCOMPARE(layout.outlines[1].m_keyIndex, 2);
    QCOMPARE(layout.outlines[1].m_caption, std::string("B"));
}

// Outlines that overlap hide part of a cap and its legend; touching edges
// are fine.
void TestLayoutFile::bundledLayoutsHaveNoOverlappingOutlines()
{
    const QStringList names = QDir(MORVA_DATA_DIR).entryList({"*.kbt"}, QDir::Files);
    // An empty list would let the loop pass without checking a layout.
    QVERIFY(names.contains("pc105.kbt"));
    for (const QString &name : names) {
        QFile file(QString(MORVA_DATA_DIR "/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        LayoutContents layout;
        QVERIFY(readLayout(bytes.toStdString(), layout, 0));
        QVERIFY(!layout.outlines.empty());
        for (size_t i = 0; i < layout.outlines.size(); ++i) {
            // Normalizing puts the edges in order, which the overlap comparison below relies on.
            const Rect a = layout.outlines[i].m_grid.normalized();
            QVERIFY2(!a.isEmpty(), qPrintable(name + ": " + QString::fromStdString(layout.outlines[i].m_caption)));
            for (size_t j = i + 1; j < layout.outlines.size(); ++j) {
                const Rect b = layout.outlines[j].m_grid.normalized();
                // The comparisons are strict: an outline ending at 4 and one starting at 4 only
                // touch.
                const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                QVERIFY2(!overlap, qPrintable(QString("%1: %2 overlaps %3").arg(name,
                    QString::fromStdString(layout.outlines[i].m_caption), QString::fromStdString(layout.outlines[j].m_caption))));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestLayoutFile)
#include "tst_layout_file.moc"
