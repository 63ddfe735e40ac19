// Keyboards installed into the user's XKB folder ($XDG_CONFIG_HOME/xkb, a
// fresh temporary folder here): libxkbregistry lists them, libxkbcommon
// compiles rules evdev with their names into keymaps that type what the
// keyboard files say, and the user's own files are kept.
#include "support/xkb_owned.h"
#include "keymap/x_keymap.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "keymap/xkb_install.h"
#include "platform/string_ids.h"
#include "bundled_keyboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <xkbcommon/xkbcommon.h>
#include <xkbcommon/xkbregistry.h>

#include <map>
#include <memory>

using namespace morva;

namespace {

// Lets a unique_ptr own a registry context. The context is reference counted and the pointer holds
// the one reference rxkb_context_new gave, so dropping it frees the context.
struct RxkbDeleter {
    void operator()(rxkb_context *c) const { rxkb_context_unref(c); }
};
using test::Owned;

// The layout as the desktop compiles it: rules evdev, model pc105, the
// default include paths (the user's folder first).
Owned<xkb_keymap> compile(const std::string &layout, const std::string &options = std::string(),
                          const std::string &variant = std::string())
{
    // A new context for each call, because the include paths are taken from the environment when
    // the context is made. Tests that install, uninstall or change XDG_CONFIG_HOME between two
    // calls depend on this.
    Owned<xkb_context> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    // Some tests compile layouts that are meant to fail, and at the default level each of those
    // would print errors into the test output.
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    // The struct only borrows the character pointers. The strings are parameters of this function,
    // so they outlive the compile below.
    const xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), options.c_str()};
    // A layout that does not compile gives a null pointer, which callers test as a bool. The
    // keymap keeps its own reference to the context, so the local one may go out of scope here.
    return Owned<xkb_keymap>(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// X keycodes, which are the kernel's key codes plus 8: Q is 16 there and 24 here. These are
// positions on the board, so they hold whatever the layout types.
constexpr uint32_t kLeftShift = 50, kLeftAlt = 64, kLeftCtrl = 37, kCapsLock = 66, kMenu = 135, kRightAlt = 108,
                   kQ = 24, kF1 = 67, kKeypadDivide = 106, kNumLock = 77;

// A state of the keymap with the desktop's second layout chosen by
// grp:alt_shift_toggle (Shift, then Alt).
Owned<xkb_state> inSecondLayout(xkb_keymap *keymap)
{
    // A new state starts in the first layout with nothing held or locked, so a single toggle leads
    // to layout index 1. The state keeps its own reference to the keymap.
    Owned<xkb_state> state(xkb_state_new(keymap));
    for (uint32_t key : {kLeftShift, kLeftAlt})
        xkb_state_update_key(state.get(), key, XKB_KEY_DOWN);
    // With both keys up again no modifier is left held. What stays is the locked layout, so later
    // lookups see the second layout's plain levels.
    for (uint32_t key : {kLeftAlt, kLeftShift})
        xkb_state_update_key(state.get(), key, XKB_KEY_UP);
    return state;
}

// What the key types with the keys held.
uint32_t typedWith(xkb_state *state, uint32_t key, std::initializer_list<uint32_t> held)
{
    // The keys go down in the order given and change the caller's state. They are released below,
    // so one state serves several calls in a row, but a lock key among them would leave its lock
    // behind.
    for (uint32_t h : held)
        xkb_state_update_key(state, h, XKB_KEY_DOWN);
    // Read while the held keys are down; the key itself is never pressed. The result is 0 when the
    // key has no keysym at this level, or more than one.
    const uint32_t typed = xkb_state_key_get_one_sym(state, key);
    for (uint32_t h : held)
        xkb_state_update_key(state, h, XKB_KEY_UP);
    return typed;
}

// Every layout libxkbregistry lists, with its description.
std::map<std::string, std::string> listed()
{
    // Filled from a new context at each call, since the rule files are read when the ruleset is
    // parsed. A map taken before an install or uninstall is therefore out of date, and tests call
    // this again afterwards.
    std::map<std::string, std::string> layouts;
    std::unique_ptr<rxkb_context, RxkbDeleter> context(rxkb_context_new(RXKB_CONTEXT_NO_FLAGS));
    rxkb_context_set_log_level(context.get(), RXKB_LOG_LEVEL_CRITICAL);
    // A failed parse gives an empty map, so a test looking for a layout in it fails instead of
    // going on with half a list.
    if (!rxkb_context_parse_default_ruleset(context.get()))
        return layouts;
    for (rxkb_layout *l = rxkb_layout_first(context.get()); l; l = rxkb_layout_next(l)) {
        // The registry lists a layout's variants as entries of their own under the same layout
        // name. Taking them in would overwrite the plain layout's description with that of a
        // variant.
        if (!rxkb_layout_get_variant(l)) {
            // The description may be null, and a std::string must not be made from a null pointer.
            const char *description = rxkb_layout_get_description(l);
            layouts[rxkb_layout_get_name(l)] = description ? description : "";
        }
    }
    return layouts;
}

// A file that cannot be opened reads as empty, the same as an empty file. Tests that must tell the
// two apart also look at the folder's entries or ask whether the file exists.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders above the file first, since the tests start with an empty config folder. A
// failed QVERIFY here marks the test as failed but returns from this helper only, so the caller
// still goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is closed, and so flushed, when f goes out of scope at the end of this function; an
    // install that follows reads the whole content.
    f.write(bytes);
}

