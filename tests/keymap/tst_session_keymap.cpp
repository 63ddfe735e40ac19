// The editor's use of the X session's keymap, against a scripted server:
// the keymap applied over is saved once and put back exactly; a keyboard
// that types no letter or gives no Return is applied only when the user
// says so; failures are reported and lose nothing; exit offers to restore;
// a new keyboard is bound from the session.
#include "bundled_keyboard.h"
#include "keymap/session_keymap.h"
#include "keymap/x_apply.h"
#include "keymap/x_keymap.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

namespace {

// The bundled keyboard and layout in a test application whose X server is
// a scripted one, holding a keymap unlike the keyboard's (Return only).
struct Session : test::BundledKeyboard {
    explicit Session(const char *keyboard = "us.kbf") : BundledKeyboard(keyboard)
    {
        app.services.xServer = &app.xServer;
        XKeyboardState &s = app.xServer.state;
        s.keysymsPerKeycode = 2;
        s.keysyms.assign(248 * 2, 0);
        s.keysyms[(36 - 8) * 2] = 0xff0d;
        s.modifiers[2] = {37};
        s.autoRepeat.set();
        s.xkbKeys = {7, 7, 7};
    }
    SessionKeymap session{app.services};
};

XKeyboardState stateWith(std::vector<std::pair<uint32_t, uint32_t>> keycodeKeysyms)
{
    XKeyboardState s;
    s.keysymsPerKeycode = 2;
    s.keysyms.assign(248 * 2, 0);
    s.keysyms[(50 - 8) * 2] = 0xffe1; // Shift_L, on Shift: the Shift column is reached
    s.modifiers[0] = {50};
    for (auto [keycode, keysym] : keycodeKeysyms)
        s.keysyms[(keycode - 8) * 2 + 1] = keysym; // the Shift column counts too
    return s;
}

} // namespace

class TestSessionKeymap : public QObject {
    Q_OBJECT
private slots:
    void typingKeys_data();
    void typingKeys();
    void unavailableSessionsSayWhy_data();
    void unavailableSessionsSayWhy();
    void applySavesTheKeymapOnceAndRestorePutsItBack();
    void theLockOutCheckJudgesWhatCanBeTyped_data();
    void theLockOutCheckJudgesWhatCanBeTyped();
    void aKeyboardWithoutLettersOrReturnAsksFirst_data();
    void aKeyboardWithoutLettersOrReturnAsksFirst();
    void failuresAreReportedAndLoseNothing();
    void exitOffersToRestore_data();
    void exitOffersToRestore();
    void newKeyboardFromTheSession();
    void newKeyboardWhenTheSessionCannotBeRead();
    void levelsTheColumnsCannotCarryAreListed_data();
    void levelsTheColumnsCannotCarryAreListed();
};

void TestSessionKeymap::typingKeys_data()
{
    QTest::addColumn<XKeyboardState>("state");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("enter");
    QTest::newRow("nothing") << stateWith({}) << false << false;
    QTest::newRow("digits and Escape") << stateWith({{10, 0x31}, {9, 0xff1b}}) << false << false;
    QTest::newRow("a Latin letter") << stateWith({{38, 0x41}}) << true << false;
    QTest::newRow("a Cyrillic letter") << stateWith({{38, 0x6c1}}) << true << false;
    QTest::newRow("a Unicode keysym letter") << stateWith({{38, 0x1000101}}) << true << false;
    QTest::newRow("Return") << stateWith({{36, 0xff0d}}) << false << true;
    QTest::newRow("keypad Enter and a") << stateWith({{104, 0xff8d}, {38, 0x61}}) << true << true;
}

void TestSessionKeymap::typingKeys()
{
    QFETCH(XKeyboardState, state);
    QFETCH(bool, letter);
    QFETCH(bool, enter);
    const TypingKeys keys = typingKeysOf(state);
    QCOMPARE(keys.letter, letter);
    QCOMPARE(keys.enter, enter);
}

