// morva-kbf import-xkb: desktop layouts read offline through libxkbcommon
// give the keyboards import-x reads from an X server with that layout.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tool/kbf_run.h"

// Tests the import, find and desktop install commands of morva-kbf from outside: a test starts the
// built program as a child process and judges it by its exit code, its standard error and the
// files it leaves. Before each run of a test, init() makes a new keyboard directory, and run(),
// file() and read() all work inside it, so no run sees what an earlier one wrote. Tests with a
// _data partner run once for each row of its table. The runner points XDG_CONFIG_HOME at the
// config folder of the same directory, which is why the desktop install can be checked, and
// emptied again, without touching the user's own settings.
class TestImportXkb : public QObject {
    Q_OBJECT
private slots:
    void init();
    void theBundledKeyboardsAreTheirDesktopLayouts_data();
    void theBundledKeyboardsAreTheirDesktopLayouts();
    void realLayoutsOpenAndSaveTheSame_data();
    void realLayoutsOpenAndSaveTheSame();
    void refusedImportsWriteNothing_data();
    void refusedImportsWriteNothing();
    void anExistingFileIsNeverReplaced();
    void theLayoutTemplateIsTheOneTheLayoutNeeds_data();
    void theLayoutTemplateIsTheOneTheLayoutNeeds();
    void keysNoOutlineHoldsAreListed();
    void levelsNotCarriedAreSaidOfTheLayoutByTheCaps();
    void installAndUninstallForTheDesktop();
    void aDescriptionInAnEightBitLocaleIsListedAsItsLetters();

private:
    using Run = test::KbfRun;
    // A run that has not finished after 30 seconds comes back with code -1 and no output, which
    // equals none of the codes the tests expect.
    Run run(const QStringList &arguments) { return test::runMorvaKbf(m_dir->path(), arguments); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // A file that cannot be opened reads as empty bytes and raises no failure here; the comparison
    // in the caller has to notice it.
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Held by pointer so that init() can put a new folder in its place. The assignment destroys
    // the earlier QTemporaryDir, which deletes that folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and again for every data row. The rows rely on it:
// two of them import to fr.kbf, and the second would be refused if the file of the first were
// still there.
void TestImportXkb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The one layout template each test starts with. If the copy fails, Qt Test skips the test
    // function instead of running it on an incomplete folder.
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/pc105.kbt", file("pc105.kbt")));
}

void TestImportXkb::theBundledKeyboardsAreTheirDesktopLayouts_data()
{
    // data/us.kbf, de.kbf and fr.kbf are what import-x reads from a virtual
    // X server set to these layouts (the xserver test x_exports checks that).
    QTest::addColumn<QString>("layout");
    // The name and description are part of the bytes compared, so they have to match those in the
    // bundled file exactly.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("joined"); // each value given as --option=value
    QTest::newRow("us") << "us" << "US English" << "US keyboard, 105 keys" << false;
    QTest::newRow("de") << "de" << "German" << "German keyboard, 105 keys" << false;
    QTest::newRow("fr") << "fr" << "French" << "French keyboard (AZERTY), 105 keys" << false;
    QTest::newRow("fr, values after =") << "fr" << "French" << "French keyboard (AZERTY), 105 keys" << true;
}

// Imports a layout with the bundled keyboard's name and description and expects the bundled file
// back byte for byte.
void TestImportXkb::theBundledKeyboardsAreTheirDesktopLayouts()
{
    QFETCH(QString, layout);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, joined);
    const QStringList options{"--layout", "pc105.kbt", "--xkb-layout", layout, "--name", name, "--description", description};
    QStringList args{"import-xkb", layout + ".kbf"};
    // Walks the list in pairs, an option and then its value, so the list must keep an even length.
    // Joined, the first pair becomes the one argument "--layout=pc105.kbt"; otherwise it stays
    // two, "--layout" and "pc105.kbt". No shell takes part, so a description with spaces remains a
    // single argument.
    for (qsizetype i = 0; i < options.size(); i += 2)
        args << (joined ? QStringList{options[i] + "=" + options[i + 1]} : options.mid(i, 2));
    const Run r = run(args);
    QVERIFY2(r.code == 0, r.err.constData());
    QFile bundled(MORVA_DATA_DIR "/" + layout + ".kbf");
    // Checked, because an unreadable bundled file would otherwise be compared as empty bytes.
    QVERIFY(bundled.open(QIODevice::ReadOnly));
    QCOMPARE(read(layout + ".kbf"), bundled.readAll());
}

