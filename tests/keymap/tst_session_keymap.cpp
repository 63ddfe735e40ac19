// The editor's use of the X session's keymap, against a scripted server:
// the keymap applied over is saved once and put back exactly; a keyboard
// that types no letter or gives no Return is applied only when the user
// says so; failures are reported and lose nothing; exit offers to restore;
// a new keyboard is bound from the session.
#include "bundled_keyboard.h"
#include "keymap/session_keymap.h"
#include "keymap/x_apply.h"
#include "keymap/x_keymap.h"
#include "keymap/saved_session_keymap.h"
#include "platform/file_transaction.h"
#include "platform/string_ids.h"
#include "platform/x_scan_codes.h"
#include "support/test_services.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace morva;

namespace {

// The bundled keyboard and layout in a test application whose X server is
// a scripted one, holding a keymap unlike the keyboard's (Return only).
struct Session : test::BundledKeyboard {
    // The base class opens the keyboard; the body then connects the scripted server and fills its
    // state. Keycodes 8 to 255 make 248 rows of two columns, so a keysym sits at (keycode - 8) * 2
    // + column: Return on keycode 36 is at index 56.
    explicit Session(const char *keyboard = "us.kbf") : BundledKeyboard(keyboard)
    {
        app.services.xServer = &app.xServer;
        XKeyboardState &s = app.xServer.state;
        s.keysymsPerKeycode = 2;
        s.keysyms.assign(248 * 2, 0);
        s.keysyms[(36 - 8) * 2] = 0xff0d;
        s.modifiers[2] = {37};
        s.autoRepeat.set();
        // Not empty, so the tests can see that applying drops the XKB description and that
        // restoring brings it back.
        s.xkbKeys = {7, 7, 7};
    }
    // Built after the base class, so app.services exists, but before the constructor body sets
    // xServer. The tests therefore rely on the server pointer being looked up when it is used, not
    // when this member is built.
    SessionKeymap session{app.services};
};

// A keymap of physical keys, each typing one of characters on its plain
// level (or on its Shift level with onShift), with Space, Return, a Shift
// and a Control key as asked.
struct Typing {
    std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    bool onShift = false;
    std::vector<uint32_t> more = {0x20, 0xff0d}; // keysyms of keys of their own
    bool shiftKey = true, controlKey = true;
};

XKeyboardState stateWith(const Typing &typing)
{
    XKeyboardState s;
    s.keysymsPerKeycode = 2;
    s.keysyms.assign(248 * 2, 0);
    if (typing.shiftKey) {
        s.keysyms[(50 - 8) * 2] = 0xffe1; // Shift_L, on Shift
        s.modifiers[0] = {50};
    }
    if (typing.controlKey) {
        s.keysyms[(37 - 8) * 2] = 0xffe3; // Control_L, on Control
        s.modifiers[2] = {37};
    }
    std::vector<uint32_t> keysyms(typing.characters.begin(), typing.characters.end());
    keysyms.insert(keysyms.end(), typing.more.begin(), typing.more.end());
    // Keys of a PC keyboard, none of them a modifier's.
    uint32_t keycode = 9;
    for (uint32_t keysym : keysyms) {
        while (keycode == 37 || keycode == 50 || scanCodeFromXKeycode(keycode) == 0)
            ++keycode;
        s.keysyms[(keycode++ - 8) * 2 + (typing.onShift ? 1 : 0)] = keysym;
    }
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
    void theKeymapBeforeOutlivesTheEditor();
    void aKeptKeymapReadsBackWholeOrNotAtAll();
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
    QTest::addColumn<QString>("missing"); // as the question lists it
    const QString all = "a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, "
                        "0, 1, 2, 3, 4, 5, 6, 7, 8, 9";
    QTest::newRow("everything") << stateWith({}) << "";
    QTest::newRow("nothing but the modifier keys") << stateWith({"", false, {}}) << all + ", Space, Enter";
    QTest::newRow("one letter") << stateWith({"a", false, {0x20, 0xff0d}})
                                << QString(all).remove(0, 3) /* all but a */;
    QTest::newRow("on the Shift level") << stateWith({.onShift = true}) << "";
    QTest::newRow("on the Shift level, without a Shift key")
        << stateWith({.onShift = true, .shiftKey = false}) << all + ", Space, Enter, Shift";
    QTest::newRow("no Control key") << stateWith({.controlKey = false}) << "Ctrl";
    QTest::newRow("upper case is not the letter")
        << stateWith({"Abcdefghijklmnopqrstuvwxyz0123456789"}) << "a";
    QTest::newRow("keypad digits, Space and Enter count")
        << stateWith({"abcdefghijklmnopqrstuvwxyz",
                      false,
                      {0xffb0, 0xffb1, 0xffb2, 0xffb3, 0xffb4, 0xffb5, 0xffb6, 0xffb7, 0xffb8, 0xffb9, 0xff80, 0xff8d}})
        << "";
    QTest::newRow("no Space, no Return") << stateWith({.more = {}}) << "Space, Enter";
}

void TestSessionKeymap::typingKeys()
{
    QFETCH(XKeyboardState, state);
    QFETCH(QString, missing);
    const TypingKeys keys = typingKeysOf(state);
    QCOMPARE(QString::fromStdString(missingTypingText(keys, [](const std::string &key) { return key; })), missing);
    QCOMPARE(keys.complete(), missing.isEmpty());
}

void TestSessionKeymap::unavailableSessionsSayWhy_data()
{
    QTest::addColumn<bool>("wired");
    QTest::addColumn<XSessionProblem>("problem");
    QTest::addColumn<int>("id");
    // Having no server service at all is reported with the same string as having no display.
    QTest::newRow("no service") << false << XSessionProblem::None << int(sid::XSessionNoDisplay);
    QTest::newRow("Wayland") << true << XSessionProblem::Wayland << int(sid::XSessionWayland);
    QTest::newRow("no display") << true << XSessionProblem::NoDisplay << int(sid::XSessionNoDisplay);
    QTest::newRow("unreachable") << true << XSessionProblem::Unreachable << int(sid::XSessionUnreachable);
    // Id 0 means the session is available; the test stops after checking it, since the rest covers
    // refusals only.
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

    // Applied again after an edit (no key types a now, which is confirmed):
    // the keymap saved is still the session's own.
    const CKeyW *a = s.app.doc().keyOfScanCode(0x1E);
    s.app.doc().setKeyBinding(*a, CXsym("R 62@b 42@B 62@b 42@B"));
    s.app.messages.answers[sid::XSessionCannotType] = MessageAnswer::Yes;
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
enum class LockOut { Bundled, AllNoSymbol, LettersOnlyInColumn4, Column4WithModeSwitchKey, NoReturn, AllControl, AllLock,
                     OneLetter, NoSpace, NoShift, NoControl };
// Lets the enum be stored in a QVariant, which is how a test data column carries it.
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
        case LockOut::OneLetter: // every letter but a removed
            if (b.m_keysymName[0].size() == 1 && b.m_keysymName[0] >= "b" && b.m_keysymName[0] <= "z")
                b = CXsym();
            break;
        case LockOut::NoSpace:
            if (key.m_scanCode == 0x39)
                b = CXsym();
            break;
        case LockOut::NoShift:
            b.setModifier(ModShift, false);
            break;
        case LockOut::NoControl:
            b.setModifier(ModControl, false);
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
    QTest::addColumn<QString>("missing"); // what the question lists; empty: nothing asked
    const QString letters = "a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z";
    const QString all = letters + ", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, Space";
    QTest::newRow("us") << "us.kbf" << LockOut::Bundled << "";
    QTest::newRow("de") << "de.kbf" << LockOut::Bundled << "";
    QTest::newRow("fr") << "fr.kbf" << LockOut::Bundled << "";
    QTest::newRow("every key NoSymbol") << "us.kbf" << LockOut::AllNoSymbol << all + ", Enter, Shift, Ctrl";
    QTest::newRow("letters only in column 4, no Mode_switch key")
        << "us.kbf" << LockOut::LettersOnlyInColumn4 << all;
    QTest::newRow("letters only in column 4, with a Mode_switch key")
        << "us.kbf" << LockOut::Column4WithModeSwitchKey << "";
    QTest::newRow("no Return") << "de.kbf" << LockOut::NoReturn << "Enter";
    QTest::newRow("every key in Control") << "us.kbf" << LockOut::AllControl << all + ", Enter";
    QTest::newRow("every key in Lock") << "fr.kbf" << LockOut::AllLock << all + ", Enter";
    QTest::newRow("one letter") << "us.kbf" << LockOut::OneLetter << QString(letters).remove(0, 3);
    QTest::newRow("no Space") << "de.kbf" << LockOut::NoSpace << "Space";
    QTest::newRow("no Shift") << "us.kbf" << LockOut::NoShift << "Shift";
    QTest::newRow("no Control") << "fr.kbf" << LockOut::NoControl << "Ctrl";
}

void TestSessionKeymap::theLockOutCheckJudgesWhatCanBeTyped()
{
    QFETCH(QString, keyboard);
    QFETCH(LockOut, shape);
    QFETCH(QString, missing);
    Session s(keyboard.toLatin1().constData());
    QVERIFY(s.opened);
    reshape(s.app.doc(), shape);
    s.app.messages.shown.clear();
    s.app.messages.answers[sid::XSessionCannotType] = MessageAnswer::Yes;
    QVERIFY(s.session.apply(s.app.doc()));
    QCOMPARE(s.app.messages.ids(), missing.isEmpty() ? std::vector<int>{} : std::vector<int>{sid::XSessionCannotType});
    if (!missing.isEmpty())
        QCOMPARE(QString::fromStdString(s.app.messages.shown[0].args.at(0)), missing);
    QCOMPARE(s.app.xServer.written.size(), size_t(1));
}

void TestSessionKeymap::aKeyboardWithoutLettersOrReturnAsksFirst_data()
{
    QTest::addColumn<bool>("keepReturn");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("no letter, declined") << true << false;
    QTest::newRow("no letter, confirmed") << true << true;
    QTest::newRow("neither, declined") << false << false;
    QTest::newRow("neither, confirmed") << false << true;
}

void TestSessionKeymap::aKeyboardWithoutLettersOrReturnAsksFirst()
{
    QFETCH(bool, keepReturn);
    QFETCH(bool, confirmed);
    Session s;
    // Every key of the keyboard types nothing (Return may stay).
    for (const auto &key : s.app.doc().keys()) {
        if (!(keepReturn && key.m_scanCode == 0x1C))
            s.app.doc().setKeyBinding(key, CXsym());
    }
    if (confirmed)
        s.app.messages.answers[sid::XSessionCannotType] = MessageAnswer::Yes;
    QCOMPARE(s.session.apply(s.app.doc()), confirmed);
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionCannotType}); // one question
    QCOMPARE(QString::fromStdString(s.app.messages.shown[0].args.at(0)).contains("Space, Enter, Shift"), !keepReturn);
    QCOMPARE(s.app.xServer.written.size(), size_t(confirmed ? 1 : 0));
    QCOMPARE(s.session.canRestore(), confirmed);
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

    // A write the server refused, the session as it was: nothing to restore.
    s.app.xServer.readError.clear();
    s.app.xServer.writeError = "a modifier key is held down";
    QVERIFY(!s.session.apply(s.app.doc()));
    QCOMPARE(s.app.messages.shown.back().args, std::vector<std::string>{"a modifier key is held down"});
    QVERIFY(s.app.xServer.state == original);
    QVERIFY(!s.session.canRestore());

    // One the server could not put back: the keymap before stays saved.
    s.app.xServer.leftHalfWritten = true;
    QVERIFY(!s.session.apply(s.app.doc()));
    QVERIFY(!(s.app.xServer.state == original));
    QVERIFY(s.session.canRestore());
    s.app.xServer.leftHalfWritten = false;

    // A failed restore keeps it saved for another try.
    QVERIFY(!s.session.restore());
    QCOMPARE(s.app.messages.ids().back(), int(sid::XSessionRestoreFailed));
    QVERIFY(s.session.canRestore());
    s.app.xServer.writeError.clear();
    QVERIFY(s.session.restore());
    QVERIFY(s.app.xServer.state == original);
}