void TestSessionKeymap::unavailableSessionsSayWhy_data()
{
    QTest::addColumn<bool>("wired");
    QTest::addColumn<XSessionProblem>("problem");
    QTest::addColumn<int>("id");
    QTest::newRow("no service") << false << XSessionProblem::None << int(sid::XSessionNoDisplay);
    QTest::newRow("Wayland") << true << XSessionProblem::Wayland << int(sid::XSessionWayland);
    QTest::newRow("no display") << true << XSessionProblem::NoDisplay << int(sid::XSessionNoDisplay);
    QTest::newRow("unreachable") << true << XSessionProblem::Unreachable << int(sid::XSessionUnreachable);
    QTest::newRow("available") << true << XSessionProblem::None << 0;
}

void TestSessionKeymap::unavailableSessionsSayWhy()
{
    QFETCH(bool, wired);
    QFETCH(XSessionProblem, problem);
    QFETCH(int, id);
    Session s;
    s.app.xServer.unavailable = problem;
    if (!wired)
        s.app.services.xServer = nullptr;
    QCOMPARE(s.session.unavailableId(), id);
    if (id == 0)
        return;
    // Nothing is asked of the server; the failure names the reason.
    QVERIFY(!s.session.apply(s.app.doc()));
    QCOMPARE(s.app.xServer.reads, 0);
    QVERIFY(s.app.xServer.written.empty());
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionApplyFailed});
    QVERIFY(!s.session.canRestore());
}

void TestSessionKeymap::applySavesTheKeymapOnceAndRestorePutsItBack()
{
    Session s;
    QVERIFY(s.opened);
    const XKeyboardState original = s.app.xServer.state;
    QVERIFY(!s.session.canRestore());
    QVERIFY(s.session.apply(s.app.doc()));
    QCOMPARE(s.app.xServer.written.size(), size_t(1));
    const XKeyboardState &applied = s.app.xServer.written[0];
    QCOMPARE(applied.keysym(38, 0), 0x61u); // the keyboard's a
    QVERIFY(applied.xkbKeys.empty());       // the server's old description is not sent with it
    QVERIFY(s.session.canRestore());
    QVERIFY(s.app.messages.shown.empty()); // every key of us.kbf has a keycode

    // Applied again after an edit: the keymap saved is still the session's own.
    const CKeyW *a = s.app.doc().keyOfScanCode(0x1E);
    s.app.doc().setKeyBinding(*a, CXsym("R 62@b 42@B 62@b 42@B"));
    QVERIFY(s.session.apply(s.app.doc()));
    QCOMPARE(s.app.xServer.written.back().keysym(38, 0), 0x62u);

    QVERIFY(s.session.restore());
    QVERIFY(s.app.xServer.written.back() == original);
    QVERIFY(!s.session.canRestore());
    QVERIFY(!s.session.restore()); // nothing left to restore
    QCOMPARE(s.app.xServer.written.size(), size_t(3));
}

// Keymaps made from a bundled keyboard, each judged by what a user could
// still type with it once applied.
enum class LockOut { Bundled, AllNoSymbol, LettersOnlyInColumn4, Column4WithModeSwitchKey, NoReturn, AllControl, AllLock };
Q_DECLARE_METATYPE(LockOut)