// A user's own layout list and layout, with a description that is not ASCII.
const QByteArray kUsersList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE xkbConfigRegistry SYSTEM \"xkb.dtd\">\n"
                              "<xkbConfigRegistry version=\"1.1\">\n"
                              "  <!-- my own -->\n"
                              "  <layoutList>\n"
                              "    <layout>\n"
                              "      <configItem>\n"
                              "        <name>mine</name>\n"
                              "        <description>Meine Tastatur (Ü, ß, 😀)</description>\n"
                              "      </configItem>\n"
                              "    </layout>\n"
                              "  </layoutList>\n"
                              "</xkbConfigRegistry>\n";
// Complete enough to compile by itself: it builds on us(basic) and changes one key. That lets a
// test show that the user's layout still works beside an installed one, not just that its bytes
// are unchanged.
const QByteArray kUsersSymbols = "default xkb_symbols \"basic\" {\n"
                                 "    include \"us(basic)\"\n"
                                 "    name[Group1] = \"Mine\";\n"
                                 "    key <AC01> { [ adiaeresis, Adiaeresis ] };\n"
                                 "};\n";
// A rules/evdev in the user's folder is found before the system's and takes its place. %S stands
// for the system's rules folder, so the include line is what keeps the desktop's layouts
// resolvable.
const QByteArray kUsersRules = "! include %S/evdev\n// my own rules\n";

} // namespace

// Each test function, and each row of its data, runs between init and cleanup and so starts with
// an empty XKB folder. No test may count on files written by another.
class TestXkbInstall : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anInstalledKeyboardIsListedAndTypesWhatItsFileSays_data();
    void anInstalledKeyboardIsListedAndTypesWhatItsFileSays();
    void uninstallingOneKeepsTheOther();
    void theUsersOwnFilesAreKept();
    void installingAgainReplacesOnlyOurEntry();
    void refusedInstallsWriteNothing_data();
    void refusedInstallsWriteNothing();
    void aLayoutListKeepsItsOtherParts_data();
    void aLayoutListKeepsItsOtherParts();
    void twoKeyboardsOfOneDefaultNameKeepTheirOwn();
    void namesFromFilesGoInCleaned();
    void linksAndReadOnlyFilesOfTheFolder_data();
    void linksAndReadOnlyFilesOfTheFolder();
    void aRulesFileWithoutTheSystemsIsSaid();
    void withoutAHomeNothingIsWritten();
    void asTheSecondLayoutTheDesktopsOptionsStillWork_data();
    void asTheSecondLayoutTheDesktopsOptionsStillWork();
    void ctrlAltF1StillSwitchesToATextConsole();
    void aSecondGroupIsInstalledAndSaid();
    void noRulesFileIsWrittenAndEveryLayoutStillCompiles();

private:
    // Follows m_config, so it may be used only between init and cleanup, while the temporary
    // folder exists.
    QString folder() const { return m_config->filePath("xkb"); }
    std::unique_ptr<QTemporaryDir> m_config;
};

// The libraries find the folder through XDG_CONFIG_HOME, while the tests pass folder() to the
// install functions. The check at the end makes sure userXkbFolder arrives at the same place; if
// it does not, Qt Test skips the test function.
void TestXkbInstall::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    QCOMPARE(QString::fromStdString(userXkbFolder()), folder());
}

// Destroying the QTemporaryDir deletes the folder with all that was installed in it.
// XDG_CONFIG_HOME goes on naming the deleted path until the next init sets it.
void TestXkbInstall::cleanup() { m_config.reset(); }

void TestXkbInstall::anInstalledKeyboardIsListedAndTypesWhatItsFileSays_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::newRow("de") << "de.kbf";
    QTest::newRow("fr") << "fr.kbf";
    QTest::newRow("us") << "us.kbf";
}