void TestSessionKeymap::theKeymapBeforeOutlivesTheEditor()
{
    QTemporaryDir runtime;
    const QByteArray wasRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    Session s;
    s.app.xServer.display = ":77.0";
    const XKeyboardState original = s.app.xServer.state;
    SavedSessionKeymap kept(s.app.xServer);
    QCOMPARE(QString::fromStdString(kept.path()), runtime.filePath("morva-session-keymap-_77"));
    {
        // An editor applies a keyboard and ends without restoring (killed).
        SessionKeymap first(s.app.services);
        QVERIFY(first.apply(s.app.doc()));
        QVERIFY(kept.exists());
        const CKeyW *a = s.app.doc().keyOfScanCode(0x1E);
        s.app.doc().setKeyBinding(*a, CXsym("R 61@a 41@A 62@b 42@B"));
        QVERIFY(first.apply(s.app.doc()));
    }
    const XKeyboardState applied = s.app.xServer.state;
    // A new editor can restore the keymap from before the first apply, and
    // applying again keeps that one, not the keymap it now finds.
    SessionKeymap second(s.app.services);
    QVERIFY(second.canRestore());
    QVERIFY(second.leave()); // it applied nothing: nothing asked
    QVERIFY(s.app.messages.shown.empty());
    QVERIFY(second.apply(s.app.doc()));
    QVERIFY(kept.read() == original);
    QVERIFY(!(applied == original));
    QVERIFY(second.restore());
    QVERIFY(s.app.xServer.state == original);
    QVERIFY(!kept.exists());
    QVERIFY(!SessionKeymap(s.app.services).canRestore());

    // A refused apply that left the session as it was keeps nothing.
    s.app.xServer.writeError = "refused";
    QVERIFY(!SessionKeymap(s.app.services).apply(s.app.doc()));
    QVERIFY(!kept.exists());
    // Nor is a file that holds no keymap taken for one.
    QVERIFY(writeFileAtomically(kept.path(), "morva session keymap 1\nkeycodes 8 255 2\nkeysyms 1 2 3\n"));
    QVERIFY(!SessionKeymap(s.app.services).canRestore());
    qputenv("XDG_RUNTIME_DIR", wasRuntime);
}