void TestImportXkb::realLayoutsOpenAndSaveTheSame_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QByteArray>("qKey"); // the Q key's line: the layout really was compiled
    // The four columns after R each hold a keysym in hexadecimal and its name: 71@q is 0x71, the
    // letter q. Where a layout has nothing further on the key, as here, the second pair repeats
    // the first.
    QTest::newRow("us") << "us" << "" << QByteArray("10=R 71@q 51@Q 71@q 51@Q");
    QTest::newRow("de") << "de" << "" << QByteArray("10=R 71@q 51@Q 40@at 7d9@Greek_OMEGA");
    QTest::newRow("fr") << "fr" << "" << QByteArray("10=R 61@a 41@A e6@ae c6@AE");
    QTest::newRow("ru") << "ru" << ""
                        << QByteArray("10=R 6ca@Cyrillic_shorti 6ea@Cyrillic_SHORTI 6ca@Cyrillic_shorti 6ea@Cyrillic_SHORTI");
    // The last column is 0@NoSymbol: three levels of this key carry a character and the fourth
    // stays empty.
    QTest::newRow("gr") << "gr" << "" << QByteArray("10=R 3b@semicolon 3a@colon b7@periodcentered 0@NoSymbol");
    QTest::newRow("jp") << "jp" << "" << QByteArray("10=R 71@q 51@Q 71@q 51@Q");
    QTest::newRow("us dvorak") << "us" << "dvorak"
                               << QByteArray("10=R 27@apostrophe 22@quotedbl fe51@dead_acute fe57@dead_diaeresis");
    QTest::newRow("de neo") << "de" << "neo" << QByteArray("10=R 78@x 58@X aae@ellipsis 7ee@Greek_xi");
}

// Imports a layout, then checks that opening and saving the result changes nothing in it.
void TestImportXkb::realLayoutsOpenAndSaveTheSame()
{
    QFETCH(QString, layout);
    QFETCH(QString, variant);
    QFETCH(QByteArray, qKey);
    QStringList args{"import-xkb", "new.kbf", "--layout", "pc105.kbt", "--xkb-layout", layout};
    // An empty variant means the option is left out altogether, not passed with an empty value.
    if (!variant.isEmpty())
        args << "--xkb-variant" << variant;
    const Run imported = run(args);
    QVERIFY2(imported.code == 0, imported.err.constData());
    const QByteArray bytes = read("new.kbf");
    // Splitting first makes this a match of the whole line. A plain search in the bytes would also
    // accept the text inside a longer line, such as one whose key code merely ends in 10.
    QVERIFY2(bytes.split('\n').contains(qKey), bytes.constData());
    // The first pass saves what the import wrote, the second what the program itself saved. Both
    // are held against the imported bytes, so a slow drift from save to save would show too.
    for (int pass = 0; pass < 2; ++pass) {
        const Run saved = run({"resave", "new.kbf"});
        QVERIFY2(saved.code == 0, saved.err.constData());
        QCOMPARE(read("new.kbf"), bytes);
    }
    QCOMPARE(run({"dump", "new.kbf"}).code, 0);
}

