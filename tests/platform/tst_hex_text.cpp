// Hexadecimal text is read by one function: key texts take it as it stands,
// keysym values after blanks and an optional "0x"; past 32 bits both stop at
// the largest value instead of wrapping round to a small one.
#include "app/keysym_table.h"
#include "platform/hex_text.h"

#include <QTest>

using namespace morva;

class TestHexText : public QObject {
    Q_OBJECT
private slots:
    void values_data();
    void values();
};

void TestHexText::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("hex");
    QTest::addColumn<uint>("keysym");
    QTest::newRow("empty") << "" << 0u << 0u;
    QTest::newRow("upper case") << "1E" << 0x1Eu << 0x1Eu;
    QTest::newRow("lower case") << "11c" << 0x11Cu << 0x11Cu;
    QTest::newRow("stops at a dot") << "1E.30" << 0x1Eu << 0x1Eu;
    QTest::newRow("stops at a blank") << "e9 x" << 0xE9u << 0xE9u;
    QTest::newRow("not hex") << "G1" << 0u << 0u;
    QTest::newRow("prefix") << "0x1000e9" << 0u << 0x1000E9u;
    QTest::newRow("blanks, then prefix") << "  0XfF" << 0u << 0xFFu;
    QTest::newRow("prefix without digits") << "0x" << 0u << 0u;
    QTest::newRow("largest value") << "FFFFFFFF" << 0xFFFFFFFFu << 0xFFFFFFFFu;
    QTest::newRow("leading zeros") << "000000000000001E" << 0x1Eu << 0x1Eu;
    QTest::newRow("one digit past 32 bits") << "100000000" << 0xFFFFFFFFu << 0xFFFFFFFFu;
    QTest::newRow("would wrap to a key") << "10000001E" << 0xFFFFFFFFu << 0xFFFFFFFFu;
    QTest::newRow("far past 32 bits") << "123456789ABCDEF0123456789" << 0xFFFFFFFFu << 0xFFFFFFFFu;
}

void TestHexText::values()
{
    QFETCH(QString, text);
    QFETCH(uint, hex);
    QFETCH(uint, keysym);
    QCOMPARE(parseHex(text.toStdString()), hex);
    QCOMPARE(keysymValue(text.toStdString()), keysym);
}

QTEST_GUILESS_MAIN(TestHexText)
#include "tst_hex_text.moc"
