/*
 * Tests compose sequences from their key text up to the saved file. composeKeyText builds a key
 * such as S1E.11C, CWcomp takes it apart again into modifier, scan codes and display text, and
 * readComposeSection extracts the key and value pairs from a keyboard file. ComposeList holds
 * keys, values and records together, and the document test edits such a list and saves it. The
 * rules on reading matter because a save rewrites the section, so an entry that was not read could
 * be lost.
 */
#include "compose/compose_list.h"
#include "compose/compose_records.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

class TestCompose : public QObject {
    Q_OBJECT
private slots:
    void keyTexts_data();
    void keyTexts();
    void records_data();
    void records();
    void displayText();
    void sectionReading_data();
    void sectionReading();
    void savingRewritesTheSectionInListOrder();
    void listKeepsKeysValuesAndRecordsTogether();
};

void TestCompose::keyTexts_data()
{
    QTest::addColumn<QString>("modifier");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("text");
    // The key is the modifier's letter, the first code, a dot and the second code, in upper-case
    // hex without leading zeros. The modifier names carry a trailing blank.
    QTest::newRow("Shift, extended second") << "Shift " << 0x1E << 0x11C << "S1E.11C";
    QTest::newRow("one-digit codes") << "None " << 0x1 << 0x1C << "N1.1C";
    // The 5 is the letter of Mod5, and the code 38 follows it with no separator.
    QTest::newRow("Mod5") << "Mod5 " << 0x38 << 0x0 << "538.0";
    QTest::newRow("unknown modifier gives no letter") << "Lock " << 0x2 << 0x3 << "2.3";
}

void TestCompose::keyTexts()
{
    QFETCH(QString, modifier);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(composeKeyText(modifier.toStdString(), first, second)), text);
}

void TestCompose::records_data()
{
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("modifier");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("secondName");
    QTest::newRow("Shift with extended key") << "S1E.11C" << "Shift " << 0x1E << 0x11C << "Num Enter";
    // L stands for no modifier in a compose key, so the name is a blank; the scan codes are read
    // all the same.
    QTest::newRow("hand-edited L") << "L1E.30" << " " << 0x1E << 0x30 << "B";
    QTest::newRow("lower-case hex") << "C1d.1e" << "Control " << 0x1D << 0x1E << "A";
    // Without a dot neither code is taken, not even the 1E in front, and code 0 has a blank for
    // its name.
    QTest::newRow("no dot") << "N1E" << "None " << 0 << 0 << " ";
    QTest::newRow("empty parts") << "N." << "None " << 0 << 0 << " ";
    // The first character is the modifier 5. The last dot splits the rest into "1.2" and "3";
    // reading "1.2" as hex stops at its dot and gives 1.
    QTest::newRow("last dot counts") << "51.2.3" << "Mod5 " << 1 << 3 << "2";
}

void TestCompose::records()
{
    QFETCH(QString, keyText);
    QFETCH(QString, modifier);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, secondName);
    PcKeyNames names;
    CWcomp r(keyText.toStdString(), CXsym(), names);
    QCOMPARE(QString::fromStdString(r.m_modifierName), modifier);
    QCOMPARE(r.m_firstScanCode, first);
    QCOMPARE(r.m_secondScanCode, second);
    QCOMPARE(QString::fromStdString(r.m_secondKeyName), secondName);
}

void TestCompose::displayText()
{
    PcKeyNames names;
    CXsym b;
    // None and Shift can be set together, so None is cleared by hand to leave Shift alone in the
    // text.
    b.setModifier(ModNone, false);
    b.setModifier(ModShift, true);
    b.m_keysymName = {"eacute", "Eacute", "", ""};
    CWcomp r("S1E.12", b, names);
    // Scan codes 1E and 12 appear as A and E. Column names are set between blanks, and an empty
    // one is shown as [ ].
    QCOMPARE(r.m_displayText, std::string("Shift  [A] + [E] = Shift  ( eacute ,  Eacute , [ ], [ ])"));
}

