// The keyboard's compose sequences for the desktop: the XCompose file read
// by libxkbcommon's compose table, each sequence typed as key presses on
// the keyboard's own XKB keymap, and a user's compose file kept around
// Morva's part.
#include "support/xkb_owned.h"
#include "bundled_keyboard.h"
#include "keymap/compose_export.h"
#include "keymap/x_keymap.h"
#include "keymap/xkb_export.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace morva;

namespace {

// Right Alt (0x138) is the compose key, typing Multi_key; the apostrophe
// key (0x28) types dead_acute, with Shift dead_diaeresis; A and E type
// letters; left Shift (0x2A) is Shift.
const char *kKeyboard = "[main]\nKeyboardLayout=c.kbt\nname=C\ndesc=\nmaxcolumns=4\nlocalnumlock=0\n"
                        "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n"
                        "[keys]\n"
                        "138=R ff20@Multi_key 0@NoSymbol ff20@Multi_key 0@NoSymbol\n"
                        "28=R fe51@dead_acute fe57@dead_diaeresis fe51@dead_acute fe57@dead_diaeresis\n"
                        "1E=R 61@a 41@A 61@a 41@A\n"
                        "12=R 65@e 45@E 0@NoSymbol 0@NoSymbol\n"
                        "1F=R 6c1@Cyrillic_a 6e1@Cyrillic_A 0@NoSymbol 0@NoSymbol\n"
                        "2A=S ffe1@Shift_L 0@NoSymbol ffe1@Shift_L 0@NoSymbol\n"
                        "[compose]\n"
                        "N138.1E=N e1@aacute c1@Aacute 0@NoSymbol 0@NoSymbol\n"
                        "N28.12=N 1001e17@U1E17 1001e16@U1E16 0@NoSymbol 0@NoSymbol\n"
                        "S28.1E=N e4@adiaeresis c4@Adiaeresis 0@NoSymbol 0@NoSymbol\n"
                        "S138.12=N eb@ediaeresis 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
                        "C1E.12=N e6@ae 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
                        "N1E.12=N 0@NoSymbol 0@NoSymbol 20ac@EuroSign 0@NoSymbol\n"
                        "N138.1F=N 6d1@Cyrillic_ya 6f1@Cyrillic_YA 0@NoSymbol 0@NoSymbol\n"
                        "S12.1F=N 13bd@oe 13bc@OE 0@NoSymbol 0@NoSymbol\n";

using test::XkbDeleter;

struct ExportedKeyboard {
    explicit ExportedKeyboard(const std::string &keyboard = kKeyboard)
    {
        app.write("c.kbt", test::layoutBytes({{1, 1, 5, 5, "RAlt", 0}, {6, 1, 10, 5, "'", 1}, {11, 1, 15, 5, "A", 2},
                                              {16, 1, 20, 5, "E", 3}, {21, 1, 25, 5, "Shift", 4},
                                              {26, 1, 30, 5, "S", 5}},
                                             {{0, 0x138}, {1, 0x28}, {2, 0x1E}, {3, 0x12}, {4, 0x2A}, {5, 0x1F}}));
        app.write("c.kbf", keyboard);
        opened = app.open("c.kbf");
    }
    test::TestApp app;
    bool opened = false;
};

// The compose table libxkbcommon reads from the text as a desktop of the
// en_US.UTF-8 locale does (include "%L" is its compose file), and what the
// keysyms fed to it compose: "" while still composing or for nothing.
using ComposeTable = std::unique_ptr<xkb_compose_table, XkbDeleter>;
ComposeTable desktopTable(xkb_context *context, const std::string &text)
{
    return ComposeTable(xkb_compose_table_new_from_buffer(context, text.data(), text.size(), "en_US.UTF-8",
                                                          XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS));
}

struct Composed {
    xkb_compose_status status;
    QString text;
};
Composed compose(xkb_compose_table *table, std::initializer_list<const char *> keysyms)
{
    std::unique_ptr<xkb_compose_state, XkbDeleter> state(xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS));
    for (const char *name : keysyms)
        xkb_compose_state_feed(state.get(), xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS));
    char utf8[16] = {};
    xkb_compose_state_get_utf8(state.get(), utf8, sizeof utf8);
    return {xkb_compose_state_get_status(state.get()), QString::fromUtf8(utf8)};
}

} // namespace

