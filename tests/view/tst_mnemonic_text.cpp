// A control's text as plain words: the mnemonic's '&' goes, and so does a
// mnemonic written in brackets after the words, with the blanks before it.
#include "view/widgets/mnemonic_text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace morva;

// Expected words are given twice over: by hand in the table, and by a regular expression that
// serves as reference. The table covers the odd shapes, the bundle test covers the texts that are
// really in use.
class TestMnemonicText : public QObject {
    Q_OBJECT
private slots:
    void plainWords_data();
    void plainWords();
    void everyBundledTextAsTheExpressionGaveIt();
};

void TestMnemonicText::plainWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");
    QTest::newRow("leading") << "&Save" << "Save";
    QTest::newRow("inside") << "Save &As..." << "Save As...";
    QTest::newRow("none") << "Keyboard" << "Keyboard";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("bracketed") << QString::fromUtf8("保存(&S)") << QString::fromUtf8("保存");
    QTest::newRow("bracketed before dots") << QString::fromUtf8("開く(&O)...") << QString::fromUtf8("開く...");
    QTest::newRow("blanks before brackets") << "Open \t(&O)" << "Open";
    QTest::newRow("bracketed twice") << "A(&A) B(&B)" << "A B";
    // The four UTF-8 bytes are one character but two QChars in UTF-16. The expression counts code
    // points, so the pair matches as the single character between '&' and ')'; code that looks at
    // one QChar there would keep the brackets.
    QTest::newRow("bracketed, wide character")
        << QString::fromUtf8("記号(&\xF0\x9F\x98\x80)") << QString::fromUtf8("記号");
    // Not a bracketed mnemonic: only the '&' goes.
    QTest::newRow("two letters") << "Go (&Ab)" << "Go (Ab)";
    // A bracket cannot be the mnemonic itself, since the expression's character class excludes
    // '&', '(' and ')'.
    QTest::newRow("bracket inside") << "Go (&()" << "Go (()";
    QTest::newRow("unclosed at the end") << "Go (&S" << "Go (S";
    // A doubled '&' is not an escape here: both go, and the two blanks around them stay.
    QTest::newRow("doubled ampersand") << "Fish && Chips" << "Fish  Chips";
    // Without Unicode properties switched on, \s matches ASCII blanks only, so U+3000 is kept
    // while the brackets after it go.
    QTest::newRow("ideographic blank stays") << QString::fromUtf8("保存\u3000(&S)") << QString::fromUtf8("保存\u3000");
}

void TestMnemonicText::plainWords()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    QCOMPARE(withoutMnemonic(text), words);
    static const QRegularExpression bracketed(QStringLiteral(R"(\s*\(&[^&()]\))"));
    // The bracketed part has to go first: with the '&' already removed, "(&S)" would be "(S)" and
    // no longer match.
    QCOMPARE(QString(text).remove(bracketed).remove(QLatin1Char('&')), words);
}

// The words were once made with a regular expression; every text of every
// bundle, menus included, comes out as it did.
void TestMnemonicText::everyBundledTextAsTheExpressionGaveIt()
{
    static const QRegularExpression bracketed(QStringLiteral(R"(\s*\(&[^&()]\))"));
    QStringList texts;
    const QDir resources(QStringLiteral(MORVA_SOURCE_DIR "/resources"));
    const QStringList languages = resources.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &language : languages) {
        QFile strings(resources.filePath(language + "/strings.txt"));
        if (strings.open(QIODevice::ReadOnly)) {
            // The text is everything after the first tab. A line without a tab gives an empty
            // string, which passes through both ways unchanged.
            for (const QString &line : QString::fromUtf8(strings.readAll()).split('\n'))
                texts << line.section('\t', 1);
        }
        QFile menus(resources.filePath(language + "/menus.json"));
        if (menus.open(QIODevice::ReadOnly)) {
            // A file that does not parse gives an empty object and so adds no texts.
            const QJsonObject all = QJsonDocument::fromJson(menus.readAll()).object();
            for (const QJsonValue &bar : all) {
                for (const QJsonValue &menu : bar.toArray()) {
                    texts << menu.toObject().value("title").toString();
                    for (const QJsonValue &item : menu.toObject().value("items").toArray())
                        texts << item.toObject().value("text").toString();
                }
            }
        }
    }
    int bracketedSeen = 0;
    for (const QString &text : texts) {
        // Counts texts, not matches. A resource folder that was not found would leave the loop
        // with nothing to compare; the count below makes that a failure.
        bracketedSeen += text.contains(bracketed);
        QCOMPARE(withoutMnemonic(text), QString(text).remove(bracketed).remove(QLatin1Char('&')));
    }
    // The Japanese bundle writes its mnemonics in brackets.
    QVERIFY(bracketedSeen > 50);
}

QTEST_MAIN(TestMnemonicText)
#include "tst_mnemonic_text.moc"
