/*
 * Checks which bundle ResourceLibrary loads for a language and a list of directories, and that the
 * translated bundles and help files match the English ones. Each test works on a fresh directory
 * of copied bundles, so it may damage them. The comparison reduces texts and menus to the parts a
 * translation must keep, using the helpers shape, blanked and clashingMnemonics. Bundles share one
 * place in Qt's resource tree, so a test that needs two of them copies what it wants from the
 * first and unloads it before loading the second.
 */
#include "app/resource_library.h"
#include "platform/file_transaction.h"
#include "platform/help_file.h"
#include "platform/string_ids.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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
    void everyTranslationMatchesTheBase_data();
    void everyTranslationMatchesTheBase();

private:
    std::string dir() const { return m_dir->path().toStdString(); }
    void copyBundle(const char *from, const QString &to, QTemporaryDir &dir)
    {
        QVERIFY(QFile::copy(QString(MORVA_RUNTIME_DIR "/") + from, dir.filePath(to)));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls init before each test function and before each data row. Replacing m_dir deletes the
// directory of the previous run, so a bundle damaged in one row is whole again in the next.
void TestResourceLibrary::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    copyBundle("MORVA.NLS", "MORVA.NLS", *m_dir);
    for (const char *bundle : {"morva.deu.nls", "morva.fra.nls", "morva.esp.nls", "morva.jpn.nls"})
        copyBundle(bundle, bundle, *m_dir);
}

// The system's language is taken if it is listed, otherwise the first one listed: 0x10 with fra
// esp jpn loads morva.fra.nls. If the language so chosen has no bundle, as with eng, or a damaged
// one, MORVA.NLS is loaded instead. An empty available text means that the setting is not written
// at all.
void TestResourceLibrary::languageChoiceLoadsItsBundle_data()
{
    QTest::addColumn<QString>("available");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("damaged"); // a file name written with junk first
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("untitled"); // string 61443 of the loaded bundle
    const QString all = "eng deu fra esp jpn";
    QTest::newRow("German system") << "eng deu" << 0x07 << "" << "morva.deu.nls" << "Unbenannt";
    QTest::newRow("English: no morva.eng.nls, base") << "eng deu" << 0x09 << "" << "MORVA.NLS" << "Untitled";
    QTest::newRow("no settings: base") << "" << 0x07 << "" << "MORVA.NLS" << "Untitled";
    QTest::newRow("damaged translation: base") << "eng deu" << 0x07 << "morva.deu.nls" << "MORVA.NLS" << "Untitled";
    QTest::newRow("French system") << all << 0x0C << "" << "morva.fra.nls" << "Sans titre";
    QTest::newRow("Spanish system") << all << 0x0A << "" << "morva.esp.nls" << "Sin título";
    QTest::newRow("Japanese system") << all << 0x11 << "" << "morva.jpn.nls" << "無題";
    QTest::newRow("Japanese, not available: first listed") << "eng deu" << 0x11 << "" << "MORVA.NLS" << "Untitled";
    QTest::newRow("Italian: first listed") << "fra esp jpn" << 0x10 << "" << "morva.fra.nls" << "Sans titre";
}

void TestResourceLibrary::languageChoiceLoadsItsBundle()
{
    QFETCH(QString, available);
    QFETCH(int, system);
    QFETCH(QString, damaged);
    QFETCH(QString, loaded);
    QFETCH(QString, untitled);
    if (!damaged.isEmpty()) {
        QFile::remove(m_dir->filePath(damaged));
        // The file stays in place with 300 bytes that are no bundle, so the row tests a load that
        // fails and not a file that is absent.
        QVERIFY(writeFileAtomically(m_dir->filePath(damaged).toStdString(), std::string(300, '\x07')));
    }
    MemorySettingsStore settings;
    if (!available.isEmpty())
        settings.setSuite(SettingsScope::System, "15.00/Locale", "Available UI Languages", available.toStdString());
    ResourceLibrary lib;
    QVERIFY(lib.load("MORVA.NLS", {dir()}, settings, system));
    QCOMPARE(QFileInfo(QString::fromStdString(lib.loadedPath())).fileName(), loaded);
    // The path alone could name one bundle while the strings came from another, so a text that
    // differs between the languages is compared too.
    QCOMPARE(QString::fromStdString(lib.strings().text(61443)), untitled);
}

