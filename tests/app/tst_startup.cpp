/*
 * Checks how the application starts and ends: which command lines it takes, what it tells the user
 * when it refuses, what it loads, and how the built program exits. Most tests run InitInstance in
 * this process on a fresh TestApp, whose messages, directories, settings and fonts are scripted,
 * and then read the recorded messages and the application's own fields. A start can succeed
 * without opening a window, so the return value and the window are checked separately. The last
 * two tests start the built executable as a child process with an environment of their own, and
 * are skipped where it was not built.
 */
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace morva;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void refusedAndAcceptedStarts_data();
    void refusedAndAcceptedStarts();
    void noBundleEndsWithTheLiteralMessage();
    void aMissingDirectoryEndsSilently();
    void startUpLoadsTheKeysymTableAndHelpPath();
    void aKeysymFileOverItsLimitIsNotRead();
    void aLanguageWithoutAFontFallsBackToTheBase_data();
    void aLanguageWithoutAFontFallsBackToTheBase();
    void realBinaryEndsWithoutAWindow_data();
    void realBinaryEndsWithoutAWindow();
    void versionNeedsNoDisplay();
};

// Each row gives a command line, what InitInstance returns, whether a main window exists
// afterwards, and the id and argument of the one message shown; id 0 means that no message may
// appear.
void TestStartup::refusedAndAcceptedStarts_data()
{
    QTest::addColumn<QString>("commandLine"); // %D is the keyboard directory
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("argument");
    QTest::newRow("accepted") << "%D/small.kbf MV15" << true << true << 0 << "";
    // Only the start of the token counts: MV15-extra passes, while MV16 below is refused.
    QTest::newRow("accepted, token followed by more") << "%D/small.kbf MV15-extra" << true << true << 0 << "";
    // The path keeps its inner space. Splitting at the first space would give the path "%D/my" and
    // the token "keyboard.kbf MV15", and the start would be refused.
    QTest::newRow("path with spaces") << "%D/my keyboard.kbf MV15" << true << true << 0 << "";
    QTest::newRow("empty") << "" << false << false << 61221 << "";
    // Without a space there is no token at all, which ends quietly with a true result. The
    // trailing space two rows down does make a token, an empty one, and that is refused with
    // 61221.
    QTest::newRow("no space: ends, no window") << "%D/small.kbf" << true << false << 0 << "";
    QTest::newRow("bad token") << "%D/small.kbf MV16" << false << false << 61221 << "";
    QTest::newRow("trailing space") << "%D/small.kbf " << false << false << 61221 << "";
    QTest::newRow("missing file") << "%D/absent.kbf MV15" << false << false << int(sid::FileNotFound) << "%D/absent.kbf";
    QTest::newRow("quoted path: the quotes are part of the name") << "\"%D/small.kbf\" MV15" << false << false << int(sid::FileNotFound) << "\"%D/small.kbf\"";
    // small.kbt exists but holds a layout, so the refusal is about the format and not about a
    // missing file.
    QTest::newRow("not a keyboard file") << "%D/small.kbt MV15" << false << false << 61222 << "%D/small.kbt";
}

void TestStartup::refusedAndAcceptedStarts()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, runs);
    QFETCH(bool, window);
    QFETCH(int, message);
    QFETCH(QString, argument);
    test::TestApp t;
    // The files must exist before InitInstance runs, because the rows name them; small.kbt also
    // serves the row that opens something other than a keyboard.
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("my keyboard.kbf", test::smallKeyboard());
    QString d = QString::fromStdString(t.dir());
    // The replacement changes commandLine in place, so "%D/small.kbf MV15" becomes the temporary
    // directory followed by "/small.kbf MV15". The list holds the directories in which the
    // resource bundle is looked for.
    QCOMPARE(t.app.InitInstance(commandLine.replace("%D", d).toStdString(), {MORVA_RUNTIME_DIR}), runs);
    QCOMPARE(t.app.hasMainWindow(), window);
    if (message) {
        // Comparing the whole list also proves that exactly one message was shown, which makes
        // reading shown[0] below valid.
        QCOMPARE(t.messages.ids(), std::vector<int>{message});
        const MessageRequest &r = t.messages.shown[0];
        // The message about the command line itself has no icon, help or file; the messages about
        // a file warn and carry its path as their argument.
        if (message == 61221) {
            QCOMPARE(r.icon, MessageIcon::None);
            QCOMPARE(r.helpContext, 0);
        } else {
            QCOMPARE(r.icon, MessageIcon::Warning);
            // A missing file is said to be missing; the format is explained
            // (with its help) only for a file that is there.
            QCOMPARE(r.helpContext, message == sid::FileNotFound ? 0 : 61222);
            QCOMPARE(r.args, std::vector<std::string>{argument.replace("%D", d).toStdString()});
        }
    } else {
        QVERIFY(t.messages.shown.empty());
    }
    if (window) {
        // The stored path must end at the file name, with the token and the space before it cut
        // off.
        QVERIFY(QString::fromStdString(t.doc().keyboardPath()).endsWith(".kbf"));
        QCOMPARE(t.doc().keys().size(), size_t(3));
        QVERIFY(!t.doc().IsModified());
    }
    t.app.ExitInstance();
}