namespace {
void reshape(CMorvaDoc &doc, LockOut shape)
{
    for (const auto &key : doc.keys()) {
        CXsym b = key.m_binding;
        switch (shape) {
        case LockOut::Bundled:
            break;
        case LockOut::AllNoSymbol:
            b = CXsym();
            break;
        case LockOut::LettersOnlyInColumn4:
        case LockOut::Column4WithModeSwitchKey:
            if (key.m_scanCode == 0x1C) // Return stays
                break;
            if (shape == LockOut::Column4WithModeSwitchKey && key.m_scanCode == 0x138) {
                b = CXsym("5 ff7e@Mode_switch 0@NoSymbol ff7e@Mode_switch 0@NoSymbol");
                break;
            }
            b.m_valueText[3] = b.m_valueText[0];
            b.m_keysymName[3] = b.m_keysymName[0];
            for (size_t c = 0; c < 3; ++c) {
                b.m_valueText[c] = "0";
                b.m_keysymName[c] = "NoSymbol";
            }
            break;
        case LockOut::NoReturn:
            if (key.m_scanCode == 0x1C || key.m_scanCode == 0x11C)
                b = CXsym();
            break;
        case LockOut::AllControl:
            b.setModifier(ModControl, true);
            break;
        case LockOut::AllLock:
            b.setModifier(ModLock, true);
            break;
        }
        doc.setKeyBinding(key, b);
    }
}
} // namespace

void TestSessionKeymap::theLockOutCheckJudgesWhatCanBeTyped_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<LockOut>("shape");
    QTest::addColumn<QList<int>>("asked");
    const int letter = sid::XSessionNoLetter, enter = sid::XSessionNoReturn;
    QTest::newRow("us") << "us.kbf" << LockOut::Bundled << QList<int>{};
    QTest::newRow("de") << "de.kbf" << LockOut::Bundled << QList<int>{};
    QTest::newRow("fr") << "fr.kbf" << LockOut::Bundled << QList<int>{};
    QTest::newRow("every key NoSymbol") << "us.kbf" << LockOut::AllNoSymbol << QList<int>{letter, enter};
    QTest::newRow("letters only in column 4, no Mode_switch key")
        << "us.kbf" << LockOut::LettersOnlyInColumn4 << QList<int>{letter};
    QTest::newRow("letters only in column 4, with a Mode_switch key")
        << "us.kbf" << LockOut::Column4WithModeSwitchKey << QList<int>{};
    QTest::newRow("no Return") << "de.kbf" << LockOut::NoReturn << QList<int>{enter};
    QTest::newRow("every key in Control") << "us.kbf" << LockOut::AllControl << QList<int>{letter, enter};
    QTest::newRow("every key in Lock") << "fr.kbf" << LockOut::AllLock << QList<int>{letter, enter};
}

void TestSessionKeymap::theLockOutCheckJudgesWhatCanBeTyped()
{
    QFETCH(QString, keyboard);
    QFETCH(LockOut, shape);
    QFETCH(QList<int>, asked);
    Session s(keyboard.toLatin1().constData());
    QVERIFY(s.opened);
    reshape(s.app.doc(), shape);
    s.app.messages.shown.clear();
    // Every question is confirmed, so that each one the keymap calls for is asked.
    for (int id : {sid::XSessionNoLetter, sid::XSessionNoReturn})
        s.app.messages.answers[id] = MessageAnswer::Yes;
    QVERIFY(s.session.apply(s.app.doc()));
    const std::vector<int> ids = s.app.messages.ids();
    QCOMPARE(QList<int>(ids.begin(), ids.end()), asked);
    QCOMPARE(s.app.xServer.written.size(), size_t(1));
}

void TestSessionKeymap::aKeyboardWithoutLettersOrReturnAsksFirst_data()
{
    QTest::addColumn<bool>("keepReturn");
    QTest::addColumn<QList<int>>("yesTo");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<bool>("applied");
    const int letter = sid::XSessionNoLetter, enter = sid::XSessionNoReturn;
    QTest::newRow("no letter, declined") << true << QList<int>{} << QList<int>{letter} << false;
    QTest::newRow("no letter, confirmed") << true << QList<int>{letter} << QList<int>{letter} << true;
    QTest::newRow("neither, letter confirmed, Return declined")
        << false << QList<int>{letter} << QList<int>{letter, enter} << false;
    QTest::newRow("neither, both confirmed") << false << QList<int>{letter, enter} << QList<int>{letter, enter} << true;
}

