/*
 * Parses literal INI text with IniDocument and compares what it looks up, lists and serializes
 * with the expected results. Where a test has a partner ending in _data, that function fills a
 * table and the test runs once per row, fetching the columns by name, so names and types must
 * agree in both. The editing tests change a document and then serialize it, and some parse that
 * text again, so that an edited document is held against a fresh reading.
 */
#include "platform/ini_document.h"

#include <QTest>

#include <random>

using namespace morva;

class TestIniDocument : public QObject {
    Q_OBJECT
private slots:
    void untouchedTextSurvivesByteForByte_data();
    void untouchedTextSurvivesByteForByte();
    void textModeEndsLinesAtLineFeedsOnly_data();
    void textModeEndsLinesAtLineFeedsOnly();
    void lookupsIgnoreCaseAndTrimLikeTheProfileFunctions_data();
    void lookupsIgnoreCaseAndTrimLikeTheProfileFunctions();
    void writesReplaceInPlaceOrAppendToTheSection_data();
    void writesReplaceInPlaceOrAppendToTheSection();
    void anyKeyAndValueReadBackAsWritten_data();
    void anyKeyAndValueReadBackAsWritten();
    void removingKeysAndSections();
    void keyNamesAndSectionNamesInFileOrder();
    void lookupsInLargeSectionsAgreeWithAFreshReadAfterEveryEdit();
    void aLargeSectionFindsTheFirstEntryOfEachNameInAnyCase();
};

void TestIniDocument::untouchedTextSurvivesByteForByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("LF") << QByteArray("[main]\nname=x\n");
    QTest::newRow("CRLF") << QByteArray("[main]\r\nname=x\r\n\r\n[keys]\r\n1=N\r\n");
    QTest::newRow("no final newline") << QByteArray("[main]\nname=x");
    QTest::newRow("comments and odd lines") << QByteArray("; top\n[main]\n  ; indented comment\nno equals sign\n name = spaced \n");
    QTest::newRow("empty") << QByteArray("");
}

void TestIniDocument::untouchedTextSurvivesByteForByte()
{
    QFETCH(QByteArray, text);
    IniDocument doc = IniDocument::parse(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(doc.serialize()), text);
    // An edit elsewhere leaves these lines alone.
    doc.setValue("other", "k", "v");
    // setValue has to create [other], because no row has it, so the original text is compared as a
    // prefix and not as the whole.
    QVERIFY(QByteArray::fromStdString(doc.serialize()).startsWith(text));
}

void TestIniDocument::textModeEndsLinesAtLineFeedsOnly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("LF") << QByteArray("[main]\nx=1\n") << QList<QByteArray>{"[main]", "x=1"};
    QTest::newRow("CRLF") << QByteArray("[main]\r\nx=1") << QList<QByteArray>{"[main]", "x=1"};
    // Only a line feed splits, so the first CR stays inside a line; the last one stays too, as no
    // line feed follows it to make a line end.
    QTest::newRow("a lone CR is text") << QByteArray("a=1\rb=2\nc\r") << QList<QByteArray>{"a=1\rb=2", "c\r"};
    QTest::newRow("a CR before a CRLF") << QByteArray("a\r\r\nb\n") << QList<QByteArray>{"a\r", "b"};
    QTest::newRow("a byte-order mark is text") << QByteArray("\xEF\xBB\xBF[main]\n") << QList<QByteArray>{"\xEF\xBB\xBF[main]"};
}

void TestIniDocument::textModeEndsLinesAtLineFeedsOnly()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    const IniDocument doc = IniDocument::parse(text.toStdString(), IniDocument::LineBreaks::TextMode);
    QList<QByteArray> read;
    for (size_t i = 0; i < doc.rawLineCount(); ++i)
        read << QByteArray::fromStdString(doc.rawLine(i));
    QCOMPARE(read, lines);
    QCOMPARE(QByteArray::fromStdString(doc.serialize()), text);
}

void TestIniDocument::lookupsIgnoreCaseAndTrimLikeTheProfileFunctions_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    // [Main] and [main] are two sections of one name, and both hold a key called name, so a lookup
    // that let the later section win would return "second section".
    const QByteArray file = "[Main]\nName = spaced value \nquoted=\"a b\"\nsingle=' x '\nhalf=\"open\n"
                            "empty=\n[main]\nname=second section\n[keys]\n1E=R 61@a\n";
    QTest::newRow("case-insensitive section and key") << file << "MAIN" << "NAME" << true << "spaced value";
    QTest::newRow("matching quotes removed") << file << "main" << "quoted" << true << "a b";
    QTest::newRow("single quotes keep inner blanks") << file << "main" << "single" << true << " x ";
    QTest::newRow("unmatched quote kept") << file << "main" << "half" << true << "\"open";
    QTest::newRow("empty value is found") << file << "main" << "empty" << true << "";
    QTest::newRow("first section of a name wins") << file << "main" << "name" << true << "spaced value";
    QTest::newRow("missing key") << file << "main" << "nothing" << false << "";
    QTest::newRow("missing section") << file << "compose" << "1E" << false << "";
    QTest::newRow("hex key") << file << "keys" << "1e" << true << "R 61@a";
}