class TestComposeExport : public QObject {
    Q_OBJECT
private slots:
    void eachSequenceTypedAsKeyPressesGivesItsCharacter_data();
    void eachSequenceTypedAsKeyPressesGivesItsCharacter();
    void whatXComposeCannotSayIsListed();
    void aUsersComposeFileKeepsItsOwnLines();
    void theEditorNeverReplacesAnExistingFile();
    void controlCharacterResultsAreWrittenAsTheParserReadsThem_data();
    void controlCharacterResultsAreWrittenAsTheParserReadsThem();
    void aFileNameAddsNoSequence();
    void aCrlfFileGetsOnePart();
    void theLocalesSequencesAreCopiedWithoutThoseOursReplace();
    void theEditorOffersTheCopyFirst();
};

void TestComposeExport::eachSequenceTypedAsKeyPressesGivesItsCharacter_data()
{
    // Key presses: scan codes, Shift (0x2A) held around the next one when
    // written as "+0x2A".
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("character");
    QTest::newRow("compose key, Cyrillic a") << QList<int>{0x138, 0x1F} << "я";
    QTest::newRow("compose key, Shift+Cyrillic A") << QList<int>{0x138, -0x1F} << "Я";
    QTest::newRow("dead acute, e") << QList<int>{0x28, 0x12} << QString::fromUtf8("\u1e17");
    QTest::newRow("dead acute, Shift+E") << QList<int>{0x28, -0x12} << QString::fromUtf8("\u1e16");
    QTest::newRow("Shift+dead key, a") << QList<int>{-0x28, 0x1E} << "ä";
    QTest::newRow("Shift+dead key, Shift+A") << QList<int>{-0x28, -0x1E} << "Ä";
    // Shift+E first, a key that is no dead key: begun with the compose key,
    // so that E alone types E.
    QTest::newRow("compose key, Shift+E, Cyrillic a") << QList<int>{0x138, -0x12, 0x1F} << "œ";
}

void TestComposeExport::eachSequenceTypedAsKeyPressesGivesItsCharacter()
{
    QFETCH(QList<int>, presses);
    QFETCH(QString, character);
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const std::string text = xcomposeFile(xcomposeSequences(k.app.doc(), "en_US.UTF-8"), "c.kbf");
    QVERIFY(text.find("include \"%L\"\n") < text.find("<Multi_key>"));

    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const std::string keymapText = xkbKeymap(xKeymapOf(k.app.doc()), "c.kbf");
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(xkb_keymap_new_from_string(
        context.get(), keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    QVERIFY(keymap);
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("XCompose").toLocal8Bit();
    FILE *file = std::fopen(path.constData(), "w+");
    QVERIFY(file);
    std::fputs(text.c_str(), file);
    std::rewind(file);
    std::unique_ptr<xkb_compose_table, XkbDeleter> table(xkb_compose_table_new_from_file(
        context.get(), file, "en_US.UTF-8", XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS));
    std::fclose(file);
    QVERIFY(table);
    std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap.get()));
    std::unique_ptr<xkb_compose_state, XkbDeleter> compose(
        xkb_compose_state_new(table.get(), XKB_COMPOSE_STATE_NO_FLAGS));

    const xkb_keycode_t shift = 50; // the X keycode of scan code 0x2A
    auto keycode = [](int scan) { return static_cast<xkb_keycode_t>(scan == 0x138 ? 108 : scan == 0x28 ? 48 : scan == 0x1E ? 38 : scan == 0x1F ? 39 : 26); };
    for (int press : presses) {
        const bool shifted = press < 0;
        if (shifted)
            xkb_state_update_key(state.get(), shift, XKB_KEY_DOWN);
        const xkb_keycode_t code = keycode(std::abs(press));
        xkb_compose_state_feed(compose.get(), xkb_state_key_get_one_sym(state.get(), code));
        xkb_state_update_key(state.get(), code, XKB_KEY_DOWN);
        xkb_state_update_key(state.get(), code, XKB_KEY_UP);
        if (shifted)
            xkb_state_update_key(state.get(), shift, XKB_KEY_UP);
    }
    QCOMPARE(xkb_compose_state_get_status(compose.get()), XKB_COMPOSE_COMPOSED);
    char utf8[16];
    xkb_compose_state_get_utf8(compose.get(), utf8, sizeof utf8);
    QCOMPARE(QString::fromUtf8(utf8), character);
}

