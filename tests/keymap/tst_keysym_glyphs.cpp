// What keysyms show the user: their characters, and the accents of dead
// keys, whose table is generated from libxkbcommon's list and must stay
// that list exactly.
#include "keymap/keysym_names.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <map>

using namespace morva;

// Checks the dead-key table against the installed libxkbcommon header, then the glyph of chosen
// keysyms. The first test parses the header into a map and builds a second one from deadKeys(), so
// a missing, extra or renumbered entry fails the final comparison. The data-driven test goes from
// name to keysym through libxkbcommon and from keysym to glyph through keysymGlyph(), covering
// dead keys, plain characters and keys that show nothing.
class TestKeysymGlyphs : public QObject {
    Q_OBJECT
private slots:
    void deadKeysAreLibxkbcommonsList();
    void glyphs_data();
    void glyphs();
};

void TestKeysymGlyphs::deadKeysAreLibxkbcommonsList()
{
    QFile header(XKBCOMMON_INCLUDE_DIR "/xkbcommon/xkbcommon-keysyms.h");
    QVERIFY(header.open(QIODevice::ReadOnly));
    // With MultilineOption the caret matches at each line start. The first capture drops the
    // XKB_KEY_ prefix and the second the 0x, so the define of dead_acute with 0xfe51 is listed as
    // dead_acute with 0xfe51.
    static const QRegularExpression define("^#define XKB_KEY_(dead_\\w+)\\s+0x([0-9a-fA-F]+)",
                                           QRegularExpression::MultilineOption);
    // Keyed by name, not keysym, because two names can share one keysym, as dead_tilde and
    // dead_perispomeni do.
    std::map<std::string, uint32_t> listed;
    auto matches = define.globalMatch(QString::fromUtf8(header.readAll()));
    while (matches.hasNext()) {
        auto m = matches.next();
        listed[m.captured(1).toStdString()] = m.captured(2).toUInt(nullptr, 16);
    }
    // Guards the comparison below: if the pattern stopped matching the header, an empty list could
    // otherwise equal an empty table.
    QVERIFY(listed.size() > 40);
    std::map<std::string, uint32_t> ours;
    for (const DeadKey &dead : deadKeys()) {
        ours[dead.name] = dead.keysym;
        // libxkbcommon reads every name to its keysym and has no character for it.
        QCOMPARE(xkb_keysym_from_name(dead.name, XKB_KEYSYM_NO_FLAGS), dead.keysym);
        QCOMPARE(xkb_keysym_to_utf32(dead.keysym), uint32_t(0));
        const QString glyph = keysymGlyph(dead.keysym);
        // The dotted circle gives the accent something to sit on. A size of 2 leaves exactly one
        // UTF-16 unit for the accent.
        QVERIFY2(glyph.startsWith(QChar(0x25CC)) && glyph.size() == 2, dead.name);
    }
    QCOMPARE(ours, listed);
}

void TestKeysymGlyphs::glyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("glyph");
    const QString circle(QChar(0x25CC));
    QTest::newRow("dead_acute") << "dead_acute" << circle + QChar(0x0301);
    QTest::newRow("dead_grave") << "dead_grave" << circle + QChar(0x0300);
    QTest::newRow("dead_circumflex") << "dead_circumflex" << circle + QChar(0x0302);
    QTest::newRow("dead_diaeresis") << "dead_diaeresis" << circle + QChar(0x0308);
    QTest::newRow("dead_tilde") << "dead_tilde" << circle + QChar(0x0303);
    QTest::newRow("dead_perispomeni, dead_tilde's other name") << "dead_perispomeni" << circle + QChar(0x0303);
    QTest::newRow("dead_cedilla") << "dead_cedilla" << circle + QChar(0x0327);
    QTest::newRow("dead_caron") << "dead_caron" << circle + QChar(0x030C);
    QTest::newRow("dead_abovering") << "dead_abovering" << circle + QChar(0x030A);
    // U+00A4 is a spacing character, not a combining mark, yet it follows the circle like the
    // others.
    QTest::newRow("dead_currency") << "dead_currency" << circle + QChar(0x00A4);
    // The plain characters stay as they are, so the two can be told apart.
    QTest::newRow("acute") << "acute" << QString::fromUtf8("´");
    QTest::newRow("asciicircum") << "asciicircum" << "^";
    QTest::newRow("eacute") << "eacute" << QString::fromUtf8("é");
    QTest::newRow("U017F") << "U017F" << QString::fromUtf8("ſ");
    QTest::newRow("Escape has none") << "Escape" << "";
    QTest::newRow("Shift_L has none") << "Shift_L" << "";
}

void TestKeysymGlyphs::glyphs()
{
    QFETCH(QString, name);
    QFETCH(QString, glyph);
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.toLatin1().constData(), XKB_KEYSYM_NO_FLAGS);
    // A name libxkbcommon cannot read stops here, so a misspelt row cannot pass as a key without a
    // glyph.
    QVERIFY(keysym != XKB_KEY_NoSymbol);
    QCOMPARE(keysymGlyph(keysym), glyph);
}

QTEST_APPLESS_MAIN(TestKeysymGlyphs)
#include "tst_keysym_glyphs.moc"
