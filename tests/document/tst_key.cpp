/*
 * Checks how keys compare, how their modifiers are summed up, how scan codes turn into hex text
 * and what keys without a name are called. Qt Test runs a slot once for each row that its _data
 * partner adds. The naming test depends on state shared between KeyNamer objects, so it resets
 * that state before it counts messages. No application object is created.
 */
#include "document/key.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

class TestKey : public QObject {
    Q_OBJECT
private slots:
    void sameKeyComparesScanCodes();
    void modifierSummary_data();
    void modifierSummary();
    void scanCodeTexts_data();
    void scanCodeTexts();
    void unnamedKeysUseTheirScanCodeAndTellOnce();
};

void TestKey::sameKeyComparesScanCodes()
{
    // Number and name differ here, yet the keys match, because the scan code decides. 0x1E and
    // 0x11E are different keys, so the 0x100 bit takes part.
    QVERIFY(CKeyW(1, 0x1E, "A").sameKey(CKeyW(7, 0x1E, "other")));
    QVERIFY(!CKeyW(1, 0x1E, "A").sameKey(CKeyW(1, 0x11E, "A")));
}

void TestKey::modifierSummary_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("summary");
    QTest::newRow("none") << "" << "None ";
    QTest::newRow("nothing known") << "x" << "None ";
    // Blanks are compared too: None and Mod5 end in one, the other names in two.
    QTest::newRow("Shift and Mod1") << "S1" << "Shift  Mod1  ";
    QTest::newRow("Mod5 alone has no extra blank") << "5" << "Mod5 ";
    QTest::newRow("Mod3 without Mod4") << "3" << "Mod3  ";
    QTest::newRow("Mod4 without Mod3") << "4" << "Mod4  ";
    QTest::newRow("Repeat and Mod5") << "R5" << "Repeat  Mod5 ";
}

void TestKey::modifierSummary()
{
    QFETCH(QString, binding);
    QFETCH(QString, summary);
    CKeyW key(0, 1, "Esc");
    CXsym b(binding.toStdString());
    // Start from the binding's members but with None cleared, as a key
    // edited to have no modifier would be.
    if (binding.isEmpty() || binding == "x")
        b.setModifier(ModNone, false);
    key.m_binding = b;
    QCOMPARE(QString::fromStdString(key.summarizeModifiersMarkingNone()), summary);
    // Summing up also changes the key: with no modifier found, it sets None in the key's own
    // binding.
    if (summary == "None ")
        QVERIFY(key.m_binding.isSet(ModNone));
}

void TestKey::scanCodeTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("one digit") << 0x2 << "2";
    QTest::newRow("letters upper case") << 0x1D << "1D";
    QTest::newRow("extended") << 0x11D << "11D";
    QTest::newRow("zero") << 0 << "0";
}

void TestKey::scanCodeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(scanCodeText(code)), text);
    // Parsing accepts lower case as well, so "11d" gives 0x11D back.
    QCOMPARE(parseHex(text.toLower().toStdString()), code);
}

void TestKey::unnamedKeysUseTheirScanCodeAndTellOnce()
{
    KeyNamer::resetOnceFlag();
    test::ScriptedMessages messages;
    PcKeyNames names;
    KeyNamer namer(names, &messages);
    QCOMPARE(namer.nameOf(0x1E), std::string("A"));
    QCOMPARE(namer.nameOf(0x6E), std::string("6E"));
    QCOMPARE(namer.nameOf(0x17E), std::string("17E"));
    // A second namer shares the flag, so three nameless codes, 0x6E, 0x17E and 0x6F, still give
    // one message.
    KeyNamer another(names, &messages);
    QCOMPARE(another.nameOf(0x6F), std::string("6F"));
    QCOMPARE(messages.ids(), std::vector<int>{61228});
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);
    QCOMPARE(messages.shown[0].caption, std::string("Morva"));
    QVERIFY(!messages.shown[0].ownedByMainWindow);
}

QTEST_APPLESS_MAIN(TestKey)
#include "tst_key.moc"
