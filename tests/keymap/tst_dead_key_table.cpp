// What the dead keys of the bundled keyboards make with the keys that may
// follow them: from the desktop's compose table for the locale, and from
// the keyboard's own compose sequences before it.
#include "bundled_keyboard.h"

#include "keymap/dead_key_table.h"
#include "keymap/keysym_names.h"

#include <QTest>

using namespace morva;

namespace {
// Finds by keysym, not by spelling. Null when the name is no keysym or the table has no entry for
// it. The pointer is into the table, so the table must outlive it.
const DeadKeyEntry *entryOf(const std::vector<DeadKeyEntry> &table, const char *deadName)
{
    const auto keysym = xkbKeysymFromName(deadName);
    for (const DeadKeyEntry &entry : table)
        if (keysym && entry.deadKeysym == *keysym)
            return &entry;
    return nullptr;
}

// The same search among what one dead key makes. Case counts: "e" and "E" are different keysyms,
// so each has a result of its own.
const DeadKeyResult *resultOf(const DeadKeyEntry &entry, const char *following)
{
    const auto keysym = xkbKeysymFromName(following);
    for (const DeadKeyResult &result : entry.results)
        if (keysym && result.following == *keysym)
            return &result;
    return nullptr;
}
} // namespace

// Qt Test pairs the _data slot with the slot of the same name and runs that once for each row.
// Each run opens its own keyboard, so a compose sequence added in one test is not in the document
// of another.
class TestDeadKeyTable : public QObject {
    Q_OBJECT
private slots:
    void deadKeysMakeWhatTheLocaleSays_data();
    void deadKeysMakeWhatTheLocaleSays();
    void theKeyboardsOwnSequencesComeFirst();
    void withoutTheLocalesTableOnlyTheKeyboardsOwn();
    void aKeyboardWithoutDeadKeysHasNoTable();
};

void TestDeadKeyTable::deadKeysMakeWhatTheLocaleSays_data()
{
    // Names and types must match the QFETCH lines below. Columns count from 1: on the French key
    // 0x1A, 1 is the plain ^ and 2 the shifted ¨.
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("dead");
    QTest::addColumn<int>("deadScanCode");
    QTest::addColumn<int>("deadColumn");
    QTest::addColumn<QString>("following");
    QTest::addColumn<int>("followingScanCode");
    QTest::addColumn<QString>("makes");
    QTest::newRow("French ^ then e") << "fr.kbf" << "dead_circumflex" << 0x1A << 1 << "e" << 0x12 << QString::fromUtf8("ê");
    QTest::newRow("French ¨ then o") << "fr.kbf" << "dead_diaeresis" << 0x1A << 2 << "o" << 0x18 << QString::fromUtf8("ö");
    QTest::newRow("German ´ then a") << "de.kbf" << "dead_acute" << 0x0D << 1 << "a" << 0x1E << QString::fromUtf8("á");
    // E is on the same key as e, 0x12. The keysym tells them apart, as only the scan code of the
    // following key is compared.
    QTest::newRow("German ` then Shift+E") << "de.kbf" << "dead_grave" << 0x0D << 2 << "E" << 0x12 << QString::fromUtf8("È");
    QTest::newRow("German ^ then space: the accent") << "de.kbf" << "dead_circumflex" << 0x29 << 1 << "space" << 0x39 << "^";
}

void TestDeadKeyTable::deadKeysMakeWhatTheLocaleSays()
{
    QFETCH(QString, keyboard);
    QFETCH(QString, dead);
    QFETCH(int, deadScanCode);
    QFETCH(int, deadColumn);
    QFETCH(QString, following);
    QFETCH(int, followingScanCode);
    QFETCH(QString, makes);
    test::BundledKeyboard k(qPrintable(keyboard));
    QVERIFY(k.opened);
    const std::vector<DeadKeyEntry> table = deadKeyTable(k.app.doc(), k.app.app.m_keysyms, "en_US.UTF-8");
    const DeadKeyEntry *entry = entryOf(table, qPrintable(dead));
    // QVERIFY leaves the slot when it fails, so the pointer is not used when null.
    QVERIFY(entry);
    QVERIFY(!entry->places.empty());
    // A dead keysym can be on several keys, so the expected place may be anywhere in the list.
    QVERIFY((std::find(entry->places.begin(), entry->places.end(), KeyColumn{deadScanCode, deadColumn}) != entry->places.end()));
    const DeadKeyResult *result = resultOf(*entry, qPrintable(following));
    QVERIFY(result);
    QCOMPARE(QString::fromStdString(result->text), makes);
    QCOMPARE(result->places.front().scanCode, followingScanCode);
    QVERIFY(!result->own);
}

void TestDeadKeyTable::theKeyboardsOwnSequencesComeFirst()
{
    test::BundledKeyboard k("de.kbf");
    // The key that types dead_acute, then A: Ǻ instead of Á.
    k.app.doc().addComposeSequence("N0D.1E", "N 10001fa@U01FA 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    // Built after the sequence is added: the table is a value and would not take up a later change
    // to the document.
    const std::vector<DeadKeyEntry> table = deadKeyTable(k.app.doc(), k.app.app.m_keysyms, "en_US.UTF-8");
    const DeadKeyResult *own = resultOf(*entryOf(table, "dead_acute"), "a");
    QVERIFY(own);
    QVERIFY(own->own);
    // A keysym from 0x1000000 up carries its code point: 0x10001fa - 0x1000000 = U+01FA, Ǻ.
    QCOMPARE(QString::fromStdString(own->text), QString::fromUtf8("Ǻ"));
    // The rest is the locale's.
    const DeadKeyResult *e = resultOf(*entryOf(table, "dead_acute"), "e");
    // own belongs to the single result, so one dead key can mix both sources.
    QVERIFY(e && !e->own);
    QCOMPARE(QString::fromStdString(e->text), QString::fromUtf8("é"));
}

void TestDeadKeyTable::withoutTheLocalesTableOnlyTheKeyboardsOwn()
{
    test::BundledKeyboard k("de.kbf");
    k.app.doc().addComposeSequence("N0D.1E", "N 10001fa@U01FA 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    const std::vector<DeadKeyEntry> table = deadKeyTable(k.app.doc(), k.app.app.m_keysyms, "xx_NOWHERE.UTF-8");
    const DeadKeyEntry *acute = entryOf(table, "dead_acute");
    QVERIFY(acute);
    QCOMPARE(acute->results.size(), size_t(1));
    QCOMPARE(QString::fromStdString(acute->results.front().text), QString::fromUtf8("Ǻ"));
    // The dead key keeps its entry though it makes nothing. It shares key 0D with dead_acute, but
    // the added sequence counts for the plain column only.
    QVERIFY(entryOf(table, "dead_grave")->results.empty());
}

void TestDeadKeyTable::aKeyboardWithoutDeadKeysHasNoTable()
{
    test::BundledKeyboard k("us.kbf");
    // Empty although this locale has a compose table: entries come from the dead keys on the
    // keyboard.
    QVERIFY(deadKeyTable(k.app.doc(), k.app.app.m_keysyms, "en_US.UTF-8").empty());
}

QTEST_GUILESS_MAIN(TestDeadKeyTable)
#include "tst_dead_key_table.moc"