void TestSessionKeymap::aKeyboardWithoutLettersOrReturnAsksFirst()
{
    QFETCH(bool, keepReturn);
    QFETCH(QList<int>, yesTo);
    QFETCH(QList<int>, asked);
    QFETCH(bool, applied);
    Session s;
    // Every key of the keyboard types nothing (Return may stay).
    for (const auto &key : s.app.doc().keys()) {
        if (!(keepReturn && key.m_scanCode == 0x1C))
            s.app.doc().setKeyBinding(key, CXsym());
    }
    for (int id : yesTo)
        s.app.messages.answers[id] = MessageAnswer::Yes;
    QCOMPARE(s.session.apply(s.app.doc()), applied);
    const std::vector<int> ids = s.app.messages.ids();
    QCOMPARE(QList<int>(ids.begin(), ids.end()), asked);
    QCOMPARE(s.app.xServer.written.size(), size_t(applied ? 1 : 0));
    QCOMPARE(s.session.canRestore(), applied);
}

void TestSessionKeymap::failuresAreReportedAndLoseNothing()
{
    Session s;
    const XKeyboardState original = s.app.xServer.state;
    s.app.xServer.readError = "no answer";
    QVERIFY(!s.session.apply(s.app.doc()));
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionApplyFailed});
    QCOMPARE(s.app.messages.shown.back().args, std::vector<std::string>{"no answer"});
    QVERIFY(!s.session.canRestore());

    // A refused write may have set part of the keymap: the one before stays saved.
    s.app.xServer.readError.clear();
    s.app.xServer.writeError = "a modifier key is held down";
    QVERIFY(!s.session.apply(s.app.doc()));
    QCOMPARE(s.app.messages.shown.back().args, std::vector<std::string>{"a modifier key is held down"});
    QVERIFY(s.session.canRestore());

    // A failed restore keeps it saved for another try.
    QVERIFY(!s.session.restore());
    QCOMPARE(s.app.messages.ids().back(), int(sid::XSessionRestoreFailed));
    QVERIFY(s.session.canRestore());
    s.app.xServer.writeError.clear();
    QVERIFY(s.session.restore());
    QVERIFY(s.app.xServer.state == original);
}

void TestSessionKeymap::exitOffersToRestore_data()
{
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<bool>("restored");
    QTest::newRow("Yes restores") << MessageAnswer::Yes << true << true;
    QTest::newRow("No keeps the keyboard") << MessageAnswer::No << true << false;
    QTest::newRow("Cancel stays") << MessageAnswer::Cancel << false << false;
}

void TestSessionKeymap::exitOffersToRestore()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, leaves);
    QFETCH(bool, restored);
    Session s;
    const XKeyboardState original = s.app.xServer.state;
    QVERIFY(s.session.leave()); // nothing applied: nothing asked
    QVERIFY(s.app.messages.shown.empty());
    QVERIFY(s.session.apply(s.app.doc()));
    s.app.messages.answers[sid::XSessionRestoreAtExit] = answer;
    QCOMPARE(s.session.leave(), leaves);
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionRestoreAtExit});
    QCOMPARE(s.app.messages.shown[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(s.app.xServer.state == original, restored);
    QCOMPARE(s.session.canRestore(), answer == MessageAnswer::Cancel);
}

void TestSessionKeymap::newKeyboardFromTheSession()
{
    Session s;
    // The session runs the bundled keyboard with A typing b.
    const CKeyW *a = s.app.doc().keyOfScanCode(0x1E);
    s.app.doc().setKeyBinding(*a, CXsym("R 62@b 42@B 62@b 42@B"));
    s.app.xServer.state = stateWithKeymap(s.app.xServer.state, xKeymapOf(s.app.doc()));
    std::vector<std::string> expected;
    for (const auto &key : s.app.doc().keys())
        expected.push_back(key.m_binding.bindingText());

    QVERIFY(s.session.newFromSession(s.app.doc(), "pc105"));
    QVERIFY(s.app.doc().GetPathName().empty());
    QCOMPARE(s.app.doc().layoutName(), std::string("pc105"));
    QVERIFY(s.app.doc().IsModified());
    QCOMPARE(s.app.doc().keys().size(), expected.size());
    size_t i = 0;
    for (const auto &key : s.app.doc().keys())
        QCOMPARE(key.m_binding.bindingText(), expected[i++]);
    QVERIFY(s.app.messages.shown.empty());
}

void TestSessionKeymap::newKeyboardWhenTheSessionCannotBeRead()
{
    Session s;
    s.app.xServer.readError = "no answer";
    const std::string path = s.app.doc().GetPathName();
    QVERIFY(!s.session.newFromSession(s.app.doc(), "pc105"));
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionReadFailed});
    QCOMPARE(s.app.doc().GetPathName(), path);
    QCOMPARE(s.app.doc().keys().size(), size_t(105));
    QVERIFY(!s.app.doc().IsModified());
}