void TestImportXkb::refusedImportsWriteNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("says");
    // Complete except for --xkb-layout, so the list alone is already a refusal; the rows that
    // extend it add one more mistake each. Code 2 goes with a command line that is answered with
    // the usage text, code 1 with a well-formed request for a layout or variant that does not
    // exist.
    const QStringList base{"import-xkb", "new.kbf", "--layout", "pc105.kbt"};
    QTest::newRow("no layout named") << base << 2 << QByteArray("usage:");
    QTest::newRow("empty layout") << base + QStringList{"--xkb-layout", ""} << 2 << QByteArray("usage:");
    QTest::newRow("unknown layout") << base + QStringList{"--xkb-layout", "no-such-layout"} << 1
                                    << QByteArray("no-such-layout");
    // The message is expected to join layout and variant as de(no-such-variant), so it shows which
    // of the two names was wrong.
    QTest::newRow("unknown variant") << base + QStringList{"--xkb-layout", "de", "--xkb-variant", "no-such-variant"}
                                     << 1 << QByteArray("de(no-such-variant)");
    QTest::newRow("import-x has no desktop layout")
        << QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--xkb-layout", "de"} << 2 << QByteArray("usage:");
    // The same command line without --layout is a usage error for import-x, while import-xkb picks
    // a template itself.
    QTest::newRow("import-x has no layout template of its own")
        << QStringList{"import-x", "new.kbf"} << 2 << QByteArray("usage:");
}

void TestImportXkb::refusedImportsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, says);
    const Run r = run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(says), r.err.constData());
    // The folder is new for each row, so a new.kbf found here could only come from the refused
    // run.
    QVERIFY(!QFile::exists(file("new.kbf")));
}

