/*
 * Asks a PcKeyNames object for the name of one scan code per table row, and expects an empty
 * string where no name is known.
 */
#include "platform/key_names.h"

#include <QTest>

using namespace morva;

class TestKeyNames : public QObject {
    Q_OBJECT
private slots:
    void namesByScanCode_data();
    void namesByScanCode();
};

void TestKeyNames::namesByScanCode_data()
{
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("Esc") << 0x01 << "Esc";
    QTest::newRow("Backspace") << 0x0E << "Backspace";
    QTest::newRow("letter") << 0x1E << "A";
    // 0x11C is 0x1C with 0x100 added, and that bit alone tells the two keys apart.
    QTest::newRow("Enter and Num Enter differ by the extended bit") << 0x11C << "Num Enter";
    QTest::newRow("Ctrl") << 0x1D << "Ctrl";
    QTest::newRow("Right Ctrl") << 0x11D << "Right Ctrl";
    QTest::newRow("Print Screen") << 0x137 << "Prnt Scrn";
    QTest::newRow("Num * is not extended") << 0x37 << "Num *";
    QTest::newRow("Pause") << 0x45 << "Pause";
    // 0x45 without the bit is Pause, so dropping it would name the wrong key.
    QTest::newRow("Num Lock is extended") << 0x145 << "Num Lock";
    QTest::newRow("arrow") << 0x148 << "Up";
    QTest::newRow("Japanese Ro") << 0x73 << "Ro";
    QTest::newRow("Japanese Yen") << 0x7D << "Yen";
    QTest::newRow("unknown") << 0x6F << "";
    // 0x01 is Esc, but its extended form must not fall back to that name.
    QTest::newRow("unknown extended") << 0x101 << "";
}

void TestKeyNames::namesByScanCode()
{
    QFETCH(int, scanCode);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(PcKeyNames().keyName(scanCode)), name);
}

QTEST_APPLESS_MAIN(TestKeyNames)
#include "tst_key_names.moc"
