// What the dead keys of the bundled keyboards make with the keys that may
// follow them (deadKeyResults), from the desktop's compose table for the
// locale and the keyboard's own compose sequences before it, once for each
// dead keysym and keysym typed after it (deadKeySequences), as the Dead Keys
// list, Find Character and morva-kbf find give them.
#include "bundled_keyboard.h"

#include "keymap/character_places.h"
#include "keymap/keysym_names.h"

#include <QTest>

using namespace morva;

namespace {
std::vector<DeadKeySequence> sequencesOf(test::BundledKeyboard &k, const char *locale)
{
    return deadKeySequences(deadKeyResults(k.app.doc().keyboard(), locale));
}

const DeadKeySequence *sequenceOf(const std::vector<DeadKeySequence> &sequences, const char *dead, const char *typed)
{
    const auto deadKeysym = xkbKeysymFromName(dead), typedKeysym = xkbKeysymFromName(typed);
    for (const DeadKeySequence &sequence : sequences)
        if (deadKeysym && typedKeysym && sequence.deadKeysym == *deadKeysym && sequence.typed == *typedKeysym)
            return &sequence;
    return nullptr;
}

QString made(const DeadKeySequence &sequence)
{
    const char32_t character = keysymCharacter(sequence.result);
    return QString::fromUcs4(&character, 1);
}
} // namespace

class TestDeadKeySequences : public QObject {
    Q_OBJECT
private slots:
    void deadKeysMakeWhatTheLocaleSays_data();
    void deadKeysMakeWhatTheLocaleSays();
    void theKeyboardsOwnSequencesComeFirst();
    void withoutTheLocalesTableOnlyTheKeyboardsOwn();
    void aKeyboardWithoutDeadKeysHasNone();
};

void TestDeadKeySequences::deadKeysMakeWhatTheLocaleSays_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("dead");
    QTest::addColumn<int>("deadScanCode");
    QTest::addColumn<int>("deadColumn");
    QTest::addColumn<QString>("following");
    QTest::addColumn<int>("followingScanCode");
    QTest::addColumn<int>("followingColumn");
    QTest::addColumn<QString>("makes");
    QTest::newRow("French ^ then e") << "fr.kbf" << "dead_circumflex" << 0x1A << 1 << "e" << 0x12 << 1 << QString::fromUtf8("ê");
    QTest::newRow("French ¨ then o") << "fr.kbf" << "dead_diaeresis" << 0x1A << 2 << "o" << 0x18 << 1 << QString::fromUtf8("ö");
    QTest::newRow("German ´ then a") << "de.kbf" << "dead_acute" << 0x0D << 1 << "a" << 0x1E << 1 << QString::fromUtf8("á");
    QTest::newRow("German ` then Shift+E") << "de.kbf" << "dead_grave" << 0x0D << 2 << "E" << 0x12 << 2 << QString::fromUtf8("È");
    // The German ^ is a key of its own (0x29) and AltGr+Ä (0x28): its own key, the simpler.
    QTest::newRow("German ^ then space: the accent") << "de.kbf" << "dead_circumflex" << 0x29 << 1 << "space" << 0x39 << 1
                                                      << "^";
}

void TestDeadKeySequences::deadKeysMakeWhatTheLocaleSays()
{
    QFETCH(QString, keyboard);
    QFETCH(QString, dead);
    QFETCH(int, deadScanCode);
    QFETCH(int, deadColumn);
    QFETCH(QString, following);
    QFETCH(int, followingScanCode);
    QFETCH(int, followingColumn);
    QFETCH(QString, makes);
    test::BundledKeyboard k(qPrintable(keyboard));
    QVERIFY(k.opened);
    const std::vector<DeadKeySequence> sequences = sequencesOf(k, "en_US.UTF-8");
    const DeadKeySequence *sequence = sequenceOf(sequences, qPrintable(dead), qPrintable(following));
    QVERIFY(sequence);
    QCOMPARE(made(*sequence), makes);
    QCOMPARE(sequence->deadKey, (KeyColumn{deadScanCode, deadColumn}));
    QCOMPARE(sequence->following, (KeyColumn{followingScanCode, followingColumn}));
    QVERIFY(!sequence->own);
    // Once each.
    QCOMPARE(std::count_if(sequences.begin(), sequences.end(),
                           [sequence](const DeadKeySequence &s) { return s.deadKeysym == sequence->deadKeysym && s.typed == sequence->typed; }),
             1);
}

void TestDeadKeySequences::theKeyboardsOwnSequencesComeFirst()
{
    test::BundledKeyboard k("de.kbf");
    // The key that types dead_acute, then A: Ǻ instead of Á.
    k.app.doc().addComposeSequence("N0D.1E", "N 10001fa@U01FA 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    const std::vector<DeadKeySequence> sequences = sequencesOf(k, "en_US.UTF-8");
    const DeadKeySequence *own = sequenceOf(sequences, "dead_acute", "a");
    QVERIFY(own);
    QVERIFY(own->own);
    QCOMPARE(made(*own), QString::fromUtf8("Ǻ"));
    // The rest is the locale's.
    const DeadKeySequence *e = sequenceOf(sequences, "dead_acute", "e");
    QVERIFY(e && !e->own);
    QCOMPARE(made(*e), QString::fromUtf8("é"));
}

void TestDeadKeySequences::withoutTheLocalesTableOnlyTheKeyboardsOwn()
{
    test::BundledKeyboard k("de.kbf");
    k.app.doc().addComposeSequence("N0D.1E", "N 10001fa@U01FA 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    const std::vector<DeadKeySequence> sequences = sequencesOf(k, "xx_NOWHERE.UTF-8");
    QCOMPARE(sequences.size(), size_t(1));
    QCOMPARE(made(sequences.front()), QString::fromUtf8("Ǻ"));
}

void TestDeadKeySequences::aKeyboardWithoutDeadKeysHasNone()
{
    test::BundledKeyboard k("us.kbf");
    QVERIFY(deadKeyResults(k.app.doc().keyboard(), "en_US.UTF-8").empty());
}

QTEST_GUILESS_MAIN(TestDeadKeySequences)
#include "tst_dead_key_sequences.moc"
