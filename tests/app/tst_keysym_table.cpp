/*
 * Checks how KeysymTable turns the text of a keysym file into sets and definitions, and at what
 * moment it reads the file. Tests write a small file with the helper file(), load it and compare
 * what find, valueText, charsets and definitions return. The section [main] lists the sets, and a
 * keysym counts only if its section is listed there. With loadWhenRead the reading waits for the
 * first of these readers, and the last tests fix how that wait combines with loadBytes, clear and
 * load.
 */
#include "app/keysym_table.h"
#include "platform/file_transaction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace morva;

class TestKeysymTable : public QObject {
    Q_OBJECT
private slots:
    void characterSetsSortedWithoutRegardToCase();
    void definitions_data();
    void definitions();
    void valueTexts_data();
    void valueTexts();
    void longLinesArriveInPieces();
    void reloadReplacesTheWholeTable();
    void missingFileLeavesTheTableEmpty();
    void bundledFileLoads();
    void waitingLoadHappensOnFirstRead_data();
    void waitingLoadHappensOnFirstRead();
    void waitingLoadComesBeforeBytesAddedLater();
    void clearOrLoadDropsAWaitingLoad();

private:
    // Each call writes to the same path and replaces the earlier text. A table still waiting to
    // load that path would therefore read the newer text, so a test that needs two files at once
    // must name the second one itself.
    std::string file(const std::string &text)
    {
        std::string path = m_dir.filePath("keysyms.ini").toStdString();
        writeFileAtomically(path, text);
        return path;
    }
    QTemporaryDir m_dir;
};

// By plain byte order Latin-2 would come before latin-1, since a capital L sorts before a small
// one; the expected list has latin-1 first.
void TestKeysymTable::characterSetsSortedWithoutRegardToCase()
{
    KeysymTable t;
    t.load(file("[main]\nLatin-2=x\nlatin-1=y\n\nGreek\n[Latin-2]\n"));
    // A line without "=" gives an empty name, which sorts first.
    QCOMPARE(t.charsets(), (std::vector<std::string>{"", "latin-1", "Latin-2"}));
}

void TestKeysymTable::definitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("valueText");
    // The position in the sorted list, not in [main], where Latin-1 is written first. For names
    // that are not found it is not compared.
    QTest::addColumn<int>("charset");
    QTest::newRow("listed section") << "space" << true << "0x20" << 1;
    QTest::newRow("last definition wins") << "dup" << true << "2" << 1;
    QTest::newRow("value text kept as written") << "junk" << true << "zz" << 1;
    QTest::newRow("lower-case header does not match") << "lower" << false << "" << 0;
    QTest::newRow("second section with the same header is ignored") << "again" << false << "" << 0;
    QTest::newRow("section not listed in main") << "unlisted" << false << "" << 0;
    QTest::newRow("last line without newline") << "last" << true << "ff" << 0;
    QTest::newRow("CRLF dropped") << "crlf" << true << "41" << 0;
    QTest::newRow("a lone CR is text") << "cr" << true << "4\rnext=5" << 1;
    QTest::newRow("nor does it start a line") << "next" << false << "" << 0;
}

void TestKeysymTable::definitions()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, valueText);
    QFETCH(int, charset);
    KeysymTable t;
    // The value of cr runs past the lone CR up to the newline, so next=5 is part of it. The CR of
    // a CR LF pair is dropped instead, in the header [Greek] as well as after crlf=41.
    t.load(file("[main]\nLatin-1=a\nGreek=b\n"
                "[Latin-1]\nspace=0x20\ndup=1\nnoequals\n\ndup=2\njunk=zz\ncr=4\rnext=5\n"
                "[latin-1]\nlower=1\n"
                "[Latin-1]\nagain=1\n"
                "[Cyrillic]\nunlisted=1\n"
                "[Greek]\r\ncrlf=41\r\nlast=ff"));
    const CSymbDefinition *d = t.find(name.toStdString());
    QCOMPARE(d != nullptr, found);
    QCOMPARE(QString::fromStdString(t.valueText(name.toStdString())), valueText);
    if (d)
        QCOMPARE(d->m_charsetIndex, charset); // Greek 0, Latin-1 1
}

// Digits are read as hex with or without the prefix, up to the first character that is none: 12zz
// gives 0x12. Without a single digit the result is 0.
void TestKeysymTable::valueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("value");
    QTest::newRow("0x prefix") << "0x20" << 32u;
    QTest::newRow("bare hex") << "ff1b" << 0xff1bu;
    QTest::newRow("upper case") << "0XAB" << 0xabu;
    QTest::newRow("stops at a non-digit") << "12zz" << 0x12u;
    QTest::newRow("no digits") << "zz" << 0u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("just 0x") << "0x" << 0u;
}

void TestKeysymTable::valueTexts()
{
    QFETCH(QString, text);
    QFETCH(uint, value);
    QCOMPARE(keysymValue(text.toStdString()), value);
}