void TestResourceLibrary::namesAreFoundWhateverTheirCase()
{
    QTemporaryDir other;
    // Both copies differ in letter case from the name that is asked for. The path reported
    // afterwards must have the spelling found on disk.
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
    // An empty directory and one that does not exist come first; both must be passed over without
    // ending the search. loadFile takes no settings and loads the very name it is given.
    QVERIFY(lib.loadFile("MORVA.NLS", {empty.path().toStdString(), "/no/such/dir", dir()}));
    QCOMPARE(QString::fromStdString(lib.loadedPath()), m_dir->filePath("MORVA.NLS"));
}

void TestResourceLibrary::nothingLoadsWithoutABundle()
{
    QTemporaryDir empty;
    // A file of the right name exists, so the search succeeds and it is the content that must be
    // turned down.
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
    // A copy and not a reference, because the strings are still needed after the unload on the
    // next line.
    StringTable en = english.strings();
    english.unload();
    // ...and the German one is complete.
    QVERIFY(german.loadFile("morva.deu.nls", {dir()}));
    // Comparing contains on both sides catches an id missing from either bundle. An id that
    // neither has passes, so the loop can simply run through the whole range.
    for (int id = 100; id < 70000; ++id)
        QVERIFY2(en.contains(id) == german.strings().contains(id), qPrintable(QString::number(id)));
}

void TestResourceLibrary::aMissingStringShowsItsId()
{
    // The inserts are filled in by number and %% becomes a single percent sign. Inserts that are
    // not supplied turn into nothing, which leaves two blanks after Refused in the last check. An
    // id that is not in the table gives its own number as the text.
    StringTable t = StringTable::parse("# comment\n61221\tRefused %1 and %2, 100%%\nbad line\n12x\tno\n");
    QCOMPARE(t.format(61221, {"a", "b"}), std::string("Refused a and b, 100%"));
    QCOMPARE(t.text(61222), std::string("61222"));
    QCOMPARE(t.format(61221, {}), std::string("Refused  and , 100%"));
}

namespace {
// What a translation must keep of a text: its inserts, line breaks, whether
// it has a mnemonic and whether it ends in a blank (a prefix of a key name).
QString shape(const std::string &text)
{
    const QString t = QString::fromStdString(text);
    QStringList inserts;
    // Inserts are sorted and counted once, because a translation may put them in another order or
    // repeat one: a text with %2 before %1 and one with %1, %2, %1 both give "%1,%2".
    for (const QRegularExpressionMatch &m : QRegularExpression(R"(%\d)").globalMatch(t))
        inserts << m.captured();
    inserts.sort();
    inserts.removeDuplicates();
    // The line breaks counted here are a backslash followed by the letter n, as written in the
    // text, not newline characters. Since only the presence of & is noted, a translation is free
    // to choose another letter as its mnemonic.
    return inserts.join(',') + QString(" \\n x%1").arg(t.count("\\n")) + (t.contains('&') ? " &" : "")
         + (t.endsWith(' ') ? " ends in a blank" : "");
}

// The menus with every text blanked: the tree a translation must repeat.
QJsonValue blanked(const QJsonValue &v)
{
    // A text becomes an empty string and stays a string, so a number or a missing key in its place
    // still shows as a difference. Arrays keep their length and order, objects their keys, and
    // other values are returned unchanged and must be equal.
    if (v.isString())
        return QString();
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &child : v.toArray())
            out << blanked(child);
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        // toObject returns a new object on each call; begin and end have to come from this one
        // copy.
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out[it.key()] = blanked(it.value());
        return out;
    }
    return v;
}