// Installs a bundled keyboard, compiles it by name as the desktop would, then presses keys in a
// simulated state and compares each column of each key that is not a modifier with the keyboard's
// own X keymap.
void TestXkbInstall::anInstalledKeyboardIsListedAndTypesWhatItsFileSays()
{
    QFETCH(QString, keyboard);
    test::BundledKeyboard k(keyboard.toLatin1().constData());
    QVERIFY(k.opened);
    const std::string name = defaultXkbLayoutName(keyboard.toStdString());
    // For de.kbf the name is morva_de: the prefix keeps it apart from the desktop's own de, which
    // must stay listed beside it.
    QCOMPARE(name, "morva_" + QFileInfo(keyboard).baseName().toStdString());
    const XkbInstallOutcome outcome = installXkbLayout(k.app.doc(), folder().toStdString(), name, k.app.doc().keyboardDescription());
    QVERIFY2(outcome.ok(), outcome.inserts.empty() ? "" : outcome.inserts.back().c_str());
    QVERIFY(outcome.leftOut.empty());

    const auto layouts = listed();
    // Checked before at() below, which throws when the name is not in the map.
    QVERIFY(layouts.count(name));
    QCOMPARE(layouts.at(name), k.app.doc().keyboardDescription());
    QVERIFY(layouts.count("de")); // the desktop's own layouts stay listed

    Owned<xkb_keymap> keymap = compile(name);
    QVERIFY(keymap);
    // Shift is the left Shift key, AltGr the key the keyboard gives Mode_switch.
    const XKeymap map = xKeymapOf(k.app.doc());
    // Zero means not found, which no real key can be mistaken for, as X keycodes begin at 8.
    // 0xffe1 is Shift_L and 0xff7e is Mode_switch, each looked for in a key's first column.
    uint32_t shift = 0, altGr = 0;
    for (const XKey &key : map.keys) {
        if (key.columns[0].value == 0xffe1)
            shift = key.keycode;
        if (key.columns[0].value == 0xff7e)
            altGr = key.keycode;
    }
    // Only Shift is required. A keyboard without a Mode_switch key leaves altGr at 0, and the loop
    // below then stops after its first two columns.
    QVERIFY(shift);
    int checked = 0;
    for (const XKey &key : map.keys) {
        if (key.modifiers)
            continue; // a modifier key pressed with modifiers types nothing to compare
        // The column number encodes the keys to hold: an odd column needs the second level of its
        // pair, and columns 2 and 3 need AltGr as well.
        for (int column = 0; column < 4; ++column) {
            if (column >= 2 && !altGr)
                break;
            // The X meaning of the columns: an empty second column of a pair
            // repeats the first; an empty pair 3-4 is the pair 1-2 again.
            int from = column;
            // The pair is folded before the single column. For the row x, X, 0, 0 column 3 becomes
            // 1 and expects X. With the two steps swapped it would go from 3 to 2 to 0 and wrongly
            // expect x.
            if (column >= 2 && !key.columns[2].value && !key.columns[3].value)
                from -= 2;
            if (from % 2 && !key.columns[from].value)
                --from;
            // This may be 0 for a key with nothing in its columns. The lookup below also gives 0
            // for no keysym, so such keys are compared too: they must type nothing.
            uint32_t expected = key.columns[from].value;
            if (expected == 0xff7e)
                expected = 0xfe03; // Mode_switch is AltGr, ISO_Level3_Shift
            Owned<xkb_state> state(xkb_state_new(keymap.get()));
            // Column 2 is Shift's, but on the keypad's keys that move, where
            // Num Lock gives it (Shift with Num Lock off changes nothing, as
            // on the desktop's layouts), and on Print, Pause and their kin,
            // where Alt or Control does, as on every PC layout.
            const char *pc = pcLevelTwoType(map, key.columns[0].value, key.columns[1].value);
            // pc is null for a key whose second column is reached with Shift, and otherwise names
            // the key type that uses Alt or Control. The keypad test is made first and takes
            // precedence over it.
            const bool keypad = isKeypadMotionKeysym(key.columns[0].value);
            if (column % 2 && keypad) {
                // Num Lock is pressed and released because it locks: the modifier stays on after
                // the release. The other modifiers in this loop only count while held, so they are
                // pressed and left down.
                xkb_state_update_key(state.get(), kNumLock, XKB_KEY_DOWN);
                xkb_state_update_key(state.get(), kNumLock, XKB_KEY_UP);
            } else if (column % 2) {
                // Without a special type Shift is pressed, for PC_ALT_LEVEL2 the left Alt, for any
                // other type the left Control. The std::string makes this a comparison of text;
                // two char pointers would be compared by address.
                xkb_state_update_key(state.get(), !pc ? shift : pc == std::string("PC_ALT_LEVEL2") ? kLeftAlt : kLeftCtrl,
                                     XKB_KEY_DOWN);
            }
            if (column >= 2)
                xkb_state_update_key(state.get(), altGr, XKB_KEY_DOWN);
            // Nothing needs releasing after this, as the state was made for this one column and is
            // thrown away with it.
            const uint32_t typed = xkb_state_key_get_one_sym(state.get(), key.keycode);
            if (typed != expected)
                QFAIL(qPrintable(QString("%1 column %2: %3 where the file says %4")
                                     .arg(QString::fromStdString(key.keyName)).arg(column + 1)
                                     .arg(typed, 0, 16).arg(expected, 0, 16)));
            ++checked;
        }
    }
    // Guards against a loop that skipped nearly everything and so passed. Four columns are
    // compared per key with AltGr and two without, so both limits ask for more than 75 keys: 300 /
    // 4 and 150 / 2.
    QVERIFY(checked > (altGr ? 300 : 150));
}