void TestIniDocument::lookupsIgnoreCaseAndTrimLikeTheProfileFunctions()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    IniDocument doc = IniDocument::parse(text.toStdString());
    auto v = doc.value(section.toStdString(), key.toStdString());
    // An empty value and a missing key would look the same as text, so presence is checked apart,
    // and v is read only when it holds something.
    QCOMPARE(v.has_value(), found);
    if (found)
        QCOMPARE(QString::fromStdString(*v), value);
}

void TestIniDocument::writesReplaceInPlaceOrAppendToTheSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("replace keeps the file's spelling of the key")
        << QByteArray("[main]\nName=old\nx=1\n") << "MAIN" << "name" << QByteArray("[main]\nName=new\nx=1\n");
    // z goes straight after x=1, so the blank line still separates the two sections instead of
    // ending up in the middle of [a].
    QTest::newRow("append before the blank lines that end the section")
        << QByteArray("[a]\nx=1\n\n[b]\ny=2\n") << "a" << "z" << QByteArray("[a]\nx=1\nz=new\n\n[b]\ny=2\n");
    QTest::newRow("append to the last section")
        << QByteArray("[a]\nx=1\n") << "a" << "z" << QByteArray("[a]\nx=1\nz=new\n");
    // Two things are added besides the entry: the line end that x=1 lacked and the header [b].
    // Without the first, the header would run on as x=1[b].
    QTest::newRow("new section at the end, after a last line without newline")
        << QByteArray("[a]\nx=1") << "b" << "z" << QByteArray("[a]\nx=1\n[b]\nz=new\n");
    QTest::newRow("CRLF file gets CRLF lines")
        << QByteArray("[a]\r\nx=1\r\n") << "a" << "z" << QByteArray("[a]\r\nx=1\r\nz=new\r\n");
    QTest::newRow("empty section header only")
        << QByteArray("[a]\n[b]\n") << "a" << "z" << QByteArray("[a]\nz=new\n[b]\n");
}

void TestIniDocument::writesReplaceInPlaceOrAppendToTheSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    IniDocument doc = IniDocument::parse(before.toStdString());
    doc.setValue(section.toStdString(), key.toStdString(), "new");
    QCOMPARE(QByteArray::fromStdString(doc.serialize()), after);
}

void TestIniDocument::anyKeyAndValueReadBackAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << "Caps Lock" << "Caps" << QByteArray("Caps Lock=Caps");
    // A name is written in quotes where the bare line would be read as something else: ;=Semi as a
    // comment, [=Open as the start of a section header, and ==Equals as a line split at its first
    // equals sign.
    QTest::newRow("key name ; is no comment") << ";" << "Semi" << QByteArray("\";\"=Semi");
    QTest::newRow("key name [ is no section") << "[" << "Open" << QByteArray("\"[\"=Open");
    QTest::newRow("key name = is no separator") << "=" << "Equals" << QByteArray("\"=\"=Equals");
    QTest::newRow("key with a blank at its end") << "x " << "y" << QByteArray("\"x \"=y");
    QTest::newRow("value with blanks around it") << "k" << " padded " << QByteArray("k=\" padded \"");
    // Reading takes off one matching pair, so a value with quotes of its own gets a second pair:
    // ""q"" reads back as "q".
    QTest::newRow("value in quotes keeps them") << "k" << "\"q\"" << QByteArray("k=\"\"q\"\"");
    QTest::newRow("empty value") << "k" << "" << QByteArray("k=");
    QTest::newRow("fuzz finding: leading ;") << "; cz[Main" << "x\t\"q" << QByteArray("\"; cz[Main\"=x\t\"q");
}

void TestIniDocument::anyKeyAndValueReadBackAsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    IniDocument doc = IniDocument::parse("[US]\nA=Alpha\n[Other]\nz=1\n");
    doc.setValue("US", key.toStdString(), value.toStdString());
    QVERIFY(QByteArray::fromStdString(doc.serialize()).contains("\n" + line + "\n"));
    IniDocument back = IniDocument::parse(doc.serialize());
    // The fallback text makes a lost key fail in the "empty value" row too, where an empty
    // fallback would pass.
    QCOMPARE(QString::fromStdString(back.value("US", key.toStdString()).value_or("<missing>")), value);
    QCOMPARE(back.keyNames("Other"), std::vector<std::string>{"z"});
    QCOMPARE(back.value("US", "A").value_or(""), std::string("Alpha"));
    // Writing again replaces the same line.
    back.setValue("US", key.toStdString(), "again");
    // A and the row's key make two; a second write that did not recognise the quoted name would
    // append a third.
    QCOMPARE(back.keyNames("US").size(), size_t(2));
}

void TestIniDocument::removingKeysAndSections()
{
    IniDocument doc = IniDocument::parse("[compose]\nA=1\n\n[main]\nx=1\ny=2\n[Compose]\nB=2\n; note\n[end]\n");
    QVERIFY(doc.removeKey("main", "X"));
    QVERIFY(!doc.removeKey("main", "x"));
    // Every section of the name goes, with its comments and blank lines.
    QVERIFY(doc.removeSection("compose"));
    // [compose] goes with A=1 and its blank line, [Compose] with B=2 and the note, each up to the
    // next header; [main] keeps y=2.
    QCOMPARE(QByteArray::fromStdString(doc.serialize()), QByteArray("[main]\ny=2\n[end]\n"));
    QVERIFY(!doc.removeSection("compose"));
}

