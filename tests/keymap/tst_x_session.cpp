// The keyboard on a running X server (a virtual one of this test's own):
// applying it sets every key's keysyms, modifiers and repeat; putting the
// saved state back restores the keymap exactly; reading the session into
// a keyboard gives the keyboard that was applied. The state arithmetic is
// checked without a server first.
#include "bundled_keyboard.h"
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "platform/xcb/xcb_keyboard.h"
#include "support/test_services.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <QFile>

#include <map>

#include <unistd.h>

using namespace morva;

namespace {

using Bundled = test::BundledKeyboard;

} // namespace

class TestXSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void theStateTakesTheKeyboardAndKeepsTheRest();
    void keysAsTheServerHasThemKeepTheirOtherLevels();
    void readingAKeymapIntoFourColumns_data();
    void readingAKeymapIntoFourColumns();
    void applyThenRestore();
    void importGivesTheKeyboardApplied();
    void aKeyboardTheServerRefusesLeavesTheSessionAsItWas_data();
    void aKeyboardTheServerRefusesLeavesTheSessionAsItWas();
    void withoutADisplayItSaysWhy();

private:
    QString xmodmapKeys(const char *what = "-pke");
    QString xkbKeymap();
    QProcess m_xvfb;
    QByteArray m_display;
};

// A display of this test's own, away from the low numbers that servers
// started with -displayfd take, and reachable before it is used.
static bool reachable(const QByteArray &display)
{
    return QTest::qWaitFor([&display] {
        xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
        const bool ok = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        return ok;
    }, 5000);
}