void TestXkbInstall::uninstallingOneKeepsTheOther()
{
    test::BundledKeyboard de("de.kbf");
    test::BundledKeyboard fr("fr.kbf");
    QVERIFY(de.opened && fr.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Mein Deutsch").ok());
    QVERIFY(installXkbLayout(fr.app.doc(), folder().toStdString(), "morva_fr", "Mon français").ok());
    auto layouts = listed();
    // The index operator gives an empty string for a name that is not listed, so a missing layout
    // shows up as a failed comparison and not as an exception.
    QCOMPARE(layouts["morva_de"], "Mein Deutsch");
    QCOMPARE(layouts["morva_fr"], "Mon français");
    // The last one also places an installed layout second, after one of the desktop's, which is
    // how a user who switches between two would have it.
    QVERIFY(compile("morva_de") && compile("morva_fr") && compile("us,morva_fr"));
    // The layouts Morva installed there, as Uninstall lists them.
    std::vector<std::string> installed;
    for (const InstalledXkbLayout &l : installedXkbLayouts(folder().toStdString()))
        installed.push_back(l.name + " | " + l.description + " | " + l.source);
    QCOMPARE(installed, (std::vector<std::string>{"morva_de | Mein Deutsch | " + xkbInstallSource(de.app.doc()),
                                                  "morva_fr | Mon français | " + xkbInstallSource(fr.app.doc())}));

    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_de").ok());
    QCOMPARE(installedXkbLayouts(folder().toStdString()).size(), size_t(1));
    layouts = listed();
    QVERIFY(!layouts.count("morva_de"));
    QVERIFY(layouts.count("morva_fr"));
    // Being gone from the list is not enough: a symbols file left behind would still compile by
    // name.
    QVERIFY(!compile("morva_de"));
    QVERIFY(compile("morva_fr"));
    // Not installed (any more): said, nothing changed.
    const XkbInstallOutcome again = uninstallXkbLayout(folder().toStdString(), "morva_de");
    QCOMPARE(again.messageId, int(sid::XkbNotInstalled));

    // Removing the last layout must also remove the list and the folders that install made. The
    // check below counts hidden entries and empty folders too, so a leftover temporary file would
    // fail it.
    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_fr").ok());
    // Everything install wrote is gone.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestXkbInstall::theUsersOwnFilesAreKept()
{
    writeBytes(folder() + "/rules/evdev.xml", kUsersList);
    writeBytes(folder() + "/rules/evdev", kUsersRules);
    writeBytes(folder() + "/symbols/mine", kUsersSymbols);
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    // The ampersand has to be escaped in the XML list and come back as a plain one, both from
    // libxkbregistry and from installedXkbLayouts.
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch & mehr").ok());
    const auto layouts = listed();
    // The description holds characters of two and four bytes in UTF-8, so rewriting the list in
    // another encoding, or cutting a character, would show here.
    QCOMPARE(layouts.at("mine"), "Meine Tastatur (Ü, ß, 😀)");
    QCOMPARE(layouts.at("morva_de"), "Deutsch & mehr");
    // Only ours are Morva's to list, their descriptions as the desktop reads them.
    const std::vector<InstalledXkbLayout> ours = installedXkbLayouts(folder().toStdString());
    QCOMPARE(ours.size(), size_t(1));
    QCOMPARE(ours[0].name + " " + ours[0].description, std::string("morva_de Deutsch & mehr"));
    QVERIFY(compile("mine") && compile("morva_de"));
    QCOMPARE(readBytes(folder() + "/rules/evdev"), kUsersRules);
    QCOMPARE(readBytes(folder() + "/symbols/mine"), kUsersSymbols);

    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_de").ok());
    // Byte for byte, with the user's comment, DOCTYPE and indentation: a list that merely means
    // the same after being parsed and written out again would not pass.
    QCOMPARE(readBytes(folder() + "/rules/evdev.xml"), kUsersList);
    QCOMPARE(readBytes(folder() + "/rules/evdev"), kUsersRules);
    QCOMPARE(readBytes(folder() + "/symbols/mine"), kUsersSymbols);
    QCOMPARE(QDir(folder() + "/symbols").entryList(QDir::Files), QStringList{"mine"});
    // A layout of the user's is not ours to remove.
    QCOMPARE(uninstallXkbLayout(folder().toStdString(), "mine").messageId, int(sid::XkbNotInstalled));
    QCOMPARE(readBytes(folder() + "/symbols/mine"), kUsersSymbols);
}

void TestXkbInstall::installingAgainReplacesOnlyOurEntry()
{
    writeBytes(folder() + "/rules/evdev.xml", kUsersList);
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "First").ok());
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Second").ok());
    const QByteArray list = readBytes(folder() + "/rules/evdev.xml");
    // The second install has to replace the entry of the first. Had it added another, the name
    // would be there twice.
    QCOMPARE(list.count("<name>morva_de</name>"), 1);
    QCOMPARE(listed().at("morva_de"), "Second");
    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_de").ok());
    // One uninstall after two installs gives back the user's list exactly, so the second install
    // left nothing of the first entry around it.
    QCOMPARE(readBytes(folder() + "/rules/evdev.xml"), kUsersList);
}

void TestXkbInstall::refusedInstallsWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("list");     // rules/evdev.xml before, if any
    QTest::addColumn<QByteArray>("symbols");  // symbols/<name> before, if any
    QTest::addColumn<int>("message");
    // Null, not just empty: the test asks isNull() to decide whether to write the file at all. An
    // empty but non-null array would put an empty file there.
    const QByteArray none;
    QTest::newRow("capital letter") << "Morva" << none << none << int(sid::XkbLayoutNameInvalid);
    QTest::newRow("digit first") << "1de" << none << none << int(sid::XkbLayoutNameInvalid);
    QTest::newRow("path") << "../de" << none << none << int(sid::XkbLayoutNameInvalid);
    QTest::newRow("the desktop's own") << "de" << none << none << int(sid::XkbLayoutNameTaken);
    QTest::newRow("a user's symbols file") << "mine" << none << kUsersSymbols << int(sid::XkbLayoutNameTaken);
    QTest::newRow("listed by the user") << "mine" << kUsersList << none << int(sid::XkbLayoutNameTaken);
    // The elements are never closed, so the list cannot be parsed. Refusing it keeps a list the
    // user may still want to repair from being overwritten.
    QTest::newRow("not XML") << "morva_de" << QByteArray("<xkbConfigRegistry><layoutList>") << none
                             << int(sid::XkbLayoutListUnreadable);
    // A well-formed document in the encoding it declares, but the byte 0xfc is no valid UTF-8. The
    // space after it in the literal also ends the hex escape.
    QTest::newRow("not UTF-8") << "morva_de" << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                                           "<xkbConfigRegistry><layoutList><!-- \xfc --></layoutList>"
                                                           "</xkbConfigRegistry>\n")
                               << none << int(sid::XkbLayoutListUnreadable);
    // Parses as XML, but its root element is not that of a layout list, so there is no place for
    // an entry.
    QTest::newRow("another document") << "morva_de" << QByteArray("<html></html>\n") << none
                                      << int(sid::XkbLayoutListUnreadable);
}

