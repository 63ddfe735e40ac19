// Desktop layouts as an X server would show them: libxkbcommon's keymap
// laid out in core keysym rows by the server's rules, with its modifier map
// and repeat, so that import-x's binder reads them as it reads a session.
#include "support/xkb_owned.h"
#include "keymap/xkb_import.h"

#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <memory>

using namespace morva;

namespace {

// Keycodes 10 to 13: <ONE> one group of two levels; <FOUR> one group of
// four levels; <TWO> two groups of four levels; <SOLO> one level. <LVL3>
// (14) types ISO_Level3_Shift and is on Mod5, <LFSH> (15) Shift_L on Shift
// and does not repeat.
const char *kKeymap = R"(xkb_keymap {
  xkb_keycodes { minimum = 8; maximum = 20;
    <ONE> = 10; <FOUR> = 11; <TWO> = 12; <SOLO> = 13; <LVL3> = 14; <LFSH> = 15; };
  xkb_types {
    virtual_modifiers LevelThree;
    type "ONE_LEVEL" { modifiers = none; map[none] = Level1; };
    type "TWO_LEVEL" { modifiers = Shift; map[Shift] = Level2; };
    type "FOUR_LEVEL" { modifiers = Shift+LevelThree; map[Shift] = Level2;
      map[LevelThree] = Level3; map[Shift+LevelThree] = Level4; };
  };
  xkb_compat { virtual_modifiers LevelThree;
    interpret ISO_Level3_Shift { action = SetMods(modifiers=LevelThree); };
    interpret Shift_L { repeat = False; action = SetMods(modifiers=Shift); }; };
  xkb_symbols {
    key <ONE> { type = "TWO_LEVEL", [ a, A ] };
    key <FOUR> { type = "FOUR_LEVEL", [ b, B, c, C ] };
    key <TWO> { type[Group1] = "FOUR_LEVEL", type[Group2] = "FOUR_LEVEL",
                symbols[Group1] = [ d, D, e, E ], symbols[Group2] = [ f, F, g, G ] };
    key <SOLO> { type = "ONE_LEVEL", [ Escape ] };
    key <LVL3> { type = "ONE_LEVEL", [ ISO_Level3_Shift ] };
    key <LFSH> { type = "ONE_LEVEL", [ Shift_L ] };
    modifier_map Mod5 { <LVL3> };
    modifier_map Shift { <LFSH> };
  };
};)";

using test::XkbDeleter;

std::vector<uint32_t> row(const XKeyboardState &state, uint32_t keycode)
{
    std::vector<uint32_t> values;
    for (int c = 0; c < state.keysymsPerKeycode; ++c)
        values.push_back(state.keysym(keycode, c));
    return values;
}

} // namespace

class TestXkbImport : public QObject {
    Q_OBJECT
private slots:
    void coreRowsAreLaidOutAsTheServerLaysThem_data();
    void coreRowsAreLaidOutAsTheServerLaysThem();
    void modifierMapAndRepeat();
    void anUnknownLayoutIsRefusedWithTheReason();
    void repeatIsWhatAnXServerGives_data();
    void repeatIsWhatAnXServerGives();

private:
    XKeyboardState compiled();
};

