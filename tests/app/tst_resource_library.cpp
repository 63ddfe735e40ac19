#include "app/resource_library.h"
#include "platform/file_transaction.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace morva;

class TestResourceLibrary : public QObject {
    Q_OBJECT
private slots:
    void init();
    void languageChoiceLoadsItsBundle_data();
    void languageChoiceLoadsItsBundle();
    void namesAreFoundWhateverTheirCase();
    void searchDirectoriesInOrder();
    void nothingLoadsWithoutABundle();
    void bundlesHoldTheSameStringsAndTheMenus();
    void aMissingStringShowsItsId();

private:
    std::string dir() const { return m_dir->path().toStdString(); }
    void copyBundle(const char *from, const QString &to, QTemporaryDir &dir)
    {
        QVERIFY(QFile::copy(QString(MORVA_RUNTIME_DIR "/") + from, dir.filePath(to)));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestResourceLibrary::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    copyBundle("MORVA.NLS", "MORVA.NLS", *m_dir);
    copyBundle("morva.deu.nls", "morva.deu.nls", *m_dir);
}

void TestResourceLibrary::languageChoiceLoadsItsBundle_data()
{
    QTest::addColumn<QString>("available");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("damaged"); // a file name written with junk first
    QTest::addColumn<QString>("loaded");
    QTest::newRow("German system") << "eng deu" << 0x07 << "" << "morva.deu.nls";
    QTest::newRow("English: no morva.eng.nls, base") << "eng deu" << 0x09 << "" << "MORVA.NLS";
    QTest::newRow("no settings: base") << "" << 0x07 << "" << "MORVA.NLS";
    QTest::newRow("damaged translation: base") << "eng deu" << 0x07 << "morva.deu.nls" << "MORVA.NLS";
}

void TestResourceLibrary::languageChoiceLoadsItsBundle()
{
    QFETCH(QString, available);
    QFETCH(int, system);
    QFETCH(QString, damaged);
    QFETCH(QString, loaded);
    if (!damaged.isEmpty()) {
        QFile::remove(m_dir->filePath(damaged));
        QVERIFY(writeFileAtomically(m_dir->filePath(damaged).toStdString(), std::string(300, '\x07')));
    }
    MemorySettingsStore settings;
    if (!available.isEmpty())
        settings.setSuite(SettingsScope::System, "15.00/Locale", "Available UI Languages", available.toStdString());
    ResourceLibrary lib;
    QVERIFY(lib.load("MORVA.NLS", {dir()}, settings, system));
    QCOMPARE(QFileInfo(QString::fromStdString(lib.loadedPath())).fileName(), loaded);
    QCOMPARE(lib.strings().text(61443), std::string(loaded == "MORVA.NLS" ? "Untitled" : "Unbenannt"));
}

void TestResourceLibrary::namesAreFoundWhateverTheirCase()
{
    QTemporaryDir other;
    copyBundle("MORVA.NLS", "morva.nls", other);
    copyBundle("morva.deu.nls", "Morva.DEU.Nls", other);
    MemorySettingsStore settings;
    settings.setSuite(SettingsScope::System, "15.00/Locale", "Available UI Languages", "deu");
    ResourceLibrary lib;
    QVERIFY(lib.load("MORVA.NLS", {other.path().toStdString()}, settings, 0x07));
    QVERIFY(QString::fromStdString(lib.loadedPath()).endsWith("Morva.DEU.Nls"));
}

void TestResourceLibrary::searchDirectoriesInOrder()
{
    QTemporaryDir empty;
    ResourceLibrary lib;
    QVERIFY(lib.loadFile("MORVA.NLS", {empty.path().toStdString(), "/no/such/dir", dir()}));
    QCOMPARE(QString::fromStdString(lib.loadedPath()), m_dir->filePath("MORVA.NLS"));
}

void TestResourceLibrary::nothingLoadsWithoutABundle()
{
    QTemporaryDir empty;
    QVERIFY(writeFileAtomically(empty.filePath("MORVA.NLS").toStdString(), "not a bundle"));
    ResourceLibrary lib;
    QVERIFY(!lib.load("MORVA.NLS", {empty.path().toStdString()}, MemorySettingsStore(), 0x09));
    QVERIFY(!lib.isLoaded());
}

void TestResourceLibrary::bundlesHoldTheSameStringsAndTheMenus()
{
    ResourceLibrary english, german;
    QVERIFY(english.loadFile("MORVA.NLS", {dir()}));
    // Every id the program shows is in the English bundle...
    for (int id : {116, 117, 118, 61211, 61217, 61218, 61221, 61222, 61225, 61226, 61227, 61228, 61239, 61243, 61244,
                   61247, 61250, 61440, 61441, 61443, 61444, 61696, 61697, 61698, 61730, 61747})
        QVERIFY2(english.strings().contains(id), qPrintable(QString::number(id)));
    QJsonObject menus = QJsonDocument::fromJson(english.resource("menus.json")).object();
    QVERIFY(menus.contains("128"));
    QVERIFY(menus.contains("139"));
    QVERIFY(!english.resource("toolbar128.xpm").isEmpty());
    QVERIFY(!english.resource("icon128.xpm").isEmpty());
    QVERIFY(!english.resource("cursor149.xpm").isEmpty());
    QVERIFY(!english.resource("cursor150.xpm").isEmpty());
    StringTable en = english.strings();
    english.unload();
    // ...and the German one is complete.
    QVERIFY(german.loadFile("morva.deu.nls", {dir()}));
    for (int id = 100; id < 70000; ++id)
        QVERIFY2(en.contains(id) == german.strings().contains(id), qPrintable(QString::number(id)));
}

void TestResourceLibrary::aMissingStringShowsItsId()
{
    StringTable t = StringTable::parse("# comment\n61221\tRefused %1 and %2, 100%%\nbad line\n12x\tno\n");
    QCOMPARE(t.format(61221, {"a", "b"}), std::string("Refused a and b, 100%"));
    QCOMPARE(t.text(61222), std::string("61222"));
    QCOMPARE(t.format(61221, {}), std::string("Refused  and , 100%"));
}

QTEST_GUILESS_MAIN(TestResourceLibrary)
#include "tst_resource_library.moc"