void TestSessionKeymap::aKeptKeymapReadsBackWholeOrNotAtAll()
{
    Session s;
    XKeyboardState state = s.app.xServer.state;
    state.modifiers[0] = {50, 62};
    state.autoRepeat.reset(66);
    const std::string text = keyboardStateText(state);
    XKeyboardState read;
    QVERIFY(parseKeyboardState(text, read));
    QVERIFY(read == state);
    // Cut anywhere, or a line changed, it is no keymap to put back.
    for (size_t cut = 0; cut + 1 < text.size(); cut += 7)
        QVERIFY2(!parseKeyboardState(text.substr(0, cut), read), qPrintable(QString::number(cut)));
    for (const auto &[from, to] : {std::pair{"modifier 0 50 62", "modifier 0 50 999"}, std::pair{"keycodes 8", "keycodes 7"},
                                   std::pair{"\nxkb 070707", "\nxkb 07070"}, std::pair{"\nrepeat ", "\nrepeat zz"}}) {
        std::string changed = text;
        QVERIFY(changed.find(from) != std::string::npos);
        changed.replace(changed.find(from), std::strlen(from), to);
        QVERIFY2(!parseKeyboardState(changed, read), from);
    }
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
    // With no keymap saved, leave() lets the editor close without a question.
    QVERIFY(s.session.leave()); // nothing applied: nothing asked
    QVERIFY(s.app.messages.shown.empty());
    QVERIFY(s.session.apply(s.app.doc()));
    s.app.messages.answers[sid::XSessionRestoreAtExit] = answer;
    QCOMPARE(s.session.leave(), leaves);
    QCOMPARE(s.app.messages.ids(), std::vector<int>{sid::XSessionRestoreAtExit});
    QCOMPARE(s.app.messages.shown[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(s.app.xServer.state == original, restored);
    // Yes and No both give up the saved keymap, Yes by writing it back and No by leaving the
    // applied keyboard in place. Cancel keeps it, so the next exit can ask again.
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
    QCOMPARE(s.app.doc().layoutName(), std::string("pc105.kbt"));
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
    // The read fails before the document is touched: its path, its 105 keys and its unmodified
    // mark all stay.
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
    // A key is named as its cap shows it, by the character it types (the
    // capital, as keycaps print letters); one that types none in the
    // interface's words, where a name that only begins like a listed one is
    // not taken for it.
    QTest::newRow("the key by its cap") << Row{0x71, 0x51, 0x71, 0x51, 0x40, 0x7d9, 0x20ac, 0xa2} << f1
                                        << "Q: EuroSign, cent" << "Q=Taste Q";
    QTest::newRow("the key in the interface's words")
        << Row{0x71, 0x51, 0x71, 0x51, 0x40, 0x7d9} << Row{0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0xffbe, 0x1008fe01, 0xa2}
        << "Funktionstaste 1: cent" << "F=Wrong|F1=Funktionstaste 1|Right Alt=Alt rechts";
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
    // Replaces the fixture's two columns with eight and clears every key, Return included. Q then
    // fills indexes (24 - 8) * 8 = 128 onwards, and a row shorter than eight leaves its last
    // columns NoSymbol.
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
    // Scan code 0x10 plus 8 is keycode 24, the Q row set above; its first column is carried
    // whether or not a warning was shown.
    QCOMPARE(s.app.doc().keyOfScanCode(0x10)->m_binding.m_keysymName[0], std::string("q"));
}

// Runs with a QCoreApplication, so the tests need neither a display nor a real X server.
QTEST_GUILESS_MAIN(TestSessionKeymap)
#include "tst_session_keymap.moc"
