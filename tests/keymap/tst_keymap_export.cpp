// The keyboard for X: scan codes to X keycodes and back by one table, the
// xmodmap expressions, and an XKB keymap that libxkbcommon compiles into
// the keysyms, repeat flags and modifiers of the keyboard file.
#include "support/xkb_owned.h"
#include "bundled_keyboard.h"
#include "keymap/xkb_export.h"
#include "keymap/xmodmap_export.h"
#include "platform/x_scan_codes.h"
#include "support/test_services.h"

#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <memory>

using namespace morva;

namespace {

// Esc; A with four different columns; left Shift standing for Shift;
// right Ctrl for Control, not repeating; a key (scan code 0x59) that has no
// X keycode.
const char *kKeys = "[keys]\n"
                    "1=R ff1b@Escape 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
                    "1E=R 61@a 41@A e9@eacute c9@Eacute\n"
                    "2A=S ffe1@Shift_L 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
                    "11D=C ffe4@Control_R 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
                    "59=R 20ac@EuroSign 0@NoSymbol 0@NoSymbol 0@NoSymbol\n";

struct ExportedKeyboard {
    ExportedKeyboard()
    {
        app.write("x.kbt", test::layoutBytes({{1, 1, 5, 5, "Esc", 0}, {6, 1, 10, 5, "A", 1}, {1, 6, 5, 10, "Shift", 2},
                                              {6, 6, 10, 10, "Ctrl", 3}, {11, 6, 15, 10, "Euro", 4}},
                                             {{0, 0x1}, {1, 0x1E}, {2, 0x2A}, {3, 0x11D}, {4, 0x59}}));
        app.write("x.kbf", "[main]\nKeyboardLayout=x.kbt\nname=X\ndesc=\nmaxcolumns=4\nlocalnumlock=0\n"
                           "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n"
                           + std::string(kKeys));
        opened = app.open("x.kbf");
    }
    test::TestApp app;
    bool opened = false;
};

using test::XkbDeleter;

} // namespace

class TestKeymapExport : public QObject {
    Q_OBJECT
private slots:
    void keycodesAndScanCodesAreOneTable();
    void keysMapToKeycodesOrAreReported();
    void xmodmapExpressions();
    void xkbKeymapCompilesToTheKeyboard();
    void theBundledKeyboardCompiles();
    void aFileNameAddsNoLine();
    void ctrlAltKeepsTheConsolesAndGrabs();
};

void TestKeymapExport::keycodesAndScanCodesAreOneTable()
{
    int mapped = 0;
    for (uint32_t keycode = 0; keycode < 256; ++keycode) {
        const int scan = scanCodeFromXKeycode(keycode);
        if (scan == 0)
            continue;
        ++mapped;
        QCOMPARE(xKeycodeFromScanCode(scan), keycode);
    }
    QVERIFY(mapped >= 104); // every key of a PC keyboard
    QCOMPARE(xKeycodeFromScanCode(0x1E), 38u);  // A
    QCOMPARE(xKeycodeFromScanCode(0x11D), 105u); // right Ctrl
    QCOMPARE(xKeycodeFromScanCode(0x59), 0u);   // none: reported, not guessed
    // The keys of Japanese and Brazilian keyboards, by their Windows scan codes.
    QCOMPARE(xKeycodeFromScanCode(0x73), 97u);  // Ro, the ABNT2 key: <AB11>
    QCOMPARE(xKeycodeFromScanCode(0x7D), 132u); // Yen: <AE13>
    QCOMPARE(xKeycodeFromScanCode(0x79), 100u); // Henkan
    QCOMPARE(xKeycodeFromScanCode(0x7B), 102u); // Muhenkan
    QCOMPARE(xKeycodeFromScanCode(0x70), 101u); // Katakana/Hiragana
    QCOMPARE(xKeycodeFromScanCode(0x7E), 129u); // the ABNT2 keypad's .
    QCOMPARE(xKeycodeFromScanCode(0), 0u);
}

void TestKeymapExport::keysMapToKeycodesOrAreReported()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const XKeymap map = xKeymapOf(k.app.doc());
    QCOMPARE(map.keys.size(), size_t(4));
    QCOMPARE(map.unmapped.size(), size_t(1));
    QCOMPARE(map.keys[0].keycode, 9u);
    QCOMPARE(map.keys[1].columns[2].value, 0xe9u);
    QCOMPARE(map.keys[2].modifiers, uint8_t(1)); // Shift
    QCOMPARE(map.keys[3].keycode, 105u);
    QCOMPARE(map.keys[3].modifiers, uint8_t(4)); // Control
    QVERIFY(!map.keys[3].repeat);
}

void TestKeymapExport::xmodmapExpressions()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    XKeymap map = xKeymapOf(k.app.doc());
    map.unmapped = {"Euro"};
    // A keysym whose name X cannot read is written by its value.
    map.keys[1].columns[3].name = "E acute";
    const std::string expected = "! The keyboard x.kbf as xmodmap expressions (morva-kbf export-xmodmap).\n"
                                 "! Columns: plain, Shift, Mode_switch, Mode_switch+Shift.\n"
                                 "! The key Euro has no X keycode and is left out.\n"
                                 "clear shift\nclear lock\nclear control\nclear mod1\nclear mod2\nclear mod3\n"
                                 "clear mod4\nclear mod5\n"
                                 "keycode 9 = Escape NoSymbol NoSymbol NoSymbol\n"
                                 "keycode 38 = a A eacute 0xc9\n"
                                 "keycode 50 = Shift_L NoSymbol NoSymbol NoSymbol\n"
                                 "keycode 105 = Control_R NoSymbol NoSymbol NoSymbol\n"
                                 "add shift = Shift_L\n"
                                 "add control = Control_R\n"
                                 "! Keys that do not repeat; xmodmap cannot say so, run these:\n"
                                 "!   xset -r 50\n"
                                 "!   xset -r 105\n";
    QCOMPARE(morva::xmodmapExpressions(map, "x.kbf"), expected);
}