void TestKeysymTable::longLinesArriveInPieces()
{
    KeysymTable t;
    // One read takes 254 characters, so of the 260 letters 6 are left over and arrive together
    // with =1.
    std::string longName(260, 'k');
    t.load(file("[main]\nS=1\n[S]\n" + longName + "=1\nshort=2\n"));
    // The first 254 characters have no "="; the rest "kkkkkk=1" is a line of its own.
    QVERIFY(t.find(longName) == nullptr);
    QVERIFY(t.find(std::string(6, 'k')) != nullptr);
    QVERIFY(t.find("short") != nullptr);
}

void TestKeysymTable::reloadReplacesTheWholeTable()
{
    KeysymTable t;
    std::string path = file("[main]\nA=1\n[A]\nold=1\n");
    t.load(path);
    // The path stays the same, so the returned one is not needed; reload finds the new text there.
    file("[main]\nB=1\n[B]\nnew=1\n");
    t.reload(path);
    QVERIFY(!t.find("old"));
    QVERIFY(t.find("new"));
    QCOMPARE(t.charsets(), std::vector<std::string>{"B"});
}

void TestKeysymTable::missingFileLeavesTheTableEmpty()
{
    KeysymTable t;
    t.load(m_dir.filePath("absent.ini").toStdString());
    QVERIFY(t.charsets().empty());
    QVERIFY(t.definitions().empty());
}

void TestKeysymTable::bundledFileLoads()
{
    KeysymTable t;
    t.load(MORVA_DATA_DIR "/keysyms.ini");
    const CSymbDefinition *a = t.find("a");
    QVERIFY(a);
    QCOMPARE(a->m_value, 0x61u);
    QCOMPARE(t.charsets()[static_cast<size_t>(a->m_charsetIndex)], std::string("Latin-1"));
    QVERIFY(t.find("Escape"));
    QVERIFY(t.find("Greek_alpha"));
}

void TestKeysymTable::waitingLoadHappensOnFirstRead_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("find") << "find";
    QTest::newRow("value text") << "valueText";
    QTest::newRow("character sets") << "charsets";
    QTest::newRow("definitions") << "definitions";
}

void TestKeysymTable::waitingLoadHappensOnFirstRead()
{
    QFETCH(QString, reader);
    // Each row needs a fresh table: the first reader called ends the wait, so a second one on the
    // same table would prove nothing about its own loading.
    KeysymTable t;
    t.loadWhenRead(file("[main]\nLatin-1=x\n[Latin-1]\na=61\n"));
    QVERIFY(t.loadPending());
    const KeysymTable &read = t; // the readers are const; they load all the same
    if (reader == "find")
        QVERIFY(read.find("a"));
    else if (reader == "valueText")
        QCOMPARE(read.valueText("a"), std::string("61"));
    else if (reader == "charsets")
        QCOMPARE(read.charsets(), std::vector<std::string>{"Latin-1"});
    else
        QCOMPARE(read.definitions().size(), size_t(1));
    QVERIFY(!t.loadPending());
    QCOMPARE(t.find("a")->m_value, 0x61u);
}

void TestKeysymTable::waitingLoadComesBeforeBytesAddedLater()
{
    // Bytes added after the file was named override the file's definitions,
    // as they would had the file been read at once.
    KeysymTable t;
    t.loadWhenRead(file("[main]\nLatin-1=x\n[Latin-1]\na=61\nb=62\n"));
    // The result has to be a merge in order: a=41 comes from these bytes and b=62 from the file.
    // Reading the file only after the bytes would turn a back into 61.
    t.loadBytes("[main]\nLatin-1=x\n[Latin-1]\na=41\n");
    QCOMPARE(t.valueText("a"), std::string("41"));
    QCOMPARE(t.valueText("b"), std::string("62"));
}

void TestKeysymTable::clearOrLoadDropsAWaitingLoad()
{
    KeysymTable cleared;
    cleared.loadWhenRead(file("[main]\nA=1\n[A]\nold=1\n"));
    cleared.clear();
    // definitions() would itself set off a waiting load, so an empty result shows that clear
    // dropped it.
    QVERIFY(cleared.definitions().empty());

    KeysymTable loaded;
    const std::string first = file("[main]\nA=1\n[A]\nold=1\n");
    loaded.loadWhenRead(first);
    // Needs a path of its own. Written through file(), the new text would replace the first, and
    // old would be gone even if the waiting load still ran.
    const std::string second = m_dir.filePath("other.ini").toStdString();
    writeFileAtomically(second, "[main]\nB=1\n[B]\nnew=1\n");
    loaded.load(second);
    QVERIFY(!loaded.find("old"));
    QVERIFY(loaded.find("new"));
}

QTEST_APPLESS_MAIN(TestKeysymTable)
#include "tst_keysym_table.moc"