void TestComposeExport::whatXComposeCannotSayIsListed()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const ComposeExport out = xcomposeSequences(k.app.doc(), "en_US.UTF-8");
    // The compose key and a, whose keys begin the locale's longer
    // sequences (Multi_key a e is æ); the compose key held with Shift; a
    // Control sequence; a column the second key has no keysym for: each
    // named, none dropped silently.
    const std::vector<std::string> starts{"N138.1E column 1: the locale's", "N138.1E column 2: the locale's",
                                          "S138.12: ", "C1E.12: ", "N1E.12 column 3: "};
    QCOMPARE(out.notExpressed.size(), starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        QVERIFY2(out.notExpressed[i].rfind(starts[i], 0) == 0, out.notExpressed[i].c_str());
    // Without the locale's sequences to meet, the compose key and a are written.
    QVERIFY(xcomposeSequences(k.app.doc()).lines.find("<Multi_key> <a> : \"á\" aacute") != std::string::npos);
    const std::string text = xcomposeFile(out, "c.kbf");
    for (const std::string &line : out.notExpressed)
        QVERIFY(text.find("# Not expressible in XCompose, left out: " + line + "\n") != std::string::npos);
    // Shift+E then Cyrillic a begins with a key that is no dead key: written
    // with the compose key first, and said, so that E alone still types E.
    const std::string added = "S12.1F: <Multi_key> <E> and the second key; as <E> alone, that key would type "
                              "nothing until the next";
    QCOMPARE(out.composeKeyAdded, std::vector<std::string>{added});
    QVERIFY(text.find("# Written to begin with the compose key: " + added + "\n") != std::string::npos);
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const ComposeTable table = desktopTable(context.get(), text);
    QVERIFY(table);
    QCOMPARE(compose(table.get(), {"E"}).status, XKB_COMPOSE_NOTHING);
    QCOMPARE(compose(table.get(), {"Multi_key", "E", "Cyrillic_a"}).text, QString("œ"));
    // Two sequences of the keyboard where one begins the other: the later
    // is listed, as the input method would only ever take the longer.
    ExportedKeyboard clash(std::string(kKeyboard) + "N138.12=N 0@NoSymbol 100018f@U018F 0@NoSymbol 0@NoSymbol\n");
    QVERIFY(clash.opened);
    const ComposeExport both = xcomposeSequences(clash.app.doc());
    QVERIFY(std::any_of(both.notExpressed.begin(), both.notExpressed.end(), [](const std::string &line) {
        return line == "N138.12 column 2: its keys and those of S12.1F begin alike";
    }));
}

void TestComposeExport::aUsersComposeFileKeepsItsOwnLines()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const ComposeExport out = xcomposeSequences(k.app.doc());
    const std::string mine = "include \"%L\"\n<Multi_key> <x> <x> : \"×\" multiply\n";
    const std::string once = mergeIntoXcompose(mine, out, "c.kbf");
    QVERIFY(once.rfind(mine, 0) == 0); // the user's lines first, unchanged
    QVERIFY(once.find(kComposeBeginMark) != std::string::npos);
    QCOMPARE(once.find("include \"%L\"", 1), std::string::npos); // their include, not a second one
    // A later export replaces only the marked part; lines after it stay too.
    const std::string withMore = once + "<Multi_key> <o> <o> : \"°\" degree\n";
    ComposeExport changed = out;
    changed.lines = "<Multi_key> <e> : \"é\" eacute\n";
    const std::string twice = mergeIntoXcompose(withMore, changed, "c.kbf");
    QVERIFY(twice.rfind(mine, 0) == 0);
    QVERIFY(twice.find("<Multi_key> <e> : \"é\" eacute\n") != std::string::npos);
    QCOMPARE(twice.find("<Multi_key> <a>"), std::string::npos); // the former part is gone
    QCOMPARE(twice.find(kComposeBeginMark), twice.rfind(kComposeBeginMark)); // once
    const std::string tail = "<Multi_key> <o> <o> : \"°\" degree\n";
    QCOMPARE(twice.substr(twice.size() - tail.size()), tail);
    // A begin mark whose end mark is gone starts the part all the same,
    // which is said; nothing after it that Morva does not write is lost.
    const std::string stray = std::string(kComposeBeginMark) + "\n<Multi_key> <q> : \"Q\" Q\n";
    bool endMarkMissing = false;
    const std::string merged = mergeIntoXcompose(stray, out, "c.kbf", &endMarkMissing);
    QVERIFY(endMarkMissing);
    QCOMPARE(merged, xcomposeFile(out, "c.kbf") + "<Multi_key> <q> : \"Q\" Q\n");
}

