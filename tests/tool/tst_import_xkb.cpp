// morva-kbf import-xkb: desktop layouts read offline through libxkbcommon
// give the keyboards import-x reads from an X server with that layout.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tool/kbf_run.h"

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
    void installAndUninstallForTheDesktop();

private:
    using Run = test::KbfRun;
    Run run(const QStringList &arguments) { return test::runMorvaKbf(m_dir->path(), arguments); }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestImportXkb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/pc105.kbt", file("pc105.kbt")));
}

void TestImportXkb::theBundledKeyboardsAreTheirDesktopLayouts_data()
{
    // data/us.kbf, de.kbf and fr.kbf are what import-x reads from a virtual
    // X server set to these layouts (the xserver test x_exports checks that).
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("joined"); // each value given as --option=value
    QTest::newRow("us") << "us" << "US English" << "US keyboard, 105 keys" << false;
    QTest::newRow("de") << "de" << "German" << "German keyboard, 105 keys" << false;
    QTest::newRow("fr") << "fr" << "French" << "French keyboard (AZERTY), 105 keys" << false;
    QTest::newRow("fr, values after =") << "fr" << "French" << "French keyboard (AZERTY), 105 keys" << true;
}

void TestImportXkb::theBundledKeyboardsAreTheirDesktopLayouts()
{
    QFETCH(QString, layout);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, joined);
    const QStringList options{"--layout", "pc105.kbt", "--xkb-layout", layout, "--name", name, "--description", description};
    QStringList args{"import-xkb", layout + ".kbf"};
    for (qsizetype i = 0; i < options.size(); i += 2)
        args << (joined ? QStringList{options[i] + "=" + options[i + 1]} : options.mid(i, 2));
    const Run r = run(args);
    QVERIFY2(r.code == 0, r.err.constData());
    QFile bundled(MORVA_DATA_DIR "/" + layout + ".kbf");
    QVERIFY(bundled.open(QIODevice::ReadOnly));
    QCOMPARE(read(layout + ".kbf"), bundled.readAll());
}

void TestImportXkb::realLayoutsOpenAndSaveTheSame_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QByteArray>("qKey"); // the Q key's line: the layout really was compiled
    QTest::newRow("us") << "us" << "" << QByteArray("10=R 71@q 51@Q 71@q 51@Q");
    QTest::newRow("de") << "de" << "" << QByteArray("10=R 71@q 51@Q 40@at 7d9@Greek_OMEGA");
    QTest::newRow("fr") << "fr" << "" << QByteArray("10=R 61@a 41@A e6@ae c6@AE");
    QTest::newRow("ru") << "ru" << ""
                        << QByteArray("10=R 6ca@Cyrillic_shorti 6ea@Cyrillic_SHORTI 6ca@Cyrillic_shorti 6ea@Cyrillic_SHORTI");
    QTest::newRow("gr") << "gr" << "" << QByteArray("10=R 3b@semicolon 3a@colon b7@periodcentered 0@NoSymbol");
    QTest::newRow("jp") << "jp" << "" << QByteArray("10=R 71@q 51@Q 71@q 51@Q");
    QTest::newRow("us dvorak") << "us" << "dvorak"
                               << QByteArray("10=R 27@apostrophe 22@quotedbl fe51@dead_acute fe57@dead_diaeresis");
    QTest::newRow("de neo") << "de" << "neo" << QByteArray("10=R 78@x 58@X aae@ellipsis 7ee@Greek_xi");
}

void TestImportXkb::realLayoutsOpenAndSaveTheSame()
{
    QFETCH(QString, layout);
    QFETCH(QString, variant);
    QFETCH(QByteArray, qKey);
    QStringList args{"import-xkb", "new.kbf", "--layout", "pc105.kbt", "--xkb-layout", layout};
    if (!variant.isEmpty())
        args << "--xkb-variant" << variant;
    const Run imported = run(args);
    QVERIFY2(imported.code == 0, imported.err.constData());
    const QByteArray bytes = read("new.kbf");
    QVERIFY2(bytes.split('\n').contains(qKey), bytes.constData());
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
    const QStringList base{"import-xkb", "new.kbf", "--layout", "pc105.kbt"};
    QTest::newRow("no layout named") << base << 2 << QByteArray("usage:");
    QTest::newRow("empty layout") << base + QStringList{"--xkb-layout", ""} << 2 << QByteArray("usage:");
    QTest::newRow("unknown layout") << base + QStringList{"--xkb-layout", "no-such-layout"} << 1
                                    << QByteArray("no-such-layout");
    QTest::newRow("unknown variant") << base + QStringList{"--xkb-layout", "de", "--xkb-variant", "no-such-variant"}
                                     << 1 << QByteArray("de(no-such-variant)");
    QTest::newRow("import-x has no desktop layout")
        << QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--xkb-layout", "de"} << 2 << QByteArray("usage:");
    QTest::newRow("no layout template") << QStringList{"import-xkb", "new.kbf", "--xkb-layout", "de"} << 2
                                        << QByteArray("usage:");
}

void TestImportXkb::refusedImportsWriteNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, says);
    const Run r = run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(says), r.err.constData());
    QVERIFY(!QFile::exists(file("new.kbf")));
}

void TestImportXkb::anExistingFileIsNeverReplaced()
{
    QFile f(file("mine.kbf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    const Run r = run({"import-xkb", "mine.kbf", "--layout", "pc105.kbt", "--xkb-layout", "de"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("import-xkb writes a new keyboard file only"), r.err.constData());
    QCOMPARE(read("mine.kbf"), QByteArray("mine"));
}

// install-xkb writes into $XDG_CONFIG_HOME/xkb, which the runner puts in
// the test's folder; uninstall-xkb takes out what it wrote.
void TestImportXkb::installAndUninstallForTheDesktop()
{
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/de.kbf", file("de.kbf")));
    const QString xkb = file("config/xkb");
    Run r = run({"install-xkb", "de.kbf"});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(read("config/xkb/symbols/morva_de").startsWith("// Morva layout morva_de"));
    QVERIFY(read("config/xkb/rules/evdev.xml").contains("<description>German keyboard, 105 keys</description>"));
    QVERIFY(read("config/xkb/rules/evdev").contains("! include %S/evdev"));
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

    QCOMPARE(run({"install-xkb", "de.kbf", "--name"}).code, 2);
    QCOMPARE(run({"uninstall-xkb"}).code, 2);
    QCOMPARE(run({"uninstall-xkb", "morva_de"}).code, 0);
    QCOMPARE(run({"uninstall-xkb", "mine"}).code, 0);
    QCOMPARE(run({"uninstall-xkb", "mine"}).code, 1);
    QCOMPARE(QDir(xkb).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestImportXkb)
#include "tst_import_xkb.moc"
