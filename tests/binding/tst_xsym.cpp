/*
 * Tests the text form of a key binding: modifier letters first, then up to four columns of value
 * and keysym name. Reading is checked by building a CXsym from text and inspecting its members,
 * writing by comparing bindingText() with the expected line. The two are then joined in a round
 * trip, because text written by one must be read back unchanged by the other.
 */
#include "binding/xsym.h"

#include <QTest>

using namespace morva;

class TestXsym : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void moreThanNineTokensIsRefused();
    void emptyHalvesReadBackInPlace();
};

void TestXsym::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("modifiers"); // letters of the members that are set
    QTest::addColumn<QStringList>("columns"); // value@name of the four columns
    // What a column holds when the text gives nothing for it.
    const QString e = "0@NoSymbol";
    QTest::newRow("N alone") << "N" << "N" << QStringList{e, e, e, e};
    QTest::newRow("the example") << "SL 61@a 41@A" << "SL" << QStringList{"61@a", "41@A", e, e};
    QTest::newRow("letters in any order") << "1C 61@a" << "C1" << QStringList{"61@a", e, e, e};
    QTest::newRow("@ and space interchangeable") << "S@61 a" << "S" << QStringList{"61@a", e, e, e};
    QTest::newRow("separators in runs, leading skipped") << "  @S  61@@a " << "S" << QStringList{"61@a", e, e, e};
    // Unknown letters are skipped without an error, and None is not set in their place; the
    // columns are still read.
    QTest::newRow("lower case sets nothing") << "sl 61@a" << "" << QStringList{"61@a", e, e, e};
    QTest::newRow("repeated letter") << "SS" << "S" << QStringList{e, e, e, e};
    // Unlike a text whose letters are all unknown, an empty text sets None.
    QTest::newRow("empty text") << "" << "N" << QStringList{e, e, e, e};
    QTest::newRow("all letters") << "NRSLC12345" << "NRSLC12345" << QStringList{e, e, e, e};
    // The longest text accepted: one token of letters plus four columns of two tokens, 1 + 4 * 2 =
    // 9.
    QTest::newRow("nine tokens") << "R 1@a 2@b 3@c 4@d" << "R" << QStringList{"1@a", "2@b", "3@c", "4@d"};
}

void TestXsym::reading()
{
    QFETCH(QString, text);
    QFETCH(QString, modifiers);
    QFETCH(QStringList, columns);
    CXsym b(text.toStdString());
    QString set;
    for (int m = 0; m < kModifierCount; ++m) {
        if (b.isSet(m)) {
            // Letters are collected in table order, not text order, so "1C" is expected back as
            // "C1".
            set += kModifierNames[static_cast<size_t>(m)].letter;
            QCOMPARE(b.m_modifiers[static_cast<size_t>(m)], std::string(kModifierNames[static_cast<size_t>(m)].member));
        }
    }
    QCOMPARE(set, modifiers);
    for (int c = 0; c < kColumnCount; ++c)
        QCOMPARE(QString::fromStdString(b.m_valueText[static_cast<size_t>(c)] + "@" + b.m_keysymName[static_cast<size_t>(c)]),
                 columns[c]);
}

void TestXsym::writing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("default") << "N" << "N 0@NoSymbol 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    QTest::newRow("None and Shift") << "SN 61@a" << "NS 61@a 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    QTest::newRow("order of letters") << "54321CLSRN" << "NRSLC12345 0@NoSymbol 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    // A binding with no modifier set is written as N, so reading it again yields None and not the
    // empty set it came from.
    QTest::newRow("no letter gives N") << "x 61@a" << "N 61@a 0@NoSymbol 0@NoSymbol 0@NoSymbol";
    QTest::newRow("round trip") << "R ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol"
                                << "R ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol";
}

void TestXsym::writing()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    CXsym b(text.toStdString());
    QCOMPARE(QString::fromStdString(b.bindingText()), written);
    // Writing settles after one pass: reading the written text and writing it again must change
    // nothing.
    QCOMPARE(CXsym(b.bindingText()).bindingText(), b.bindingText());
}

void TestXsym::moreThanNineTokensIsRefused()
{
    // One token of letters, eight for the full columns and the stray 5 make ten, one more than
    // fits.
    QVERIFY_THROWS_EXCEPTION(BindingTextError, CXsym("N 1@a 2@b 3@c 4@d 5"));
    QVERIFY_THROWS_EXCEPTION(BindingTextError, CXsym("N 1 2 3 4 5 6 7 8 9 10"));
}

void TestXsym::emptyHalvesReadBackInPlace()
{
    CXsym b;
    // Since runs of separators count as one, an empty half written as nothing would vanish and
    // shift what follows: "@XF86Mail" would read as the value XF86Mail. The writer has to put "0"
    // or "NoSymbol" in its place.
    b.m_valueText[0] = "";            // a keysym the definition table does not know
    b.m_keysymName[0] = "XF86Mail";
    b.m_valueText[1] = "62";
    b.m_keysymName[1] = "";           // a column without a name
    b.m_valueText[2] = "63";
    b.m_keysymName[2] = "c";
    CXsym back(b.bindingText());
    QCOMPARE(back.m_keysymName[0], std::string("XF86Mail"));
    QCOMPARE(back.m_valueText[0], std::string("0"));
    QCOMPARE(back.m_valueText[1], std::string("62"));
    QCOMPARE(back.m_keysymName[1], std::string("NoSymbol"));
    // The columns after them stay where they were.
    QCOMPARE(back.m_valueText[2], std::string("63"));
    QCOMPARE(back.m_keysymName[2], std::string("c"));
}

QTEST_APPLESS_MAIN(TestXsym)
#include "tst_xsym.moc"