void TestImportXkb::anExistingFileIsNeverReplaced()
{
    QFile f(file("mine.kbf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    // Closed before the program starts, so that the buffered bytes are on disk when it looks at
    // the file.
    f.close();
    const Run r = run({"import-xkb", "mine.kbf", "--layout", "pc105.kbt", "--xkb-layout", "de"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("import-xkb writes a new keyboard file only"), r.err.constData());
    QCOMPARE(read("mine.kbf"), QByteArray("mine"));
}

void TestImportXkb::theLayoutTemplateIsTheOneTheLayoutNeeds_data()
{
    // Without --layout, import-xkb takes the template whose outlines hold
    // the keys the layout types otherwise than us, and says which.
    QTest::addColumn<QString>("layout");
    // Given without its extension, as the message prints it; the test adds .kbt where it looks
    // into the keyboard file.
    QTest::addColumn<QString>("layoutTemplate");
    QTest::addColumn<QByteArray>("keyLine");  // a key of the layout that only that template holds
    QTest::addColumn<QStringList>("finds");   // characters find then finds, typed by nothing else
    QTest::newRow("jp") << "jp" << "jp106" << QByteArray("73=R 5c@backslash 5f@underscore 5c@backslash 5f@underscore")
                        << QStringList{"_", "\\"};
    QTest::newRow("br") << "br" << "abnt2" << QByteArray("73=R 2f@slash 3f@question b0@degree bf@questiondown")
                        << QStringList();
    QTest::newRow("de") << "de" << "pc105" << QByteArray("C=R df@ssharp 3f@question 5c@backslash bf@questiondown")
                        << QStringList();
}

void TestImportXkb::theLayoutTemplateIsTheOneTheLayoutNeeds()
{
    QFETCH(QString, layout);
    QFETCH(QString, layoutTemplate);
    QFETCH(QByteArray, keyLine);
    QFETCH(QStringList, finds);
    // init() supplies pc105.kbt alone. With these two, the folder holds every template the rows
    // name.
    for (const char *name : {"jp106.kbt", "abnt2.kbt"})
        QVERIFY(QFile::copy(QString(MORVA_DATA_DIR "/") + name, file(name)));
    const Run r = run({"import-xkb", "new.kbf", "--xkb-layout", layout});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(r.err.contains(QString("The layout %1 needs the layout template %2").arg(layout, layoutTemplate).toUtf8()),
             r.err.constData());
    // "no outline" is the wording used for keys the template cannot hold, so its absence means
    // that no key of the layout was dropped.
    QVERIFY2(!r.err.contains("no outline"), r.err.constData());
    // The line break belongs to the match, so nothing may follow the template's file name.
    QVERIFY(read("new.kbf").contains("KeyboardLayout=" + layoutTemplate.toUtf8() + ".kbt\n"));
    QVERIFY(read("new.kbf").split('\n').contains(keyLine));
    // Exit code 0 from find means the character can be typed. Rows with an empty list skip this
    // check.
    for (const QString &character : finds) {
        const Run found = run({"find", "new.kbf", character});
        QVERIFY2(found.code == 0, qPrintable(character + ": " + found.err));
    }
}

void TestImportXkb::keysNoOutlineHoldsAreListed()
{
    // jp on the 105-key template: its Ro, Yen and Katakana/Hiragana keys
    // have no outline there; the keyboard is made all the same.
    const Run r = run({"import-xkb", "new.kbf", "--layout", "pc105.kbt", "--xkb-layout", "jp"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains("These keys of the layout jp have no outline on the layout template pc105.kbt and are left out: "
                            "Ro (\\ _), Katakana/Hiragana (Hiragana_Katakana Romaji), Yen (\\ |)"),
             r.err.constData());
    // With Ro left out, no key types the underscore any more, and find ends with 1. On jp106.kbt
    // the same search succeeds.
    QCOMPARE(run({"find", "new.kbf", "_"}).code, 1);
}

void TestImportXkb::levelsNotCarriedAreSaidOfTheLayoutByTheCaps()
{
    // German's ß key (the US "-") has U1E9E at a level the four columns
    // lack: said of the layout, not of a session, and named as its cap.
    const Run r = run({"import-xkb", "new.kbf", "--xkb-layout", "de"});
    QCOMPARE(r.code, 0);
    // The bytes c3 9f are ß in UTF-8. The line break at the end pins the list down to this one key
    // and symbol.
    QVERIFY2(r.err.contains("everything these keys do in the layout de; the rest is left out: \xc3\x9f: U1E9E\n"),
             r.err.constData());
    QVERIFY(!r.err.contains("session"));
}

// install-xkb writes into $XDG_CONFIG_HOME/xkb, which the runner puts in
// the test's folder; uninstall-xkb takes out what it wrote.
void TestImportXkb::installAndUninstallForTheDesktop()
{
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/de.kbf", file("de.kbf")));
    const QString xkb = file("config/xkb");
    Run r = run({"install-xkb", "de.kbf"});
    QVERIFY2(r.code == 0, r.err.constData());
    // Without --name the layout is called morva_ and the file's base name, here morva_de.
    QVERIFY(read("config/xkb/symbols/morva_de").startsWith("// Morva layout morva_de"));
    QVERIFY(read("config/xkb/rules/evdev.xml").contains("<description>German keyboard, 105 keys</description>"));
    QVERIFY(!QFileInfo::exists(xkb + "/rules/evdev")); // the system's rules serve
    // The same keyboard under a second name stands beside the first installation and does not
    // replace it.
    r = run({"install-xkb", "de.kbf", "--name", "mine"});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(QFileInfo::exists(xkb + "/symbols/mine"));

    // The desktop's own name is refused; nothing changes.
    const QByteArray list = read("config/xkb/rules/evdev.xml");
    r = run({"install-xkb", "de.kbf", "--name", "de"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("already has a layout de"), r.err.constData());
    QCOMPARE(read("config/xkb/rules/evdev.xml"), list);
    QVERIFY(!QFileInfo::exists(xkb + "/symbols/de"));

    // An option without its value is a usage error, code 2, unlike the empty value tried next,
    // which ends with 1.
    QCOMPARE(run({"install-xkb", "de.kbf", "--name"}).code, 2);
    // An empty name is no name: refused, not taken for the default.
    r = run({"install-xkb", "de.kbf", "--name", ""});
    QCOMPARE(r.code, 1);
    QCOMPARE(read("config/xkb/rules/evdev.xml"), list);
    // Another keyboard of the same default name (DE.kbf, morva_de) does not
    // take the first one's place.
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/fr.kbf", file("DE.kbf")));
    r = run({"install-xkb", "DE.kbf"});
    QCOMPARE(r.code, 1);
    // The refusal names the full path of the keyboard that holds the place. The path is compared
    // in the locale's encoding, which is how standard error carries it.
    QVERIFY2(r.err.contains("installed from " + file("de.kbf").toLocal8Bit()), r.err.constData());
    QCOMPARE(read("config/xkb/rules/evdev.xml"), list);
    // The same keyboard, however its path is spelt, installs over its own.
    r = run({"install-xkb", "./de.kbf"});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(run({"uninstall-xkb"}).code, 2);
    QCOMPARE(run({"uninstall-xkb", "morva_de"}).code, 0);
    QCOMPARE(run({"uninstall-xkb", "mine"}).code, 0);
    // The name was removed a moment ago, so a second removal finds nothing and fails with 1.
    QCOMPARE(run({"uninstall-xkb", "mine"}).code, 1);
    // Subfolders count as entries, so symbols and rules have to be gone as well, not just the
    // files in them. A missing xkb folder also gives an empty list.
    QCOMPARE(QDir(xkb).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Under a locale of an 8-bit code page (ISO-8859-1, made here with
// localedef), the keyboard's description is in that code page; the layout
// list, which is UTF-8, gets its letters.
void TestImportXkb::aDescriptionInAnEightBitLocaleIsListedAsItsLetters()
{
    const QString locales = file("locales");
    QVERIFY(QDir().mkpath(locales));
    QProcess localedef;
    // The output name contains a slash, which makes localedef write the locale into that folder
    // and not into the system's archive, so no special rights are needed.
    localedef.start("localedef", {"-i", "de_DE", "-f", "ISO-8859-1", locales + "/de_DE.ISO-8859-1"});
    QVERIFY(localedef.waitForFinished(60000));
    QVERIFY2(localedef.exitCode() == 0, localedef.readAllStandardError().constData());
    QFile kbf(file("latin.kbf"));
    QVERIFY(kbf.open(QIODevice::WriteOnly));
    // In ISO-8859-1 the bytes e9, e0 and bd are é, à and ½. Taken as UTF-8 they would be invalid,
    // so the program has to convert them by the locale.
    kbf.write("[main]\nKeyboardLayout=pc105.kbt\nname=Latin\ndesc=Clavier \xe9t\xe9 \xe0 \xbd\n[keys]\n");
    kbf.close();
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LOCPATH leads the C library to the locale just built, and LC_ALL overrides whatever LANG or
    // LC_* variables the test inherited.
    env.insert("LOCPATH", locales);
    env.insert("LC_ALL", "de_DE.ISO-8859-1");
    // The same place the shared runner uses, so read() finds the installed list under config/.
    env.insert("XDG_CONFIG_HOME", file("config"));
    install.setProcessEnvironment(env);
    install.start(MORVA_RUNTIME_DIR "/morva-kbf", {"--keyboard-dir", m_dir->path(), "install-xkb", file("latin.kbf")});
    QVERIFY(install.waitForFinished(30000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    // Each letter now takes two bytes: e9 has become c3 a9, e0 is c3 a0 and bd is c2 bd.
    QVERIFY2(read("config/xkb/rules/evdev.xml").contains("<description>Clavier \xc3\xa9t\xc3\xa9 \xc3\xa0 \xc2\xbd</description>"),
             read("config/xkb/rules/evdev.xml").constData());
}

// Runs the tests under QCoreApplication, so they need no display themselves.
QTEST_GUILESS_MAIN(TestImportXkb)
#include "tst_import_xkb.moc"