// Without a bundle there are no texts to look up, so the message carries id 0 and its words
// directly. The file x does not exist either, yet only this message appears: the bundle is checked
// before the file.
void TestStartup::noBundleEndsWithTheLiteralMessage()
{
    test::TestApp t;
    QTemporaryDir empty;
    QVERIFY(!t.app.InitInstance("x MV15", {empty.path().toStdString()}));
    QCOMPARE(t.messages.shown.size(), size_t(1));
    QCOMPARE(t.messages.shown[0].stringId, 0);
    QCOMPARE(t.messages.shown[0].literalText, std::string("Unable to load the resources file morva.nls !"));
    QCOMPARE(t.messages.shown[0].icon, MessageIcon::Error);
}

void TestStartup::aMissingDirectoryEndsSilently()
{
    test::TestApp t;
    // The absent directory stops the start before x is looked for, otherwise a message about the
    // missing file would be recorded.
    t.directories.dirs[AuxiliaryDirectory] = t.dir() + "/absent";
    QVERIFY(!t.app.InitInstance("x MV15", {MORVA_RUNTIME_DIR}));
    QVERIFY(t.messages.shown.empty());
    QVERIFY(!t.app.fetchProductDirectories());
    // Directories keep their case.
    t.directories.dirs[AuxiliaryDirectory] = t.dir();
    QDir(QString::fromStdString(t.dir())).mkdir("Keyboards");
    t.directories.dirs[KeyboardDirectory] = t.dir() + "/Keyboards";
    QVERIFY(t.app.fetchProductDirectories());
    QCOMPARE(t.app.m_keyboardDir, t.dir() + "/Keyboards");
}

// The column "asked" lists the locales start-up must ask the fonts about. Languages are
// three-letter codes while fonts are asked by locale, so jpn leads to a question about ja.
void TestStartup::aLanguageWithoutAFontFallsBackToTheBase_data()
{
    QTest::addColumn<QString>("language"); // the configured language
    QTest::addColumn<QStringList>("fonts"); // locales an installed font can draw
    QTest::addColumn<QString>("loaded");   // the bundle's language; empty for the base
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("Japanese with a CJK font") << "jpn" << QStringList{"ja"} << "jpn" << QStringList{"ja"};
    QTest::newRow("Japanese without one: English") << "jpn" << QStringList{} << "" << QStringList{"ja"};
    QTest::newRow("French") << "fra" << QStringList{"fr"} << "fra" << QStringList{"fr"};
    QTest::newRow("the base is not asked about") << "eng" << QStringList{} << "" << QStringList{};
}

void TestStartup::aLanguageWithoutAFontFallsBackToTheBase()
{
    QFETCH(QString, language);
    QFETCH(QStringList, fonts);
    QFETCH(QString, loaded);
    QFETCH(QStringList, asked);
    test::TestApp t;
    test::ScriptedFonts installed;
    // Locales in "shown" count as drawable; "asked" records the questions put to the fonts during
    // start-up.
    for (const QString &f : fonts)
        installed.shown.insert(f.toStdString());
    t.services.fonts = &installed;
    // Every language used in the rows is listed as available, so only the fonts can cause the
    // fallback.
    t.settings.setSuite(SettingsScope::System, "15.00/Locale", "Available UI Languages", "eng deu fra esp jpn");
    t.settings.setSuite(SettingsScope::User, "15.00/Locale", "Language Search Method", "1");
    t.settings.setSuite(SettingsScope::User, "15.00/Locale", "Default UI Language", language.toStdString());
    // A command line without a space starts without a window or message, which leaves the
    // resources loaded for the checks below.
    QVERIFY(t.app.InitInstance("nospace", {MORVA_RUNTIME_DIR}));
    QCOMPARE(QString::fromStdString(t.app.m_resources.languageCode()), loaded);
    QStringList askedFor;
    for (const std::string &l : installed.asked)
        askedFor << QString::fromStdString(l);
    QCOMPARE(askedFor, asked);
    // The texts are those of the bundle that stayed loaded.
    QCOMPARE(t.services.strings, &t.app.m_resources.strings());
    // For jpn with a font the last locale asked about is ja, and the loaded bundle must name the
    // same one; after a fallback the base bundle answers en.
    QCOMPARE(t.app.text(sid::BundleLocale), loaded.isEmpty() ? std::string("en") : installed.asked.back());
    QVERIFY(t.messages.shown.empty());
    t.app.ExitInstance();
}