void TestKeymapExport::xkbKeymapCompilesToTheKeyboard()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const XKeymap map = xKeymapOf(k.app.doc());
    const std::string text = xkbKeymap(map, "x.kbf");
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    QVERIFY2(keymap, text.c_str());
    std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap.get()));
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);

    // Every key and level through a state: group 1 and 2, without and with Shift.
    for (const XKey &key : map.keys) {
        for (int column = 0; column < 4; ++column) {
            const xkb_layout_index_t group = column / 2;
            const xkb_mod_mask_t mods = column % 2 ? (1u << shift) : 0;
            xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, group);
            // A group the key lacks wraps to its first, and a group with one
            // keysym gives it with Shift too: X's rules for a short row.
            int effective = column;
            if (effective >= 2 && key.columns[2].value == 0 && key.columns[3].value == 0)
                effective -= 2;
            if (effective % 2 && key.columns[static_cast<size_t>(effective)].value == 0)
                effective -= 1;
            const uint32_t expected = key.columns[static_cast<size_t>(effective)].value;
            QCOMPARE(xkb_state_key_get_one_sym(state.get(), key.keycode), xkb_keysym_t(expected));
        }
        QCOMPARE(bool(xkb_keymap_key_repeats(keymap.get(), key.keycode)), key.repeat);
    }
    // Left Shift stands for Shift, right Ctrl for Control.
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, 0);
    xkb_state_update_key(state.get(), 50, XKB_KEY_DOWN);
    QVERIFY(xkb_state_mod_name_is_active(state.get(), XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0);
    xkb_state_update_key(state.get(), 50, XKB_KEY_UP);
    xkb_state_update_key(state.get(), 105, XKB_KEY_DOWN);
    QVERIFY(xkb_state_mod_name_is_active(state.get(), XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0);
    QCOMPARE(map.unmapped.size(), size_t(1));
    QVERIFY(text.find("The key " + map.unmapped[0] + " has no X keycode") != std::string::npos);
}

void TestKeymapExport::theBundledKeyboardCompiles()
{
    test::BundledKeyboard bundled;
    QVERIFY(bundled.opened);
    const XKeymap map = xKeymapOf(bundled.app.doc());
    QCOMPARE(map.keys.size(), size_t(105));
    QVERIFY(map.unmapped.empty());
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const std::string text = xkbKeymap(map, "us.kbf");
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    QVERIFY(keymap);
    for (const XKey &key : map.keys) {
        const xkb_keysym_t *syms = nullptr;
        // Works both ways: a key with an empty first column must have no keysym at the first
        // level, and a filled one must have some. The array belongs to the keymap and is not freed
        // here.
        QCOMPARE(xkb_keymap_key_get_syms_by_level(keymap.get(), key.keycode, 0, 0, &syms) > 0, key.columns[0].value != 0);
        // With no keysym there is no first element to read, so the value is compared only for a
        // filled column.
        if (key.columns[0].value)
            QCOMPARE(syms[0], xkb_keysym_t(key.columns[0].value));
    }
}

void TestKeymapExport::aFileNameAddsNoLine()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const XKeymap map = xKeymapOf(k.app.doc());
    const std::string name = "x\nkeycode 38 = q\n};\n.kbf";
    const std::string xmodmap = morva::xmodmapExpressions(map, name);
    // The name in the first comment, its line breaks escaped; not a line more.
    std::string expected = morva::xmodmapExpressions(map, "x.kbf");
    expected.replace(expected.find("x.kbf"), 5, "x\\x0akeycode 38 = q\\x0a};\\x0a.kbf");
    QCOMPARE(xmodmap, expected);
    const std::string xkb = xkbKeymap(map, name);
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_string(context.get(), xkb.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    QVERIFY2(keymap, xkb.c_str());
}

void TestKeymapExport::ctrlAltKeepsTheConsolesAndGrabs()
{
    // Keys of F1 to F12 and of the keypad's operators keep the Ctrl+Alt
    // level xkeyboard-config gives them; other keys stay as they are.
    test::BundledKeyboard bundled("de.kbf");
    QVERIFY(bundled.opened);
    const std::string text = xkbKeymap(xKeymapOf(bundled.app.doc()), "de.kbf");
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    QVERIFY(keymap);
    const struct {
        uint32_t keycode, plain, ctrlAlt;
    } keys[] = {{67, 0xffbe, 0x1008fe01},  // F1: XF86Switch_VT_1
                {96, 0xffc9, 0x1008fe0c},  // F12: XF86Switch_VT_12
                {106, 0xffaf, 0x1008fe20}, // KP_Divide: XF86Ungrab
                {63, 0xffaa, 0x1008fe21},  // KP_Multiply: XF86ClearGrab
                {86, 0xffab, 0x1008fe22},  // KP_Add: XF86Next_VMode
                {82, 0xffad, 0x1008fe23},  // KP_Subtract: XF86Prev_VMode
                {24, 0x71, 0x71}};         // Q
    for (const auto &key : keys) {
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap.get()));
        QCOMPARE(xkb_state_key_get_one_sym(state.get(), key.keycode), key.plain);
        xkb_state_update_key(state.get(), 37, XKB_KEY_DOWN); // Ctrl
        xkb_state_update_key(state.get(), 64, XKB_KEY_DOWN); // Alt
        QCOMPARE(xkb_state_key_get_one_sym(state.get(), key.keycode), key.ctrlAlt);
    }
}

QTEST_GUILESS_MAIN(TestKeymapExport)
#include "tst_keymap_export.moc"
