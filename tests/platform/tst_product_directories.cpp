// Where the program finds its directories: an installed program gives each
// user a keyboard directory of their own, made on first use from the
// installed keyboards and never written over; the build tree's program and
// a directory set in the settings are used as they are.
#include "platform/file_transaction.h"
#include "platform/product_directories.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace morva;

class TestProductDirectories : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anInstalledProgramGivesEachUserAKeyboardDirectory();
    void theBuildTreesProgramAndASettingAreUsedAsTheyAre();

private:
    std::string path(const QString &name) const { return m_root->filePath(name).toStdString(); }
    std::unique_ptr<QTemporaryDir> m_root;
    QByteArray m_dataHome, m_home;
};

void TestProductDirectories::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_dataHome = qgetenv("XDG_DATA_HOME");
    m_home = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root->filePath("data")));
    // An installed program: no help file beside it, its share folder above.
    QVERIFY(QDir().mkpath(m_root->filePath("usr/bin")));
    QVERIFY(QDir().mkpath(m_root->filePath("usr/share/morva/keyboards")));
    QVERIFY(writeFileAtomically(path("usr/share/morva/keyboards/us.kbf"), "[main]\nKeyboardLayout=pc105.kbt\n"));
    QVERIFY(writeFileAtomically(path("usr/share/morva/keyboards/pc105.kbt"), "layout"));
}

void TestProductDirectories::cleanup()
{
    qputenv("XDG_DATA_HOME", m_dataHome);
    qputenv("HOME", m_home);
}

void TestProductDirectories::anInstalledProgramGivesEachUserAKeyboardDirectory()
{
    MemorySettingsStore settings;
    const std::string app = path("usr/bin");
    const std::string bundled = bundledKeyboardDirectory(app);
    QCOMPARE(bundled, path("usr/share/morva/keyboards"));
    const std::string own = path("data/morva/keyboards");
    QCOMPARE(defaultProductDirectories(app).at(KeyboardDirectory), own);
    QCOMPARE(SettingsDirectories(settings, defaultProductDirectories(app), bundled).directory(KeyboardDirectory), own);
    // Filled with a copy of every installed file.
    QCOMPARE(QDir(QString::fromStdString(own)).entryList(QDir::Files), (QStringList{"pc105.kbt", "us.kbf"}));
    std::string bytes;
    QVERIFY(readWholeFile(own + "/us.kbf", bytes));
    QCOMPARE(bytes, std::string("[main]\nKeyboardLayout=pc105.kbt\n"));
    QVERIFY(!QDir(m_root->filePath("data/morva")).entryList({".morva-keyboards-*"}, QDir::AllEntries | QDir::Hidden).size());

    // The user's own from then on: what they changed or removed stays so.
    QVERIFY(writeFileAtomically(own + "/us.kbf", "mine"));
    QVERIFY(QFile::remove(QString::fromStdString(own + "/pc105.kbt")));
    QCOMPARE(SettingsDirectories(settings, defaultProductDirectories(app), bundled).directory(KeyboardDirectory), own);
    QVERIFY(readWholeFile(own + "/us.kbf", bytes));
    QCOMPARE(bytes, std::string("mine"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(own + "/pc105.kbt")));

    // ~/.local/share without XDG_DATA_HOME; the installed keyboards with neither.
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(m_root->filePath("home")));
    QCOMPARE(defaultProductDirectories(app).at(KeyboardDirectory), path("home/.local/share/morva/keyboards"));
    qunsetenv("HOME");
    QCOMPARE(defaultProductDirectories(app).at(KeyboardDirectory), bundled);
}

void TestProductDirectories::theBuildTreesProgramAndASettingAreUsedAsTheyAre()
{
    // The build tree's program lies beside its help file.
    QVERIFY(QDir().mkpath(m_root->filePath("build/bin/keyboards")));
    QVERIFY(writeFileAtomically(path("build/bin/solden.hlp"), "help"));
    QCOMPARE(bundledKeyboardDirectory(path("build/bin")), std::string());
    QCOMPARE(defaultProductDirectories(path("build/bin")).at(KeyboardDirectory), path("build/bin/keyboards"));

    // A keyboard directory the user set is theirs: nothing is made there.
    MemorySettingsStore settings;
    settings.setValue("Directories/0", path("chosen"));
    const std::string app = path("usr/bin");
    QCOMPARE(SettingsDirectories(settings, defaultProductDirectories(app), bundledKeyboardDirectory(app))
                 .directory(KeyboardDirectory),
             path("chosen"));
    QVERIFY(!QFileInfo::exists(m_root->filePath("chosen")));
    QVERIFY(!QFileInfo::exists(m_root->filePath("data/morva/keyboards")));
}

QTEST_GUILESS_MAIN(TestProductDirectories)
#include "tst_product_directories.moc"