void TestStartup::startUpLoadsTheKeysymTableAndHelpPath()
{
    test::TestApp t;
    // [main] names Latin-1, and the section of that name defines the keysym a.
    t.write("keysyms.ini", "[main]\nLatin-1=x\n[Latin-1]\na=61\n");
    QVERIFY(t.app.InitInstance("nospace", {MORVA_RUNTIME_DIR}));
    // Read when first needed, from the file start-up found.
    QVERIFY(t.app.m_keysyms.loadPending());
    QVERIFY(t.app.m_keysyms.find("a"));
    t.app.WinHelp(0x1800A);
    QCOMPARE(t.help.requests.size(), size_t(1));
    QCOMPARE(t.help.requests[0].first, t.dir() + "/solden.hlp");
    // The new file has b in place of a. A reload that merged instead of replacing would still find
    // a.
    t.write("keysyms.ini", "[main]\nLatin-1=x\n[Latin-1]\nb=62\n");
    t.app.reloadKeysymTable();
    QVERIFY(!t.app.m_keysyms.find("a"));
    QVERIFY(t.app.m_keysyms.find("b"));
    t.app.ExitInstance();
    // ExitInstance empties the table and unloads the resources, so nothing may rely on either
    // after it.
    QVERIFY(t.app.m_keysyms.definitions().empty());
    QVERIFY(!t.app.m_resources.isLoaded());
}

// A keysyms.ini larger than any keysym table is not read, at start-up or
// when another program asks for the table to be read again; the user hears
// why.
void TestStartup::aKeysymFileOverItsLimitIsNotRead()
{
    test::TestApp t;
    // The entries are well formed and the filler sits in a comment line, so size alone can stop
    // the reading: 1,048,576 filler bytes and 35 others.
    t.write("keysyms.ini", "[main]\nLatin-1=x\n[Latin-1]\na=61\n; " + std::string(1024 * 1024, 'x') + "\n");
    // The oversized file costs the user the table, not the start.
    QVERIFY(t.app.InitInstance("nospace", {MORVA_RUNTIME_DIR}));
    QCOMPARE(t.messages.ids(), std::vector<int>{sid::FileTooLarge});
    QCOMPARE(t.messages.shown[0].args.at(0), t.path("keysyms.ini"));
    QVERIFY(!t.app.m_keysyms.find("a"));
    // The refusal is reported again on every reload, hence two equal ids.
    t.app.reloadKeysymTable();
    QCOMPARE(t.messages.ids(), (std::vector<int>{sid::FileTooLarge, sid::FileTooLarge}));
    QVERIFY(!t.app.m_keysyms.find("a"));
    t.app.ExitInstance();
}

// The exit code follows the start: 0 for a start that ends without a window, 1 for one that fails.
void TestStartup::realBinaryEndsWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("path without token") << QStringList{MORVA_DATA_DIR "/us.kbf"} << "" << 0;
    QTest::newRow("missing product directory")
        << QStringList{MORVA_DATA_DIR "/us.kbf", "MV15"} << "[Directories]\n2=/no/such/auxiliary\n" << 1;
}

void TestStartup::realBinaryEndsWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);
    QFETCH(int, exitCode);
    if (!QFile::exists(MORVA_RUNTIME_DIR "/morva"))
        QSKIP("the editor is not built here (core-only build)");
    QTemporaryDir config;
    // The child reads its settings from this directory through XDG_CONFIG_HOME, so the settings of
    // the user running the tests play no part.
    QDir(config.path()).mkpath("Brelland");
    QFile f(config.filePath("Brelland/Morva.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(settings.toUtf8());
    // Closing flushes the buffered text; the child could otherwise read an incomplete file.
    f.close();
    QProcess morva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    morva.setProcessEnvironment(env);
    morva.start(MORVA_RUNTIME_DIR "/morva", arguments);
    // A program that opened its window would keep running and fail here after 20 seconds.
    QVERIFY(morva.waitForFinished(20000));
    // The exit code only has a meaning after a normal exit, so this comes first.
    QCOMPARE(morva.exitStatus(), QProcess::NormalExit);
    QCOMPARE(morva.exitCode(), exitCode);
}

// --version answers before Qt looks for a display; anything else is the
// launcher's command line as before.
void TestStartup::versionNeedsNoDisplay()
{
    if (!QFile::exists(MORVA_RUNTIME_DIR "/morva"))
        QSKIP("the editor is not built here (core-only build)");
    QProcess morva;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display named and the xcb plugin forced, creating a GUI application would abort.
    // Exit code 0 therefore shows that the version was printed before that point.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    morva.setProcessEnvironment(env);
    morva.start(MORVA_RUNTIME_DIR "/morva", {"--version"});
    QVERIFY(morva.waitForFinished(20000));
    QCOMPARE(morva.exitStatus(), QProcess::NormalExit);
    QCOMPARE(morva.exitCode(), 0);
    QCOMPARE(morva.readAllStandardOutput(), QByteArray("morva " MORVA_VERSION "\n"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