QChar mnemonic(const QString &text)
{
    const qsizetype at = text.indexOf('&');
    // Gives a null character when there is no & or when nothing follows it; check below skips such
    // texts. Lower case makes &File and &find clash.
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

// Mnemonics used twice in one menu bar or one menu.
QStringList clashingMnemonics(const QJsonObject &menus)
{
    QStringList clashes;
    auto check = [&clashes](const QStringList &texts) {
        QMap<QChar, QString> seen;
        for (const QString &t : texts) {
            const QChar m = mnemonic(t);
            if (m.isNull())
                continue;
            if (seen.contains(m))
                clashes << seen[m] + " / " + t;
            // The latest text replaces the earlier one, so three texts with the same letter are
            // reported as two pairs, first with second and second with third.
            seen[m] = t;
        }
    };
    // A menu's entries, a submenu by its title; each submenu is checked too.
    std::function<void(const QJsonArray &)> checkMenu = [&](const QJsonArray &entries) {
        QStringList items;
        for (const QJsonValue &item : entries) {
            // An entry with neither text nor title yields an empty string here, which has no
            // mnemonic and so can't clash.
            items << (item["items"].isArray() ? item["title"].toString() : item["text"].toString());
            if (item["items"].isArray())
                checkMenu(item["items"].toArray());
        }
        check(items);
    };
    for (const QString &bar : {QString("128"), QString("139")}) {
        QStringList titles;
        for (const QJsonValue &menu : menus[bar].toArray()) {
            titles << menu["title"].toString();
            checkMenu(menu["items"].toArray());
        }
        check(titles);
    }
    return clashes;
}
} // namespace

void TestResourceLibrary::everyTranslationMatchesTheBase_data()
{
    QTest::addColumn<QString>("code");
    for (const char *code : {"deu", "fra", "esp", "jpn"})
        QTest::newRow(code) << code;
}

// A text added to the English bundle or help and not to a translation shows
// up here, by its id or topic.
void TestResourceLibrary::everyTranslationMatchesTheBase()
{
    QFETCH(QString, code);
    ResourceLibrary base, translation;
    QVERIFY(base.loadFile("MORVA.NLS", {dir()}));
    // Plain auto makes a copy, which must outlive the unload below. The menus are parsed before it
    // for the same reason.
    const auto english = base.strings().texts();
    const QJsonObject englishMenus = QJsonDocument::fromJson(base.resource("menus.json")).object();
    base.unload(); // bundles share one place in Qt's resource tree
    QVERIFY(translation.loadFile(("morva." + code + ".nls").toStdString(), {dir()}));
    QCOMPARE(QString::fromStdString(translation.languageCode()), code);
    const auto &translated = translation.strings().texts();
    QVERIFY(translated.at(sid::BundleLocale) != english.at(sid::BundleLocale)); // really the translation

    // Differences are collected and reported together, so that one run shows all texts that need
    // work and not just the first.
    QStringList problems;
    for (const auto &[id, text] : english) {
        auto it = translated.find(id);
        if (it == translated.end())
            problems << QString("%1 is missing").arg(id);
        else if (shape(text) != shape(it->second))
            problems << QString("%1 has %2 where the English has %3").arg(id).arg(shape(it->second), shape(text));
    }
    // The loop above looks up the English ids in the translation; this one goes the other way and
    // finds ids that only the translation has.
    for (const auto &[id, text] : translated)
        if (!english.count(id))
            problems << QString("%1 is not in the English bundle").arg(id);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    const QJsonObject menus = QJsonDocument::fromJson(translation.resource("menus.json")).object();
    QVERIFY(!menus.isEmpty());
    QCOMPARE(blanked(menus), blanked(englishMenus));
    const QStringList clashes = clashingMnemonics(menus);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(" | ")));

    HelpFile englishHelp, help;
    QVERIFY(englishHelp.load(MORVA_RUNTIME_DIR "/solden.hlp"));
    QVERIFY(help.load((MORVA_RUNTIME_DIR "/solden." + code + ".hlp").toStdString()));
    QStringList topics;
    for (const auto &[context, topic] : englishHelp.topics()) {
        const HelpTopic *t = help.topic(context);
        // A topic has to be there, have a title and hold at least one paragraph, so an empty shell
        // does not pass. What fails is listed by its English title.
        if (!t || t->title.empty() || t->html.find("<p>") == std::string::npos)
            topics << QString::fromStdString(topic.title);
    }
    QVERIFY2(topics.isEmpty(), qPrintable(topics.join(" | ")));
    // The English topics were all found above, so an equal number means that the translation has
    // no further ones.
    QCOMPARE(help.topics().size(), englishHelp.topics().size());
    // The index topic keeps its list of topics.
    QVERIFY(help.topic(1123202)->html.find("@INDEX@") != std::string::npos);
}

QTEST_GUILESS_MAIN(TestResourceLibrary)
#include "tst_resource_library.moc"
