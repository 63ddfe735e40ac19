/*
 * Checks how the interface language is chosen from settings and the system's language number, and
 * how that choice maps to bundle file names and back. Settings are written as short strings, which
 * settingsFrom turns into an in-memory store for chooseLanguage. The result is a code with a
 * leading dot, such as ".deu", the form translatedFileName takes.
 */
#include "app/language_choice.h"

#include <QTest>

using namespace morva;

class TestLanguageChoice : public QObject {
    Q_OBJECT
private slots:
    void choices_data();
    void choices();
    void translatedNames();
};

// Settings written as "scope:name=value;..." with scope u (user) or s (system).
static MemorySettingsStore settingsFrom(const QString &written)
{
    MemorySettingsStore s;
    for (const QString &item : written.split(';', Qt::SkipEmptyParts)) {
        // Whatever does not start with "u:" goes to the system scope. Both prefixes are two
        // characters long, which is why mid(2) strips either.
        SettingsScope scope = item.startsWith("u:") ? SettingsScope::User : SettingsScope::System;
        QString rest = item.mid(2);
        QString name = rest.section('=', 0, 0);
        // section('=', 1) takes all that follows the first equals sign, so a value may itself
        // contain one, but not a semicolon.
        s.setSuite(scope, kLocaleKey, name.toStdString(), rest.section('=', 1).toStdString());
    }
    return s;
}

void TestLanguageChoice::choices_data()
{
    QTest::addColumn<QString>("settings");
    // Numbered as in Windows language identifiers: 0x07 is German, 0x09 English and 0x11 Japanese.
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("chosen"); // empty: none
    QTest::newRow("German system, eng deu available")
        << "s:Available UI Languages=eng deu" << 0x07 << ".deu";
    QTest::newRow("configured language wins over the system")
        << "u:Language Search Method=1;u:Default UI Language=fra;s:Available UI Languages=eng fra" << 0x07 << ".fra";
    QTest::newRow("missing system language, no global: first available")
        << "s:Available UI Languages=\tita eng" << 0x11 << ".ita";
    QTest::newRow("global default when available")
        << "s:Available UI Languages=eng deu;s:Global Default UI Language=deu" << 0x11 << ".deu";
    QTest::newRow("substring test") << "s:Available UI Languages=fraeng" << 0x09 << ".eng";
    QTest::newRow("no settings at all") << "" << 0x09 << "";
    QTest::newRow("method above 1 means the system's language")
        << "u:Language Search Method=2;u:Default UI Language=fra;s:Available UI Languages=fra deu" << 0x07 << ".deu";
    QTest::newRow("junk method means the system's language")
        << "u:Language Search Method=yes;s:Available UI Languages=fra deu" << 0x07 << ".deu";
    QTest::newRow("user scope that lacks the value hides the system scope")
        << "u:Default UI Language=deu;s:Language Search Method=1;s:Available UI Languages=eng deu" << 0x09 << ".eng";
    QTest::newRow("available read from system before user")
        << "u:Available UI Languages=deu;s:Available UI Languages=eng" << 0x07 << ".eng";
    QTest::newRow("code that already has a dot")
        << "u:Language Search Method=1;u:Default UI Language=.deu;s:Available UI Languages=.deu" << 0 << ".deu";
}

void TestLanguageChoice::choices()
{
    QFETCH(QString, settings);
    QFETCH(int, system);
    QFETCH(QString, chosen);
    auto result = chooseLanguage(settingsFrom(settings), system);
    // No choice becomes a null QString, which compares equal to the empty text in the chosen
    // column.
    QCOMPARE(result ? QString::fromStdString(*result) : QString(), chosen);
}

void TestLanguageChoice::translatedNames()
{
    QCOMPARE(translatedFileName("MORVA.NLS", ".eng").value(), std::string("morva.eng.nls"));
    // The name is put in lower case and what follows ".nls" is dropped. A name without ".nls", as
    // on the next line, gives no result.
    QCOMPARE(translatedFileName("Morva.nls.bak", ".deu").value(), std::string("morva.deu.nls"));
    QVERIFY(!translatedFileName("MORVA.DLL", ".deu"));
    // 0x0409 is US English: the region in the upper bits is ignored and 0x09 decides.
    QCOMPARE(languageCode(0x0409), std::string("eng"));
    QCOMPARE(languageCode(0x13), std::string("NOLANGUAGE"));
    // And back: the language of a loaded bundle, which picks the help file.
    QCOMPARE(bundleLanguage("/usr/share/morva/morva.deu.nls"), std::string("deu"));
    // The dot in the directory name must not be taken for the one before the language code.
    QCOMPARE(bundleLanguage("/opt/x.y/MORVA.DEU.NLS"), std::string("deu"));
    QCOMPARE(bundleLanguage("/usr/share/morva/MORVA.NLS"), std::string());
    QCOMPARE(bundleLanguage("morva.deu.nls.bak"), std::string());
}

QTEST_APPLESS_MAIN(TestLanguageChoice)
#include "tst_language_choice.moc"