XKeyboardState TestXkbImport::compiled()
{
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_string(context.get(), kKeymap, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    return xKeyboardStateOf(keymap.get());
}

void TestXkbImport::coreRowsAreLaidOutAsTheServerLaysThem_data()
{
    QTest::addColumn<uint32_t>("keycode");
    QTest::addColumn<std::vector<uint32_t>>("expected");
    // The widest key (two groups of four levels) makes the rows 8 wide: a
    // key of one group is repeated across them as ABABCDCD.
    QTest::newRow("one group, two levels") << 10u << std::vector<uint32_t>{'a', 'A', 'a', 'A', 0, 0, 0, 0};
    QTest::newRow("one group, four levels") << 11u << std::vector<uint32_t>{'b', 'B', 'b', 'B', 'c', 'C', 'c', 'C'};
    QTest::newRow("two groups, four levels") << 12u << std::vector<uint32_t>{'d', 'D', 'f', 'F', 'e', 'E', 'g', 'G'};
    QTest::newRow("one level") << 13u << std::vector<uint32_t>{0xff1b, 0, 0xff1b, 0, 0, 0, 0, 0};
    QTest::newRow("no keysyms") << 16u << std::vector<uint32_t>(8, 0);
}

void TestXkbImport::coreRowsAreLaidOutAsTheServerLaysThem()
{
    QFETCH(uint32_t, keycode);
    QFETCH(std::vector<uint32_t>, expected);
    const XKeyboardState state = compiled();
    QCOMPARE(state.keysymsPerKeycode, 8);
    QCOMPARE(row(state, keycode), expected);
}

void TestXkbImport::modifierMapAndRepeat()
{
    const XKeyboardState state = compiled();
    QCOMPARE(state.modifiers[7], std::vector<uint8_t>{14}); // Mod5
    QCOMPARE(state.modifiers[0], std::vector<uint8_t>{15}); // Shift
    for (int m = 1; m < 7; ++m)
        QVERIFY2(state.modifiers[m].empty(), qPrintable(QString::number(m)));
    QVERIFY(state.autoRepeat[10]);
    QVERIFY(!state.autoRepeat[15]);
}

void TestXkbImport::anUnknownLayoutIsRefusedWithTheReason()
{
    XKeyboardState state;
    std::string error;
    QVERIFY(!compileDesktopLayout({"no-such-layout", "", ""}, state, error));
    QVERIFY2(error.find("no-such-layout") != std::string::npos, error.c_str());
    // The variant is compiled, not the plain layout: its acute key is not dead.
    QVERIFY(compileDesktopLayout({"de", "nodeadkeys", ""}, state, error));
    QCOMPARE(state.keysym(21, 0), uint32_t(0xb4));  // acute
    QCOMPARE(state.keysym(24, 4), uint32_t('@'));   // Q with AltGr, after the two groups' first levels
    QVERIFY(compileDesktopLayout({"de", "", ""}, state, error));
    QCOMPARE(state.keysym(21, 0), uint32_t(0xfe51)); // dead_acute
    // An option is compiled too: Caps Lock made a second Control.
    QVERIFY(compileDesktopLayout({"us", "", "ctrl:nocaps"}, state, error));
    QCOMPARE(state.keysym(66, 0), uint32_t(0xffe3)); // Control_L
    QVERIFY(!compileDesktopLayout({"us", "no-such-variant", ""}, state, error));
}

void TestXkbImport::repeatIsWhatAnXServerGives_data()
{
    // A fresh X server (started with us) sets a key's repeat from the
    // interpretation of its first keysym; a key none takes keeps the one it
    // had, where libxkbcommon alone decides otherwise.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<uint>("keycode");
    QTest::addColumn<bool>("repeats");
    QTest::newRow("us A") << "us" << 38u << true;
    QTest::newRow("us left Shift") << "us" << 50u << false;
    QTest::newRow("ie Right Windows as Multi_key: kept from us's Super_R") << "ie" << 134u << false;
    QTest::newRow("et's empty ` key: kept from us's grave") << "et" << 49u << true;
    QTest::newRow("tz's empty [ key") << "tz" << 34u << true;
}

void TestXkbImport::repeatIsWhatAnXServerGives()
{
    QFETCH(QString, layout);
    QFETCH(uint, keycode);
    QFETCH(bool, repeats);
    XKeyboardState state;
    std::string error;
    QVERIFY(compileDesktopLayout({layout.toStdString(), "", ""}, state, error));
    QCOMPARE(bool(state.autoRepeat[keycode]), repeats);
}

QTEST_GUILESS_MAIN(TestXkbImport)
#include "tst_xkb_import.moc"