void TestXkbInstall::refusedInstallsWriteNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, symbols);
    QFETCH(int, message);
    // Rows with no list leave the rules folder unmade, which shows further down that a refused
    // install does not create one of these files either.
    if (!list.isNull())
        writeBytes(folder() + "/rules/evdev.xml", list);
    if (!symbols.isNull())
        writeBytes(folder() + "/symbols/" + name, symbols);
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    const XkbInstallOutcome outcome = installXkbLayout(de.app.doc(), folder().toStdString(), name.toStdString(), "X");
    QCOMPARE(outcome.messageId, message);
    // readBytes gives an empty array for a file that does not exist, and QByteArray compares null
    // and empty as equal, so this holds for the rows without a list too.
    QCOMPARE(readBytes(folder() + "/rules/evdev.xml"), list.isNull() ? QByteArray() : list);
    QCOMPARE(QFileInfo::exists(folder() + "/rules/evdev"), false);
    // Listing a folder that does not exist gives an empty list, so this passes whether or not
    // there is a symbols folder. With a symbols file of the user's, that one file must be all
    // there is.
    QCOMPARE(QDir(folder() + "/symbols").entryList(QDir::Files), symbols.isNull() ? QStringList() : QStringList{name});
    if (!symbols.isNull())
        QCOMPARE(readBytes(folder() + "/symbols/" + name), symbols);
}

void TestXkbInstall::aLayoutListKeepsItsOtherParts_data()
{
    // Lists as users write them; each must read back the same once our entry is removed.
    QTest::addColumn<QByteArray>("list");
    // The three rows differ in what an entry can be put into: a self-closing layoutList, no
    // layoutList at all, and a document on one line, without line breaks or indentation to follow.
    QTest::newRow("empty layout list") << QByteArray("<?xml version=\"1.0\"?>\n<xkbConfigRegistry version=\"1.1\">\n"
                                                     "  <layoutList/>\n</xkbConfigRegistry>\n");
    QTest::newRow("options only") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xkbConfigRegistry SYSTEM \"xkb.dtd\">\n<xkbConfigRegistry version=\"1.1\">\n"
        "  <optionList>\n    <group allowMultipleSelection=\"true\">\n      <configItem>\n"
        "        <name>mine</name>\n        <description>Mine</description>\n      </configItem>\n"
        "      <option>\n        <configItem>\n          <name>mine:one</name>\n"
        "          <description>One</description>\n        </configItem>\n      </option>\n"
        "    </group>\n  </optionList>\n</xkbConfigRegistry>\n");
    QTest::newRow("one line") << QByteArray("<xkbConfigRegistry version=\"1.1\"><layoutList><layout><configItem>"
                                            "<name>mine</name><description>Mine</description></configItem></layout>"
                                            "</layoutList></xkbConfigRegistry>");
}

void TestXkbInstall::aLayoutListKeepsItsOtherParts()
{
    QFETCH(QByteArray, list);
    writeBytes(folder() + "/rules/evdev.xml", list);
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Ours").ok());
    QCOMPARE(listed().at("morva_de"), "Ours");
    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_de").ok());
    // What is left is the list as it was, with an empty layout list where it had none.
    QByteArray after = readBytes(folder() + "/rules/evdev.xml");
    // Undoes the one difference allowed. Install has to open a self-closing layoutList, or add
    // one, and uninstall leaves it empty. For the list on one line neither text occurs, as its
    // layoutList still holds the user's layout, so it must match with nothing replaced.
    if (list.contains("<layoutList/>"))
        after.replace("<layoutList>\n  </layoutList>", "<layoutList/>");
    else
        after.replace("  <layoutList>\n  </layoutList>\n", "");
    QCOMPARE(after, list);
}

// de-1.kbf and "DE 1.kbf" both get the default name morva_de_1: the second
// install does not silently take the first one's place; the first keyboard
// installs again over its own.
void TestXkbInstall::twoKeyboardsOfOneDefaultNameKeepTheirOwn()
{
    // Puts a copy of the German keyboard and its pc105 layout under the given name into the app's
    // own folder and opens it there. The two documents then have the same content and differ in
    // their path alone.
    auto keyboardNamed = [](test::TestApp &app, const std::string &name) {
        QFile de(MORVA_DATA_DIR "/de.kbf"), layout(MORVA_DATA_DIR "/pc105.kbt");
        QVERIFY(de.open(QIODevice::ReadOnly) && layout.open(QIODevice::ReadOnly));
        app.write(name, de.readAll().toStdString());
        app.write("pc105.kbt", layout.readAll().toStdString());
        QVERIFY(app.open(name));
        // The path is what tells the two keyboards apart: the refused install below names it as
        // the file the layout came from.
        app.doc().SetPathName(app.path(name));
    };
    test::TestApp first, second;
    keyboardNamed(first, "de-1.kbf");
    keyboardNamed(second, "DE 1.kbf");
    const std::string name = defaultXkbLayoutName(first.path("de-1.kbf"));
    QCOMPARE(name, std::string("morva_de_1"));
    // Capitals become small letters, and both the hyphen and the space become underscores, so de-1
    // and DE 1 end up as the same name.
    QCOMPARE(defaultXkbLayoutName(second.path("DE 1.kbf")), name);
    QVERIFY(installXkbLayout(first.doc(), folder().toStdString(), name, "The first").ok());
    // Taken before the refused install, to show that it leaves the first keyboard's symbols as
    // they were. The descriptions differ, so the list would show a replacement as well.
    const QByteArray symbols = readBytes(folder() + "/symbols/morva_de_1");

    const XkbInstallOutcome taken = installXkbLayout(second.doc(), folder().toStdString(), name, "The second");
    QCOMPARE(taken.messageId, int(sid::XkbLayoutTakenByKeyboard));
    QCOMPARE(taken.inserts, (std::vector<std::string>{name, first.path("de-1.kbf")}));
    QCOMPARE(readBytes(folder() + "/symbols/morva_de_1"), symbols);
    QCOMPARE(listed().at(name), "The first");

    // Same name and same path as the layout already there, so this counts as an update of the
    // keyboard's own layout and is let through.
    QVERIFY(installXkbLayout(first.doc(), folder().toStdString(), name, "The first, again").ok());
    QCOMPARE(listed().at(name), "The first, again");
}