void TestCompose::sectionReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries"); // key=value
    QTest::newRow("plain") << QByteArray("[compose]\nS1E.30=S 61@a\nN1.2=N\n") << QStringList{"S1E.30=S 61@a", "N1.2=N"};
    QTest::newRow("CRLF") << QByteArray("[compose]\r\nS1E.30=S 61@a\r\n") << QStringList{"S1E.30=S 61@a"};
    // Everything the save would rewrite is read: an empty line does not end
    // the section, and a section of any letter case or with blanks counts.
    QTest::newRow("an empty line inside the section")
        << QByteArray("[compose]\nA=1\n\nB=2\n") << QStringList{"A=1", "B=2"};
    QTest::newRow("two sections continue one list")
        << QByteArray("[compose]\nA=1\n[keys]\n1=N\n[compose]\nB=2\n") << QStringList{"A=1", "B=2"};
    QTest::newRow("header with capital or blank")
        << QByteArray("[Compose]\nA=1\n[compose] \nB=2\n") << QStringList{"A=1", "B=2"};
    QTest::newRow("CR line ends") << QByteArray("[compose]\rA=1\rB=2\r[keys]\r") << QStringList{"A=1", "B=2"};
    QTest::newRow("blanks and a leading semicolon are part of the text")
        << QByteArray("[compose]\nS1E.30 = S e1@aacute\n;S1E.31=S e9@eacute\n")
        << QStringList{"S1E.30 = S e1@aacute", ";S1E.31=S e9@eacute"};
    // "=xyz" has no key and "noequals" no equals sign, so both are dropped. "S1E.30=" stays with
    // an empty value, and "K= a=b " is split at its first equals sign with its blanks kept.
    QTest::newRow("malformed lines dropped, values kept whole")
        << QByteArray("[compose]\n=xyz\nnoequals\nS1E.30=\nK= a=b \n") << QStringList{"S1E.30=", "K= a=b "};
    // A=1 stands before the header and so belongs to no compose section.
    QTest::newRow("header as the last line without newline") << QByteArray("A=1\n[compose]") << QStringList{};
    QTest::newRow("a long line is read whole")
        << QByteArray("[compose]\n" + QByteArray(254, 'k') + "x=1\nB=2\n")
        << QStringList{QString(254, 'k') + "x=1", "B=2"};
}

void TestCompose::sectionReading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    std::vector<std::string> keys, values;
    readComposeSection(file.toStdString(), keys, values);
    QStringList got;
    // The two lists run in parallel: keys[i] belongs to values[i].
    for (size_t i = 0; i < keys.size(); ++i)
        got << QString::fromStdString(keys[i] + "=" + values[i]);
    QCOMPARE(got, entries);
}

void TestCompose::savingRewritesTheSectionInListOrder()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard("[compose]\nS1E.30=S 61@a\nbad line\nN1.1E=\n"));
    QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    // The line without an equals sign sits between the two sequences and is not counted.
    QCOMPARE(d.composeSequences().size(), size_t(2));
    QCOMPARE(d.composeSequences()[1].record.m_displayText.substr(0, 7), std::string("None  ["));
    // A copy, because the entry is deleted from the list before its texts are used again.
    ComposeList::Entry first = d.composeSequences()[0];
    d.deleteComposeSequence(0);
    // Deleting and adding moves the sequence to the end, which gives the save an order that
    // differs from the file.
    d.addComposeSequence(first.keyText, first.valueText);
    QVERIFY(d.OnFileSave());
    // The line that is no sequence stays before the sequence it preceded.
    QVERIFY(t.read("small.kbf").find("[compose]\nbad line\nN1.1E=\nS1E.30=S 61@a\n") != std::string::npos);
}

void TestCompose::listKeepsKeysValuesAndRecordsTogether()
{
    PcKeyNames names;
    ComposeList list;
    list.add("S1E.12", "S e9@eacute", names);
    // Fourteen tokens are more than the nine a binding may have, so CXsym refuses this value. The
    // list must still take the entry.
    list.add("N1E.30", "not binding text with far too many tokens a b c d e f", names);
    list.add("C10.12", "N 61@a", names);
    QCOMPARE(list.find("N1E.30"), 1);
    // Keys are compared with regard to case, although lower-case hex is accepted when a key is
    // taken apart.
    QCOMPARE(list.find("n1e.30"), -1);
    // A value that is not binding text is kept as it was written.
    QCOMPARE(list[1].valueText, std::string("not binding text with far too many tokens a b c d e f"));

    list.replace(1, "S1E.30", "N 62@b", names);
    // The record has to be rebuilt from the new key and value; a stale one would still say None.
    QCOMPARE(list[1].record.m_modifierName, std::string("Shift "));
    QCOMPARE(list[1].record.m_secondScanCode, 0x30);
    QVERIFY(list[1].record.m_displayText.find(" b ") != std::string::npos);

    list.erase(0);
    list.erase(7); // out of range: nothing happens
    QCOMPARE(list.size(), size_t(2));
    // Erasing entry 0 moves the others down by one, and each key must take its record along:
    // C10.12 still has 0x10 as its first code.
    QCOMPARE(list[0].keyText, std::string("S1E.30"));
    QCOMPARE(list[1].keyText, std::string("C10.12"));
    QCOMPARE(list[1].record.m_firstScanCode, 0x10);
    QCOMPARE(list.find("S1E.12"), -1);
}

QTEST_GUILESS_MAIN(TestCompose)
#include "tst_compose.moc"