using Row = QList<uint32_t>;

void TestSessionKeymap::levelsTheColumnsCannotCarryAreListed_data()
{
    // The rows of Q (keycode 24) and F1 (keycode 67), eight columns each:
    // group 1 levels 1 and 2, group 2 levels 1 and 2, group 1 levels 3 to 6.
    QTest::addColumn<Row>("q");
    QTest::addColumn<Row>("f1");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("keyWords"); // the bundle's words for key names
    const Row f1 = {0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0x1008fe01, 0};
    QTest::newRow("AltGr levels of one group: carried") << Row{0x71, 0x51, 0x71, 0x51, 0x40, 0x7d9} << f1 << ""
                                                         << "";
    QTest::newRow("levels 5 and 6") << Row{0x71, 0x51, 0x71, 0x51, 0x40, 0x7d9, 0x20ac, 0xa2} << f1
                                    << "Q: EuroSign, cent" << "";
    QTest::newRow("AltGr levels beside a second group")
        << Row{0x71, 0x51, 0x6ca, 0x6ea, 0x40, 0x7d9} << f1 << "Q: at, Greek_OMEGA" << "";
    QTest::newRow("a level repeating a column: nothing lost") << Row{0x71, 0x51, 0x71, 0x51, 0x71, 0x51} << Row{}
                                                              << "" << "";
    // The key is named in the interface's words; a name that only begins
    // like a listed one is not taken for it.
    QTest::newRow("the key in the interface's words")
        << Row{0x71, 0x51, 0x71, 0x51, 0x40, 0x7d9, 0x20ac, 0xa2} << f1 << "Taste Q: EuroSign, cent"
        << "Qu=Wrong|Q=Taste Q|Right Alt=Alt rechts";
}

void TestSessionKeymap::levelsTheColumnsCannotCarryAreListed()
{
    QFETCH(Row, q);
    QFETCH(Row, f1);
    QFETCH(QString, listed);
    QFETCH(QString, keyWords);
    Session s;
    if (!keyWords.isEmpty())
        s.app.strings.set(sid::KeyNameWords, keyWords.toStdString());
    XKeyboardState &state = s.app.xServer.state;
    state.keysymsPerKeycode = 8;
    state.keysyms.assign(248 * 8, 0);
    for (const auto &[keycode, row] : {std::pair{24, q}, std::pair{67, f1}})
        for (int c = 0; c < row.size(); ++c)
            state.keysyms[size_t(keycode - 8) * 8 + size_t(c)] = row[c];
    QVERIFY(s.session.newFromSession(s.app.doc(), "pc105"));
    std::vector<std::string> args;
    for (const auto &shown : s.app.messages.shown)
        if (shown.stringId == sid::XSessionLevelsNotCarried)
            args = shown.args;
    // Listed as a warning, and the keyboard is made all the same.
    QCOMPARE(args, listed.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{listed.toStdString()});
    QCOMPARE(s.app.doc().keyOfScanCode(0x10)->m_binding.m_keysymName[0], std::string("q"));
}

QTEST_GUILESS_MAIN(TestSessionKeymap)
#include "tst_session_keymap.moc"