void TestXSession::initTestCase()
{
    for (int attempt = 0; attempt < 5 && m_display.isEmpty(); ++attempt) {
        const int number = 300 + (getpid() + attempt * 37) % 400;
        if (QFile::exists(QString("/tmp/.X%1-lock").arg(number)))
            continue;
        const QByteArray display = ":" + QByteArray::number(number);
        m_xvfb.start("Xvfb", {QString::fromLatin1(display), "-noreset", "-nolisten", "tcp"});
        QVERIFY2(m_xvfb.waitForStarted(), "Xvfb is needed (package xvfb)");
        if (reachable(display)) {
            m_display = display;
            break;
        }
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
    QVERIFY2(!m_display.isEmpty(), "no virtual X server could be reached");
    qputenv("DISPLAY", m_display);
}

void TestXSession::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

QString TestXSession::xmodmapKeys(const char *what)
{
    QProcess xmodmap;
    xmodmap.start("xmodmap", {what});
    if (!xmodmap.waitForFinished())
        return QString();
    return QString::fromLocal8Bit(xmodmap.readAllStandardOutput());
}

// The whole XKB keymap as the server has it, as xkbcomp writes it out.
QString TestXSession::xkbKeymap()
{
    QProcess xkbcomp;
    xkbcomp.start("xkbcomp", {"-w", "0", "-xkb", QString::fromLatin1(m_display), "-"});
    if (!xkbcomp.waitForFinished())
        return QString();
    return QString::fromLocal8Bit(xkbcomp.readAllStandardOutput());
}

void TestXSession::theStateTakesTheKeyboardAndKeepsTheRest()
{
    Bundled k;
    QVERIFY(k.opened);
    XKeyboardState current;
    current.minKeycode = 8;
    current.maxKeycode = 255;
    current.keysymsPerKeycode = 2;
    current.keysyms.assign(248 * 2, 0);
    current.keysyms[(200 - 8) * 2] = 0x1008ff13; // a key the keyboard does not have
    current.modifiers[3] = {200, 64};             // Mod1: that key, and left Alt
    current.autoRepeat.set();
    current.xkbKeys = {1, 2, 3}; // the server's description of its old keys
    const XKeymap map = xKeymapOf(k.app.doc());
    const XKeyboardState next = stateWithKeymap(current, map);
    QVERIFY(next.xkbKeys.empty()); // written back, it would undo the keyboard
    QCOMPARE(next.keysymsPerKeycode, uint8_t(4));
    QCOMPARE(next.keysym(200, 0), 0x1008ff13u);
    QCOMPARE(next.keysym(38, 0), 0x61u);
    QCOMPARE(next.keysym(38, 1), 0x41u);
    QCOMPARE(next.modifiers[3], (std::vector<uint8_t>{200, 64, 108})); // Alt_L and Alt_R are the keyboard's Mod1
    QCOMPARE(next.modifiers[0], (std::vector<uint8_t>{50, 62}));
    QVERIFY(!next.autoRepeat[50]); // Shift does not repeat
    QVERIFY(next.autoRepeat[38]);
    QVERIFY(next.autoRepeat[200]);
}

void TestXSession::keysAsTheServerHasThemKeepTheirOtherLevels()
{
    Bundled k;
    QVERIFY(k.opened);
    // A us session: F1 switches to the first console with Ctrl+Alt (its
    // seventh column); the key at keycode 38 types q here, a in the keyboard.
    XKeyboardState current;
    current.keysymsPerKeycode = 7;
    current.keysyms.assign(248 * 7, 0);
    const uint32_t f1[7] = {0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0x1008fe01};
    std::copy(f1, f1 + 7, current.keysyms.begin() + (67 - 8) * 7);
    const uint32_t q[7] = {0x71, 0x51, 0x71, 0x51, 0x40, 0x3a9, 0};
    std::copy(q, q + 7, current.keysyms.begin() + (38 - 8) * 7);
    const XKeyboardState next = stateWithKeymap(current, xKeymapOf(k.app.doc()));
    for (int c = 0; c < 7; ++c)
        QCOMPARE(next.keysym(67, c), f1[c]);
    QVERIFY(!next.freshKeys[67]); // its key type and actions stay
    // A key the keyboard changes is made from its four columns alone.
    const uint32_t a[7] = {0x61, 0x41, 0x61, 0x41, 0, 0, 0};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(next.keysym(38, c), a[c]);
    QVERIFY(next.freshKeys[38]);
}

using Rows = std::map<uint32_t, std::vector<uint32_t>>;

void TestXSession::readingAKeymapIntoFourColumns_data()
{
    // Rows as an XKB server shows them in the core protocol.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("q");     // the Q key's binding read back
    QTest::addColumn<QString>("altGr"); // the right Alt key's
    const uint32_t q = 0x71, Q = 0x51, at = 0x40, omega = 0x7d9, level3 = 0xfe03, modeSwitch = 0xff7e;
    QTest::newRow("one group: the first again")
        << Rows{{24, {q, Q, q, Q}}, {108, {0xffea, 0xffe8, 0xffea, 0xffe8}}} << "R 71@q 51@Q 71@q 51@Q"
        << "R ffea@Alt_R ffe8@Meta_R ffea@Alt_R ffe8@Meta_R";
    QTest::newRow("one group, no copy shown") << Rows{{24, {q, Q}}} << "R 71@q 51@Q 71@q 51@Q" << "R 0@NoSymbol 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    QTest::newRow("one group with AltGr levels: they take the Mode_switch columns")
        << Rows{{24, {q, Q, q, Q, at, omega, at}}, {108, {level3, 0, level3}}, {203, {modeSwitch, 0, modeSwitch}}}
        << "R 71@q 51@Q 40@at 7d9@Greek_OMEGA" << "R5 ff7e@Mode_switch 0@NoSymbol ff7e@Mode_switch 0@NoSymbol";
    QTest::newRow("two groups: the second group stays, levels are left out")
        << Rows{{24, {q, Q, 0x6ca, 0x6ea, at, omega}}, {108, {level3, 0, level3}}, {203, {modeSwitch, 0, modeSwitch}}}
        << "R 71@q 51@Q 6ca@Cyrillic_shorti 6ea@Cyrillic_SHORTI"
        << "R fe03@ISO_Level3_Shift 0@NoSymbol fe03@ISO_Level3_Shift 0@NoSymbol";
}

void TestXSession::readingAKeymapIntoFourColumns()
{
    QFETCH(Rows, rows);
    QFETCH(QString, q);
    QFETCH(QString, altGr);
    Bundled k;
    XKeyboardState state;
    state.keysymsPerKeycode = 7;
    state.keysyms.assign(248 * 7, 0);
    for (const auto &[keycode, syms] : rows)
        for (size_t c = 0; c < syms.size(); ++c)
            state.keysyms[(keycode - 8) * 7 + c] = syms[c];
    state.modifiers[7] = {92, 203}; // Mod5: a level-three key and Mode_switch, as XKB layouts have it
    state.autoRepeat.set();
    bindKeysFromState(k.app.doc(), state, xkbKeysymName);
    QCOMPARE(QString::fromStdString(k.app.doc().keyOfScanCode(0x10)->m_binding.bindingText()), q);
    QCOMPARE(QString::fromStdString(k.app.doc().keyOfScanCode(0x138)->m_binding.bindingText()), altGr);
}

void TestXSession::applyThenRestore()
{
    Bundled k;
    QVERIFY(k.opened);
    XcbKeyboardServer server;
    QVERIFY2(server.unavailableReason().empty(), server.unavailableReason().c_str());
    std::string error;
    XKeyboardState before;
    QVERIFY(server.read(before, error));
    QVERIFY(!before.xkbKeys.empty());
    const QString shownBefore = xmodmapKeys();
    const QString keymapBefore = xkbKeymap();
    QVERIFY(!shownBefore.isEmpty());
    QVERIFY(keymapBefore.contains("xkb_symbols"));

    // A keyboard that differs from the server's: Caps Lock is a Control key.
    const CKeyW *caps = k.app.doc().keyOfScanCode(0x3A);
    QVERIFY(caps);
    k.app.doc().setKeyBinding(*caps, CXsym("C ffe3@Control_L 0@NoSymbol ffe3@Control_L 0@NoSymbol"));
    const XKeyboardState wanted = stateWithKeymap(before, xKeymapOf(k.app.doc()));
    QVERIFY2(server.write(wanted, error), error.c_str());
    XKeyboardState applied;
    QVERIFY(server.read(applied, error));
    QCOMPARE(applied.keysym(66, 0), 0xffe3u);
    QVERIFY(std::count(applied.modifiers[2].begin(), applied.modifiers[2].end(), 66) == 1);
    QVERIFY(!applied.autoRepeat[66]);
    QVERIFY(xmodmapKeys() != shownBefore);

    // The saved state written back: the keymap as it was, to the last
    // group and action, whichever way it is shown.
    QVERIFY2(server.write(before, error), error.c_str());
    XKeyboardState after;
    QVERIFY(server.read(after, error));
    QCOMPARE(xmodmapKeys(), shownBefore);
    QCOMPARE(xkbKeymap(), keymapBefore);
    QCOMPARE(after.keysyms, before.keysyms);
    QCOMPARE(after.xkbKeys, before.xkbKeys);
    QVERIFY(after == before);
}

void TestXSession::importGivesTheKeyboardApplied()
{
    Bundled k;
    QVERIFY(k.opened);
    XcbKeyboardServer server;
    std::string error;
    XKeyboardState before;
    QVERIFY(server.read(before, error));
    QVERIFY(server.write(stateWithKeymap(before, xKeymapOf(k.app.doc())), error));
    XKeyboardState session;
    QVERIFY(server.read(session, error));

    // Every binding cleared, then read back from the session.
    std::vector<std::string> expected;
    for (const auto &key : k.app.doc().keys()) {
        expected.push_back(key.m_binding.bindingText());
        k.app.doc().setKeyBinding(key, CXsym());
    }
    QVERIFY(bindKeysFromState(k.app.doc(), session, xkbKeysymName).empty());
    size_t i = 0;
    for (const auto &key : k.app.doc().keys())
        QCOMPARE(key.m_binding.bindingText(), expected[i++]);
    QVERIFY(server.write(before, error));
}

void TestXSession::aKeyboardTheServerRefusesLeavesTheSessionAsItWas_data()
{
    // Keys of the keyboard on two modifiers at once, as de(neo) has its
    // Shift keys: the X server takes each key on one modifier only.
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("binding");
    QTest::newRow("Shift on Shift and Lock") << 0x2A << "SL ffe1@Shift_L 0@NoSymbol ffe1@Shift_L 0@NoSymbol";
    QTest::newRow("a letter on Mod1 and Mod4") << 0x1E << "R14 61@a 41@A 61@a 41@A";
}

void TestXSession::aKeyboardTheServerRefusesLeavesTheSessionAsItWas()
{
    QFETCH(int, scanCode);
    QFETCH(QString, binding);
    Bundled k;
    QVERIFY(k.opened);
    XcbKeyboardServer server;
    std::string error;
    XKeyboardState before;
    QVERIFY(server.read(before, error));
    const QString keysBefore = xmodmapKeys(), modifiersBefore = xmodmapKeys("-pm"), keymapBefore = xkbKeymap();
    // Q differs from the session's: its row is written before the modifier map is refused.
    k.app.doc().setKeyBinding(*k.app.doc().keyOfScanCode(0x10), CXsym("R 7d9@Greek_OMEGA 0@NoSymbol 0@NoSymbol 0@NoSymbol"));
    k.app.doc().setKeyBinding(*k.app.doc().keyOfScanCode(scanCode), CXsym(binding.toStdString()));
    QVERIFY(!server.write(stateWithKeymap(before, xKeymapOf(k.app.doc())), error));
    QCOMPARE(xmodmapKeys(), keysBefore);
    QCOMPARE(xmodmapKeys("-pm"), modifiersBefore);
    QCOMPARE(xkbKeymap(), keymapBefore);
    QVERIFY2(error.find("modifier map") != std::string::npos && error.find("as it was") != std::string::npos,
             error.c_str());
    XKeyboardState after;
    QVERIFY(server.read(after, error));
    QVERIFY(after == before);
}

void TestXSession::withoutADisplayItSaysWhy()
{
    // A Wayland session's X server (for older programs) does not hold the
    // session's keymap: it is not used though it can be reached.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    XcbKeyboardServer wayland;
    qunsetenv("WAYLAND_DISPLAY");
    QCOMPARE(wayland.problem(), XSessionProblem::Wayland);
    QVERIFY(wayland.unavailableReason().find("Wayland") != std::string::npos);
    XKeyboardState state;
    std::string error;
    QVERIFY(!wayland.read(state, error));
    QCOMPARE(error, wayland.unavailableReason());

    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    XcbKeyboardServer none;
    qputenv("DISPLAY", ":1999");
    XcbKeyboardServer unreachable;
    qputenv("DISPLAY", display);
    QCOMPARE(none.problem(), XSessionProblem::NoDisplay);
    QCOMPARE(unreachable.problem(), XSessionProblem::Unreachable);
    QVERIFY(!unreachable.write(state, error));
    QCOMPARE(error, unreachable.unavailableReason());
    QCOMPARE(XcbKeyboardServer().problem(), XSessionProblem::None);
}

QTEST_GUILESS_MAIN(TestXSession)
#include "tst_x_session.moc"