void TestXkbInstall::namesFromFilesGoInCleaned()
{
    // A description and a file name that hold control characters and line
    // breaks, as a keyboard file may: the list stays XML the desktop reads,
    // the symbols file compiles, and later installs are not refused.
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    // Only the document's path is set; no file of this name is made. Written as it stands into the
    // symbols file, its line break would start a new line there with text taken from the file
    // name.
    de.app.doc().SetPathName(m_config->filePath("x\n<Multi_key> <z> <q> : \"PWNED\"\n.kbf").toStdString());
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_x", "Mein\x01 Deutsch\x1b[2J\nzwei").ok());
    // Each control character becomes one space. Mein, \x01 and a space therefore give two spaces
    // before Deutsch, while the escape character and the line break give one each.
    QCOMPARE(listed().at("morva_x"), "Mein  Deutsch [2J zwei");
    QVERIFY(compile("morva_x"));
    const QByteArray symbols = readBytes(folder() + "/symbols/morva_x");
    QVERIFY(!symbols.contains("\n<Multi_key>"));
    // This install has to read the list the one before it wrote, so a character left in that XML
    // must not allow would make it fail.
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_y", "Y").ok());
    QVERIFY(listed().count("morva_x") && listed().count("morva_y"));
}

void TestXkbInstall::linksAndReadOnlyFilesOfTheFolder_data()
{
    QTest::addColumn<QString>("stands");     // what rules/evdev.xml is before the install
    QTest::addColumn<bool>("installed");
    QTest::newRow("a link to a list not made yet, in the home folder") << "dangling link in home" << true;
    QTest::newRow("a link to a list of the home folder") << "link in home" << true;
    QTest::newRow("a link that leads outside the home folder") << "link outside home" << false;
    QTest::newRow("a read-only list") << "read-only" << false;
}

void TestXkbInstall::linksAndReadOnlyFilesOfTheFolder()
{
    QFETCH(QString, stands);
    QFETCH(bool, installed);
    // One folder plays the home folder and the other a place outside it. The config folder is a
    // third one, so a link from it to either leads out of the XKB folder itself.
    QTemporaryDir home, elsewhere;
    const QByteArray wasHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString list = folder() + "/rules/evdev.xml";
    QDir().mkpath(folder() + "/rules");
    const QString target = (stands == "link outside home" ? elsewhere.path() : home.path()) + "/dotfiles-evdev.xml";
    // The dangling row contains the word link but does not start with it. It therefore gets the
    // link below with no file behind it, and the install has to create the target.
    if (stands.startsWith("link"))
        writeBytes(target, kUsersList);
    if (stands.contains("link"))
        QVERIFY(QFile::link(target, list));
    if (stands == "read-only") {
        writeBytes(list, kUsersList);
        // The read bits stay, so the list can still be read and parsed. What must stop the install
        // is that it may not be written.
        QVERIFY(QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    const XkbInstallOutcome outcome = installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch");
    // Put back before the outcome is checked, because a failing QCOMPARE returns from the function
    // at once and would leave the later tests with this HOME.
    qputenv("HOME", wasHome);
    QCOMPARE(outcome.ok(), installed);
    // A link stays a link; what it leads to has the layout, or is as it was.
    QCOMPARE(QFileInfo(list).isSymLink(), stands.contains("link"));
    // For a link the target is read directly: an install that replaced the link by a file of its
    // own would leave the target without the entry.
    const QByteArray now = readBytes(stands.contains("link") ? target : list);
    if (installed) {
        QVERIFY(now.contains("<name>morva_de</name>"));
    } else {
        QCOMPARE(outcome.messageId, int(sid::XkbInstallNotWritten));
        QCOMPARE(now, kUsersList);
        // An install that cannot change the list must leave no symbols file behind either, or
        // there would be a layout that compiles by name but is not listed.
        QVERIFY(!QFileInfo::exists(folder() + "/symbols/morva_de"));
    }
}

void TestXkbInstall::aRulesFileWithoutTheSystemsIsSaid()
{
    // This file takes the place of the system's rules and does not include them, so nothing turns
    // a layout's name into its symbols file.
    writeBytes(folder() + "/rules/evdev", "// my own rules, without the system's\n! option = symbols\n  my:opt = +us\n");
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    const XkbInstallOutcome outcome = installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch");
    // A message of its own, not a refusal: the layout has been put in place, but a keymap cannot
    // be made from it with these rules. The third insert carries the include line the user has to
    // add.
    QCOMPARE(outcome.messageId, int(sid::XkbInstalledNotCompiled));
    QCOMPARE(outcome.inserts.at(0), std::string("morva_de"));
    QVERIFY2(QString::fromStdString(outcome.inserts.at(2)).contains("include %S/evdev"), outcome.inserts.at(2).c_str());
}

void TestXkbInstall::withoutAHomeNothingIsWritten()
{
    // Both are saved, since userXkbFolder has to find neither of them, and both are set again
    // before the first check that could return early.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const std::string folder = userXkbFolder();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    QCOMPARE(folder, std::string()); // not /.config/xkb
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    // The empty string from above is passed on as the folder. Install and uninstall must both
    // refuse it and not take it as a path relative to the root or the working folder.
    QCOMPARE(installXkbLayout(de.app.doc(), folder, "morva_de", "Deutsch").messageId, int(sid::XkbNoUserFolder));
    QCOMPARE(uninstallXkbLayout(folder, "morva_de").messageId, int(sid::XkbNoUserFolder));
}

void TestXkbInstall::asTheSecondLayoutTheDesktopsOptionsStillWork_data()
{
    // us,morva_de with an option of the desktop: in the installed group the
    // key types what the option makes it type, and Shift+Alt still leads
    // back to the first layout.
    QTest::addColumn<QString>("option");
    QTest::addColumn<uint>("key");
    QTest::addColumn<uint>("typed"); // in the second layout
    QTest::newRow("ctrl:nocaps") << "ctrl:nocaps" << uint(kCapsLock) << uint(0xffe3);  // Control_L
    QTest::newRow("caps:escape") << "caps:escape" << uint(kCapsLock) << uint(0xff1b);  // Escape
    QTest::newRow("compose:menu") << "compose:menu" << uint(kMenu) << uint(0xff20);    // Multi_key
}

void TestXkbInstall::asTheSecondLayoutTheDesktopsOptionsStillWork()
{
    QFETCH(QString, option);
    QFETCH(uint, key);
    QFETCH(uint, typed);
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch").ok());
    // The toggle is always one of the options, as the test reaches the installed layout the way a
    // user does. For the first row the string is grp:alt_shift_toggle,ctrl:nocaps.
    Owned<xkb_keymap> keymap = compile("us,morva_de", "grp:alt_shift_toggle," + option.toStdString());
    QVERIFY(keymap);
    Owned<xkb_state> state = inSecondLayout(keymap.get());
    // Layout indexes count from 0, so 1 is morva_de. Without this check a toggle that did nothing
    // could pass the key check, as the option changes the key in us too.
    QCOMPARE(xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE), 1u);
    QCOMPARE(typedWith(state.get(), kQ, {kRightAlt}), 0x40u); // AltGr+Q: @, the installed layout's own
    QCOMPARE(typedWith(state.get(), key, {}), uint32_t(typed));
    // Typing Control_L is not enough: the key must also act as Control, which depends on its
    // action and modifier map and not on its keysym.
    if (option == "ctrl:nocaps") {
        xkb_state_update_key(state.get(), kCapsLock, XKB_KEY_DOWN);
        // The call returns 1 for active, 0 for not active and -1 when the keymap has no such
        // modifier. The comparison matters, since -1 taken as a bool would pass.
        QVERIFY(xkb_state_mod_name_is_active(state.get(), XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0);
        // Released before the toggle below, so that Shift+Alt is not pressed with Control still
        // held.
        xkb_state_update_key(state.get(), kCapsLock, XKB_KEY_UP);
    }
    // Shift+Alt: back to us.
    for (uint32_t k : {kLeftShift, kLeftAlt})
        xkb_state_update_key(state.get(), k, XKB_KEY_DOWN);
    for (uint32_t k : {kLeftAlt, kLeftShift})
        xkb_state_update_key(state.get(), k, XKB_KEY_UP);
    // The same press and release as in inSecondLayout, now made in the installed layout. With two
    // layouts the next one after index 1 wraps round to 0.
    QCOMPARE(xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE), 0u);
    QCOMPARE(typedWith(state.get(), kQ, {}), 0x71u);
}

void TestXkbInstall::ctrlAltF1StillSwitchesToATextConsole()
{
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch").ok());
    // Once as the only layout and once as the second, since the keys must keep their Ctrl+Alt
    // level in whichever group the installed layout lands.
    for (const std::string &layouts : {std::string("morva_de"), std::string("us,morva_de")}) {
        Owned<xkb_keymap> keymap = compile(layouts, "grp:alt_shift_toggle");
        QVERIFY(keymap);
        // With one layout there is no second group to toggle to, so the state is used as it
        // starts.
        Owned<xkb_state> state = layouts == "morva_de" ? Owned<xkb_state>(xkb_state_new(keymap.get()))
                                                       : inSecondLayout(keymap.get());
        QCOMPARE(typedWith(state.get(), kF1, {kLeftCtrl, kLeftAlt}), 0x1008fe01u);           // XF86Switch_VT_1
        QCOMPARE(typedWith(state.get(), kKeypadDivide, {kLeftCtrl, kLeftAlt}), 0x1008fe20u); // XF86Ungrab
        // Asked last on the same state: typedWith has released Control and Alt again, and F1 alone
        // must still type F1.
        QCOMPARE(typedWith(state.get(), kF1, {}), 0xffbeu);                                  // F1
    }
}

void TestXkbInstall::aSecondGroupIsInstalledAndSaid()
{
    // A keyboard made from us,ru with grp:alt_shift_toggle: Russian is its
    // columns 3 and 4, reached by ISO_Next_Group, with no Mode_switch key.
    test::TestApp app;
    QFile kbt(MORVA_DATA_DIR "/pc105.kbt");
    QVERIFY(kbt.open(QIODevice::ReadOnly));
    app.write("pc105.kbt", kbt.readAll().toStdString());
    XKeyboardState state;
    std::string error;
    QVERIFY(compileDesktopLayout({"us,ru", "", "grp:alt_shift_toggle"}, state, error));
    // Gives the document its keys, which the binder below fills from the state; both have to come
    // before the install.
    QVERIFY(app.doc().newFromLayoutTemplate("pc105"));
    // The name lookup returns nothing because the names do not matter here: the checks below
    // compare keysym values only.
    bindKeysFromState(app.doc(), state, [](uint32_t) { return std::string(); });
    app.doc().SetPathName(app.path("usru.kbf"));
    const XkbInstallOutcome outcome = installXkbLayout(app.doc(), folder().toStdString(), "morva_usru", "us,ru");
    QVERIFY(outcome.ok());
    QVERIFY(outcome.secondGroup); // the editor and morva-kbf say it (tst_install_for_desktop)

    Owned<xkb_keymap> keymap = compile("morva_usru");
    QVERIFY(keymap);
    // The keymap was compiled without any grp option, so the switch to the second group can only
    // come from the keyboard's own Shift and Alt keys.
    Owned<xkb_state> state2 = inSecondLayout(keymap.get());
    QCOMPARE(typedWith(state2.get(), kQ, {}), 0x6cau);              // Cyrillic_shorti
    QCOMPARE(typedWith(state2.get(), kQ, {kLeftShift}), 0x6eau);    // Cyrillic_SHORTI
    // A new state, since state2 has the second group locked. The first group must still type the
    // plain q.
    Owned<xkb_state> first(xkb_state_new(keymap.get()));
    QCOMPARE(typedWith(first.get(), kQ, {}), 0x71u);
}

void TestXkbInstall::noRulesFileIsWrittenAndEveryLayoutStillCompiles()
{
    // A rules file of an earlier install goes; the user's own stays.
    writeBytes(folder() + "/rules/evdev", "// Written by Morva: the system's rules, so the layouts of this folder are "
                                          "found beside the desktop's.\n! include %S/evdev\n");
    test::BundledKeyboard de("de.kbf");
    QVERIFY(de.opened);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch").ok());
    // The file written above is recognised as one of Morva's own and removed, while the user's
    // file written further down at the same path has to survive an install unchanged.
    QVERIFY(!QFileInfo::exists(folder() + "/rules/evdev"));
    QVERIFY(compile("morva_de"));
    writeBytes(folder() + "/rules/evdev", kUsersRules);
    QVERIFY(installXkbLayout(de.app.doc(), folder().toStdString(), "morva_de", "Deutsch").ok());
    QCOMPARE(readBytes(folder() + "/rules/evdev"), kUsersRules);

    // With the user's folder present, the installed layout and every layout
    // and variant of the system compile (those that compile without it:
    // "custom" is for a symbols file of the user's own).
    QVERIFY(compile("morva_de"));
    // An empty config folder for the comparison below. It tells layouts that fail anyway on this
    // system from those that fail because of the user's folder.
    const QTemporaryDir none;
    std::unique_ptr<rxkb_context, RxkbDeleter> registry(rxkb_context_new(RXKB_CONTEXT_NO_FLAGS));
    rxkb_context_set_log_level(registry.get(), RXKB_LOG_LEVEL_CRITICAL);
    QVERIFY(rxkb_context_parse_default_ruleset(registry.get()));
    QStringList failed;
    int layouts = 0;
    // The registry was parsed with the user's folder in place, so morva_de is among the entries.
    // It does not compile with the empty folder and is passed over here, which is why it has its
    // own check above.
    for (rxkb_layout *l = rxkb_layout_first(registry.get()); l; l = rxkb_layout_next(l)) {
        const char *variant = rxkb_layout_get_variant(l);
        ++layouts;
        // Each entry is compiled under both folders, so the variable is switched twice per round.
        // It is back on the test's own folder before the second compile and at the end of the
        // loop.
        qputenv("XDG_CONFIG_HOME", none.path().toLocal8Bit());
        const bool compiles = bool(compile(rxkb_layout_get_name(l), "", variant ? variant : ""));
        qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
        // Reported only when the layout compiles without the user's folder and not with it. The
        // names are collected, so that one run shows all the layouts concerned.
        if (compiles && !compile(rxkb_layout_get_name(l), "", variant ? variant : ""))
            failed << QString("%1(%2)").arg(rxkb_layout_get_name(l), variant ? variant : "");
    }
    // Variants are counted as well as layouts. The limit catches a registry that listed next to
    // nothing, with which the loop would have proved nothing.
    QVERIFY(layouts > 500);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
    QVERIFY(uninstallXkbLayout(folder().toStdString(), "morva_de").ok());
    QCOMPARE(readBytes(folder() + "/rules/evdev"), kUsersRules);
}

// Runs with a QCoreApplication, so the tests need no display: keymaps are compiled and keys
// pressed in memory by libxkbcommon.
QTEST_GUILESS_MAIN(TestXkbInstall)
#include "tst_xkb_install.moc"