void TestComposeExport::theEditorNeverReplacesAnExistingFile()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const std::string home = k.app.dir();
    // A new file: written whole, the locale's sequences included first
    // (the copy of them declined).
    k.app.prompt.answer = k.app.path("new.XCompose");
    k.app.messages.answers[sid::ComposeExportCopyLocale] = MessageAnswer::No;
    QVERIFY(exportComposeFile(k.app.doc(), k.app.services, home));
    QVERIFY(k.app.read("new.XCompose").find("include \"%L\"\n") != std::string::npos);
    // The user's file: asked first; No leaves it as it was.
    const std::string mine = "<Multi_key> <x> <x> : \"×\" multiply\n";
    k.app.write(".XCompose", mine);
    k.app.prompt.answer = k.app.path(".XCompose");
    k.app.messages.answers[sid::ComposeExportMerge] = MessageAnswer::No;
    QVERIFY(!exportComposeFile(k.app.doc(), k.app.services, home));
    QCOMPARE(k.app.read(".XCompose"), mine);
    // Yes adds the marked part after the user's lines.
    k.app.messages.answers[sid::ComposeExportMerge] = MessageAnswer::Yes;
    QVERIFY(exportComposeFile(k.app.doc(), k.app.services, home));
    const std::string merged = k.app.read(".XCompose");
    QVERIFY(merged.rfind(mine, 0) == 0);
    QVERIFY(merged.find(kComposeBeginMark) != std::string::npos);
    // What was left out is said, then where the sequences went.
    const std::vector<int> ids = k.app.messages.ids();
    QVERIFY(std::find(ids.begin(), ids.end(), int(sid::ComposeExportLeftOut)) != ids.end());
    QCOMPARE(ids.back(), int(sid::ComposeExportWritten));
    // With the end mark deleted, the part is replaced all the same, and that is said.
    k.app.write(".XCompose", merged.substr(0, merged.find(kComposeEndMark)));
    k.app.messages.shown.clear();
    QVERIFY(exportComposeFile(k.app.doc(), k.app.services, home));
    QCOMPARE(k.app.read(".XCompose"), merged);
    const std::vector<int> said = k.app.messages.ids();
    QVERIFY(std::find(said.begin(), said.end(), int(sid::ComposeEndMarkMissing)) != said.end());
}

namespace {
// The compose table libxkbcommon reads from the text, without the
// locale's sequences (whose longer ones would hide ours); null where it
// refuses a line.
std::unique_ptr<xkb_compose_table, XkbDeleter> composeTable(std::string text)
{
    for (size_t include; (include = text.find("include \"%L\"")) != std::string::npos;)
        text.erase(include, text.find('\n', include) - include);
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    return std::unique_ptr<xkb_compose_table, XkbDeleter>(xkb_compose_table_new_from_buffer(
        context.get(), text.data(), text.size(), "C", XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS));
}

// What the keysyms compose to in the table; empty when they compose nothing.
QByteArray composed(xkb_compose_table *table, const std::vector<uint32_t> &keysyms)
{
    std::unique_ptr<xkb_compose_state, XkbDeleter> state(xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS));
    for (uint32_t keysym : keysyms)
        xkb_compose_state_feed(state.get(), keysym);
    if (xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED)
        return QByteArray();
    char utf8[16] = {};
    xkb_compose_state_get_utf8(state.get(), utf8, sizeof utf8);
    return QByteArray(utf8);
}
} // namespace