void TestIniDocument::keyNamesAndSectionNamesInFileOrder()
{
    IniDocument doc = IniDocument::parse("x=outside\n[b]\nz=1\n;c=2\ny=3\nplain\n[a]\n[B]\nw=4\n");
    // z and y come from the first [b] only: ;c=2 is a comment, plain has no equals sign, x stands
    // before any section, and w belongs to the later [B].
    QCOMPARE(doc.keyNames("B"), (std::vector<std::string>{"z", "y"}));
    // Section names are not merged by case, unlike in lookups: b and B are both listed as spelled.
    QCOMPARE(doc.sectionNames(), (std::vector<std::string>{"b", "a", "B"}));
    QVERIFY(doc.keyNames("a").empty());
}

// Large sections are looked up through an index that follows appends; every
// kind of edit, at the end of a section, before it, inside it and in the
// section after, must leave lookups equal to those of the text read anew.
void TestIniDocument::lookupsInLargeSectionsAgreeWithAFreshReadAfterEveryEdit()
{
    // Both sections use the names k0 to k39, but the values in [b] begin with b, so an answer from
    // the wrong section shows. [c] does not exist until an edit creates it.
    std::string text = "[a]\n";
    for (int i = 0; i < 40; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "\n\n[b]\n";
    for (int i = 0; i < 40; ++i)
        text += "k" + std::to_string(i) + "=b" + std::to_string(i) + "\n";
    IniDocument doc = IniDocument::parse(text);
    auto check = [&doc](const char *step) {
        const IniDocument fresh = IniDocument::parse(doc.serialize());
        for (const char *section : {"a", "b", "c"}) {
            for (int i = 0; i < 80; ++i) {
                const std::string key = "K" + std::to_string(i);
                if (doc.value(section, key) != fresh.value(section, key))
                    QFAIL(qPrintable(QString("%1: [%2] %3").arg(step, section, QString::fromStdString(key))));
            }
        }
    };
    check("opened");
    // The fixed seed repeats the same edits in every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        // About 8 steps in 15 draw a, 5 in 15 draw b and 2 in 15 draw c: b takes a third, and c a
        // fifth of the remaining two thirds.
        const char *section = random() % 3 == 0 ? "b" : random() % 5 == 0 ? "c" : "a";
        const std::string key = "k" + std::to_string(random() % 80);
        switch (random() % 6) {
        case 0: doc.removeKey(section, key); break;
        // This name is drawn apart from key and may already be in use, so repeated names arise as
        // well.
        case 1: doc.appendRawLines({"k" + std::to_string(random() % 80) + "=raw"}); break;
        case 2: doc.replaceSectionBody("c", {"k1=c", "k2=c"}, false); break;
        // Three of the six draws land here. Half of the 80 names are missing from [a] and [b] at
        // first, so this both replaces and appends.
        default: doc.setValue(section, key, std::to_string(step)); break;
        }
        check(qPrintable(QString::number(step)));
    }
}

void TestIniDocument::aLargeSectionFindsTheFirstEntryOfEachNameInAnyCase()
{
    // Thousands of names, each written twice in other cases, and names that
    // differ only in their last letter: the lookup must neither take the
    // later entry nor confuse two names.
    std::string text = "[keys]\n";
    const int count = 3000;
    for (int i = 0; i < count; ++i)
        text += "Name" + std::to_string(i) + "x=first" + std::to_string(i) + "\n";
    // For i = 7 this adds NAME7X, which repeats Name7x from the first loop, and name7y, which is
    // new.
    for (int i = 0; i < count; ++i)
        text += "NAME" + std::to_string(i) + "X=second\n" + "name" + std::to_string(i) + "y=other" + std::to_string(i) + "\n";
    const IniDocument doc = IniDocument::parse(text);
    for (int i = 0; i < count; i += 7) {
        const std::string n = std::to_string(i);
        // For n = 7 the answer has to be first7, though NAME7X=second matches as well further
        // down.
        QCOMPARE(doc.value("KEYS", "name" + n + "X"), std::optional<std::string>("first" + n));
        QCOMPARE(doc.value("keys", "Name" + n + "Y"), std::optional<std::string>("other" + n));
        QCOMPARE(doc.value("keys", "Name" + n + "z"), std::optional<std::string>());
    }
    // The entries read in place are the entries read as copies.
    std::vector<std::pair<std::string, std::string>> visited;
    doc.forEachEntry("Keys", [&](std::string_view name, std::string_view value) { visited.emplace_back(name, value); });
    // Repeated names are visited too: 3000 entries from the first loop and 6000 from the second
    // make 9000.
    QCOMPARE(visited.size(), size_t(3 * count));
    QVERIFY(visited == doc.entries("keys"));
}

QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_ini_document.moc"