void TestComposeExport::controlCharacterResultsAreWrittenAsTheParserReadsThem_data()
{
    QTest::addColumn<QString>("result");  // the compose key, then e
    QTest::addColumn<QByteArray>("typed"); // empty: left out, with the reason
    QTest::newRow("Linefeed") << "N ff0a@Linefeed 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray("\n");
    QTest::newRow("Return") << "N ff0d@Return 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray("\r");
    QTest::newRow("Delete") << "N ffff@Delete 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray("\x7f");
    QTest::newRow("a Unicode line feed") << "N 100000a@U000A 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray("\n");
    QTest::newRow("a C1 control") << "N 1000085@U0085 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray("\xc2\x85");
    QTest::newRow("U0000") << "N 1000000@U0000 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray();
    QTest::newRow("0x7f, no keysym") << "N 7f@0x7f 0@NoSymbol 0@NoSymbol 0@NoSymbol" << QByteArray();
}

void TestComposeExport::controlCharacterResultsAreWrittenAsTheParserReadsThem()
{
    QFETCH(QString, result);
    QFETCH(QByteArray, typed);
    ExportedKeyboard k(std::string(kKeyboard) + "N138.12=" + result.toStdString() + "\n");
    QVERIFY(k.opened);
    const ComposeExport out = xcomposeSequences(k.app.doc());
    const std::string text = xcomposeFile(out, "c.kbf");
    const auto table = composeTable(text);
    QVERIFY2(table, text.c_str()); // every line reads
    QVERIFY2(composed(table.get(), {0xff20, 0x65}) == typed, text.c_str());
    // The other sequences are there as before.
    QCOMPARE(composed(table.get(), {0xff20, 0x61}), QByteArray("á"));
    const bool listed = std::any_of(out.notExpressed.begin(), out.notExpressed.end(),
                                    [](const std::string &line) { return line.rfind("N138.12 column 1: its result", 0) == 0; });
    QCOMPARE(listed, typed.isEmpty());
}

void TestComposeExport::aFileNameAddsNoSequence()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const std::string name = "x\n<Multi_key> <z> <q> : \"PWNED\"\n.kbf";
    const ComposeExport out = xcomposeSequences(k.app.doc());
    for (const std::string &text : {xcomposeFile(out, name), mergeIntoXcompose("<Multi_key> <z> <q> : \"z\"\n", out, name)}) {
        const auto table = composeTable(text);
        QVERIFY2(table, text.c_str());
        QVERIFY(composed(table.get(), {0xff20, 0x7a, 0x71}) != "PWNED");
        QCOMPARE(composed(table.get(), {0xff20, 0x61}), QByteArray("á"));
    }
}

void TestComposeExport::aCrlfFileGetsOnePart()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const ComposeExport out = xcomposeSequences(k.app.doc());
    std::string earlier;
    for (char c : "<Multi_key> <x> <x> : \"x\"\n" + xcomposeFile(out, "c.kbf") + "<Multi_key> <o> <o> : \"o\"\n")
        earlier += c == '\n' ? std::string("\r\n") : std::string(1, c);
    bool endMarkMissing = true;
    const std::string again = mergeIntoXcompose(earlier, out, "c.kbf", &endMarkMissing);
    QCOMPARE(again, earlier); // the part found and written anew, in CRLF, once
    QVERIFY(!endMarkMissing);
}

void TestComposeExport::theLocalesSequencesAreCopiedWithoutThoseOursReplace()
{
    // us-compose.kbf's sequences all begin like the locale's (Multi_key a
    // begins Multi_key a e, æ): with include "%L" none of them types. The
    // file that carries the locale's sequences without those ours replace
    // types every one, and the locale's others.
    test::BundledKeyboard k("us-compose.kbf");
    QVERIFY(k.opened);
    const ComposeForms forms = composeForms(k.app.doc(), "en_US.UTF-8");
    QCOMPARE(forms.included.shadowed, size_t(13));
    QVERIFY(forms.copy.found());
    QCOMPARE(forms.copy.file, std::string("/usr/share/X11/locale/en_US.UTF-8/Compose"));
    QVERIFY(forms.copy.replaced > 0);
    QCOMPARE(forms.copied.keysyms.size(), size_t(13));
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const ComposeTable included = desktopTable(context.get(), xcomposeFile(forms.included, "us-compose.kbf"));
    const std::string text = xcomposeFile(forms.copied, "us-compose.kbf", &forms.copy);
    QCOMPARE(text.find("\ninclude "), std::string::npos);
    const ComposeTable copied = desktopTable(context.get(), text);
    QVERIFY(included && copied);
    QCOMPARE(compose(included.get(), {"Multi_key", "a"}).status, XKB_COMPOSE_COMPOSING);
    const struct {
        std::initializer_list<const char *> keysyms;
        const char *typed;
    } sequences[] = {{{"Multi_key", "a"}, "á"}, {{"Multi_key", "A"}, "Á"}, {{"Multi_key", "e"}, "é"},
                     {{"Multi_key", "O"}, "Ó"}, {{"Multi_key", "n"}, "ñ"}, {{"Multi_key", "s"}, "ß"},
                     // The locale's, which none of ours begins or is begun by.
                     {{"Multi_key", "C", "o"}, "©"}, {{"dead_acute", "e"}, "é"}, {{"Multi_key", "less", "less"}, "«"}};
    for (const auto &sequence : sequences) {
        const Composed got = compose(copied.get(), sequence.keysyms);
        QCOMPARE(got.status, XKB_COMPOSE_COMPOSED);
        QCOMPARE(got.text, QString::fromUtf8(sequence.typed));
    }
    // Multi_key o c (©) is one the keyboard's Multi_key o (ó) replaces.
    QCOMPARE(compose(copied.get(), {"Multi_key", "o"}).text, QString("ó"));
    QCOMPARE(text.find("<Multi_key> <o> <c>"), std::string::npos);
}

void TestComposeExport::theEditorOffersTheCopyFirst()
{
    ExportedKeyboard k;
    QVERIFY(k.opened);
    const std::string home = k.app.dir();
    // Asked; Yes: the file carries the locale's sequences, the keyboard's
    // compose key and a among them.
    k.app.prompt.answer = k.app.path("new.XCompose");
    k.app.messages.answers[sid::ComposeExportCopyLocale] = MessageAnswer::Yes;
    QVERIFY(exportComposeFile(k.app.doc(), k.app.services, home));
    QCOMPARE(k.app.messages.shown[0].stringId, int(sid::ComposeExportCopyLocale));
    QCOMPARE(k.app.messages.shown[0].args[0], std::string("2")); // compose key + a, + Shift+A
    const std::string copied = k.app.read("new.XCompose");
    QCOMPARE(copied.find("\ninclude "), std::string::npos);
    QVERIFY(copied.find("<Multi_key> <a> : \"á\"") != std::string::npos);
    QVERIFY(copied.find("<Multi_key> <C> <o>") != std::string::npos);
    // Cancel writes nothing.
    k.app.messages.shown.clear();
    k.app.prompt.answer = k.app.path("other.XCompose");
    k.app.messages.answers[sid::ComposeExportCopyLocale] = MessageAnswer::Cancel;
    QVERIFY(!exportComposeFile(k.app.doc(), k.app.services, home));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(k.app.path("other.XCompose"))));
    // A user's file that includes the locale's itself: no copy is offered
    // (the include would bring the locale's back), and that is said.
    const std::string mine = "include \"%L\"\n<Multi_key> <x> <x> : \"×\" multiply\n";
    k.app.write(".XCompose", mine);
    k.app.prompt.answer = k.app.path(".XCompose");
    k.app.messages.answers[sid::ComposeExportMerge] = MessageAnswer::Yes;
    k.app.messages.shown.clear();
    QVERIFY(exportComposeFile(k.app.doc(), k.app.services, home));
    const std::vector<int> ids = k.app.messages.ids();
    QCOMPARE(std::count(ids.begin(), ids.end(), int(sid::ComposeExportCopyLocale)), 0);
    QCOMPARE(k.app.messages.shown[1].stringId, int(sid::ComposeExportOwnInclude));
    QCOMPARE(k.app.messages.shown[1].args[1], std::string("include \"%L\""));
    QVERIFY(k.app.read(".XCompose").rfind(mine, 0) == 0);
}

QTEST_GUILESS_MAIN(TestComposeExport)
#include "tst_compose_export.moc"
