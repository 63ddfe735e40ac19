// morva-kbf import-klc and export-klc: Windows layout sources (.klc) made
// into keyboards and keyboards into sources, without an X server.
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "keymap/keysym_names.h"
#include "tool/kbf_run.h"

namespace {

const QString kFixtures = QStringLiteral(MORVA_TEST_FIXTURES);

// The lines of one section of a keyboard file.
QStringList section(const QByteArray &file, const QString &name)
{
    QStringList lines;
    bool in = false;
    for (const QString &line : QString::fromUtf8(file).split('\n')) {
        if (line.startsWith('['))
            in = line == "[" + name + "]";
        else if (in && !line.isEmpty())
            lines << line;
    }
    return lines;
}

QStringList notCarried(const QByteArray &err, const QString &what)
{
    QStringList items;
    const QString prefix = "morva-kbf: " + what + ": ";
    for (const QString &line : QString::fromUtf8(err).split('\n')) {
        if (line.startsWith(prefix))
            items << line.mid(prefix.size());
    }
    return items;
}

// The format's rules, as the Windows layout creator reads a source: UTF-16
// LE with its byte-order mark, CRLF line ends, the sections in its order,
// a KBD name of at most eight letters and digits, an eight-digit LOCALEID,
// and one LAYOUT row per key with a cell for each shift state. Empty when
// the file keeps them all.
QString klcRuleBroken(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xff\xfe") || bytes.size() % 2)
        return "not UTF-16 LE with a byte-order mark";
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (text.contains(QRegularExpression("[^\r]\n|\r[^\n]")) || !text.endsWith("\r\n"))
        return "a line that does not end in CRLF";
    const QStringList order = {"KBD",    "COPYRIGHT", "COMPANY", "LOCALENAME",  "LOCALEID",     "VERSION",
                               "SHIFTSTATE", "LAYOUT", "LIGATURE", "DEADKEY", "KEYNAME", "KEYNAME_EXT",
                               "KEYNAME_DEAD", "DESCRIPTIONS", "LANGUAGENAMES", "ENDKBD"};
    const QSet<QString> optional = {"LIGATURE", "DEADKEY"};
    QSet<QString> seen;
    QString current;
    int last = -1, states = 0;
    QSet<QString> scanCodes;
    for (const QString &line : text.split("\r\n")) {
        QStringList words = line.left(line.indexOf("//") < 0 ? line.size() : line.indexOf("//"))
                                .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const int at = order.indexOf(words[0]);
        if (at >= 0) {
            if (at < last || (at == last && words[0] != "DEADKEY"))
                return words[0] + " out of order";
            last = at;
            current = words[0];
            seen << current;
            if (current == "KBD" && !QRegularExpression("^[A-Za-z0-9]{1,8}$").match(words.value(1)).hasMatch())
                return "the KBD name " + words.value(1);
            if (current == "LOCALEID" && !QRegularExpression("^\"[0-9a-fA-F]{8}\"$").match(words.value(1)).hasMatch())
                return "the LOCALEID " + words.value(1);
            continue;
        }
        if (current == "SHIFTSTATE") {
            ++states;
        } else if (current == "LAYOUT") {
            if (words.size() != 3 + states)
                return "a LAYOUT row with " + QString::number(words.size()) + " words: " + line;
            if (scanCodes.contains(words[0]))
                return "a second row for " + words[0];
            scanCodes << words[0];
            for (const QString &cell : words.mid(3)) {
                if (!QRegularExpression("^(-1|%%|[0-9a-f]{4}@?|[A-Za-z0-9])$").match(cell).hasMatch())
                    return "the cell " + cell;
            }
        } else if (current == "DEADKEY" && (words.size() != 2 || !QRegularExpression("^[0-9a-f]{4}$").match(words[0]).hasMatch())) {
            return "a DEADKEY row " + line;
        }
    }
    for (const QString &name : order) {
        if (!optional.contains(name) && !seen.contains(name))
            return "no " + name;
    }
    return scanCodes.isEmpty() ? "no LAYOUT rows" : QString();
}

// The four columns of a [keys] line, "R 71@q 51@Q 40@at 0@NoSymbol".
QList<uint> columnsOf(const QString &binding)
{
    QList<uint> values;
    for (const QString &column : binding.section(' ', 1).split(' '))
        values << column.section('@', 0, 0).toUInt(nullptr, 16);
    return values;
}

} // namespace

class TestKlcExchange : public QObject {
    Q_OBJECT
private slots:
    void init();
    void theSourcesImport_data();
    void theSourcesImport();
    void aSourceComesBackWhole();
    void bundledKeyboardsComeBackFromWindows_data();
    void bundledKeyboardsComeBackFromWindows();
    void refusedFilesWriteNothing_data();
    void refusedFilesWriteNothing();

private:
    using Run = test::KbfRun;
    std::unique_ptr<test::KbfFolder> m_folder;
};

void TestKlcExchange::init() { m_folder = std::make_unique<test::KbfFolder>(); }

void TestKlcExchange::theSourcesImport_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("keys");     // lines the [keys] section has
    QTest::addColumn<QStringList>("compose");  // the [compose] section, whole
    QTest::addColumn<QStringList>("notCarried"); // what the command lists, all of it
    QTest::addColumn<QStringList>("main");     // lines of [main]

    // Dead keys plain, with Shift and on AltGr (~); the desktop's compose
    // table already makes most of their results, the rest become sequences.
    QTest::newRow("German-like, UTF-16")
        << "german.klc"
        << QStringList{"29=R fe52@dead_circumflex b0@degree fe52@dead_circumflex b0@degree",
                       "D=R fe51@dead_acute fe50@dead_grave fe51@dead_acute fe50@dead_grave",
                       "10=R 71@q 51@Q 40@at 0@NoSymbol", "12=R 65@e 45@E 20ac@EuroSign 0@NoSymbol",
                       "1B=R 2b@plus 2a@asterisk fe53@dead_tilde 0@NoSymbol", "15=R 7a@z 5a@Z 7a@z 5a@Z",
                       "2C=R 79@y 59@Y 79@y 59@Y", "39=R 20@space 20@space 20@space 20@space",
                       "53=R ff9f@KP_Delete ffac@KP_Separator ff9f@KP_Delete ffac@KP_Separator",
                       // AltGr is used: Right Alt becomes Mode_switch.
                       "138=5 ff7e@Mode_switch 0@NoSymbol ff7e@Mode_switch 0@NoSymbol",
                       // Keys the source leaves to Windows come from the us layout.
                       "11=R 77@w 57@W 77@w 57@W", "1=R ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol",
                       "2A=S ffe1@Shift_L 0@NoSymbol ffe1@Shift_L 0@NoSymbol"}
        << QStringList{"ND.31=N f1@ntilde 0@NoSymbol 0@NoSymbol 0@NoSymbol",
                       "ND.39=N b4@acute 0@NoSymbol 0@NoSymbol 0@NoSymbol",
                       "SD.16=N fc@udiaeresis 0@NoSymbol 0@NoSymbol 0@NoSymbol",
                       "51B.1E=N 1b1@aogonek 0@NoSymbol 0@NoSymbol 0@NoSymbol"}
        << QStringList{"Ü (1A), Ctrl (shift state 2): U+001B", "+ (1B), Ctrl (shift state 2): U+001D",
                       "M (32), Caps Lock with AltGr: \"µ\" in the Windows layout, \"Μ\" on this keyboard",
                       "Space (39), Ctrl (shift state 2): \" \"", "< (56), Ctrl (shift state 2): U+001C",
                       "the dead key \"´\": \"ç\" gives \"ć\", but no key types \"ç\"",
                       "the dead key \"`\": \"^\" gives the dead key \"ầ\" (a chained dead key)"}
        << QStringList{"name=German (Morva test)", "desc=German - Morva test keyboard"};
    // A ligature, a character past U+FFFF (a ligature of its two UTF-16
    // units), Ctrl states X makes and does not make, SGCap and Cap values.
    QTest::newRow("ligatures and a Ctrl state")
        << "ligatures.klc"
        << QStringList{"10=R 71@q 51@Q 0@NoSymbol 101d49c@U0001D49C", "12=R 65@e 45@E e9@eacute c9@Eacute",
                       "13=R 72@r 52@R 1e0@racute 1c0@Racute", "1E=R 61@a 41@A 61@a 41@A",
                       "1F=R 73@s 53@S 73@s 53@S", "138=5 ff7e@Mode_switch 0@NoSymbol ff7e@Mode_switch 0@NoSymbol"}
        << QStringList{}
        << QStringList{"Q (10), AltGr: the ligature \"fi\"", "A (1E), Ctrl (shift state 2): \"æ\"",
                       "A (1E), Shift+Ctrl (shift state 3): \"Æ\"", "S (1F), Caps Lock: \"ſ\", \"ẞ\" (SGCap)",
                       "R (13), Caps Lock with AltGr: \"ŕ\" in the Windows layout, \"Ŕ\" on this keyboard",
                       "Z (2C), Caps Lock: \"z\" in the Windows layout, \"Z\" on this keyboard"}
        << QStringList{"name=Ligature test", "desc=Ligatures, a Ctrl state and SGCap"};
    // Characters written as themselves, LF line ends, no AltGr: Right Alt
    // stays Alt; everything is carried.
    QTest::newRow("UTF-8")
        << "utf8.klc"
        << QStringList{"10=R 6d1@Cyrillic_ya 6f1@Cyrillic_YA 6d1@Cyrillic_ya 6f1@Cyrillic_YA",
                       "29=R 6a3@Cyrillic_io 6b3@Cyrillic_IO 6a3@Cyrillic_io 6b3@Cyrillic_IO",
                       "C=R 2d@minus 5f@underscore 2d@minus 5f@underscore",
                       "138=1 ffea@Alt_R ffe8@Meta_R ffea@Alt_R ffe8@Meta_R"}
        << QStringList{} << QStringList{}
        << QStringList{"name=Cyrillic (phonetic test)", "desc=Кириллица, фонетическая"};
}

void TestKlcExchange::theSourcesImport()
{
    QFETCH(QString, source);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, compose);
    QFETCH(QStringList, notCarried);
    QFETCH(QStringList, main);
    const Run r = m_folder->run({"import-klc", kFixtures + "/" + source, "new.kbf", "--layout", "pc105.kbt"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QByteArray bytes = m_folder->read("new.kbf");
    const QStringList keyLines = section(bytes, "keys");
    QCOMPARE(keyLines.size(), 105); // every key of the layout is bound
    for (const QString &line : keys)
        QVERIFY2(keyLines.contains(line), qPrintable(line + "\n" + keyLines.join('\n')));
    QCOMPARE(section(bytes, "compose"), compose);
    QCOMPARE(::notCarried(r.err, "not carried"), notCarried);
    for (const QString &line : main)
        QVERIFY2(section(bytes, "main").contains(line), qPrintable(line));
    // The keyboard opens and saves as any other.
    QCOMPARE(m_folder->run({"resave", "new.kbf"}).code, 0);
    QCOMPARE(m_folder->read("new.kbf"), bytes);
}

// Imported, exported and imported again, the German-like source makes the
// same keyboard file: its dead keys' tables are the keyboard's own compose
// sequences and the desktop's results, which the second import leaves to
// the desktop again.
void TestKlcExchange::aSourceComesBackWhole()
{
    Run r = m_folder->run({"import-klc", kFixtures + "/german.klc", "first.kbf", "--layout", "pc105.kbt"});
    QVERIFY2(r.code == 0, r.err.constData());
    r = m_folder->run({"export-klc", "first.kbf", "german.klc"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QByteArray klc = m_folder->read("german.klc");
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(klc.constData() + 2), (klc.size() - 2) / 2);
    // ´ then n is the keyboard's ñ, not the desktop's ń; ´ then e the desktop's é.
    QVERIFY(text.contains("\r\nDEADKEY\t00b4\r\n"));
    QVERIFY(text.contains("\r\n006e\t00f1\t"));
    QVERIFY(text.contains("\r\n0065\t00e9\t"));
    r = m_folder->run({"import-klc", "german.klc", "second.kbf", "--layout", "pc105.kbt"});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(m_folder->read("second.kbf"), m_folder->read("first.kbf"));
}

void TestKlcExchange::bundledKeyboardsComeBackFromWindows_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("kbdName");
    QTest::newRow("us") << "us.kbf" << "us.klc" << "us";
    QTest::newRow("de") << "de.kbf" << "German layout.klc" << "Germanla";
    QTest::newRow("fr") << "fr.kbf" << "fr-2024.klc" << "fr2024";
    QTest::newRow("us with compose sequences") << "us-compose.kbf" << "!!.klc" << "morva";
}

// Every key comes back with the same four columns: the same keysyms, or
// keysyms that type the same character (X has two for some, such as
// minutes and U2032 for ′). A key that does not is one the export said it
// could not carry.
void TestKlcExchange::bundledKeyboardsComeBackFromWindows()
{
    QFETCH(QString, keyboard);
    QFETCH(QString, out);
    QFETCH(QString, kbdName);
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/" + keyboard, m_folder->file(keyboard)));
    const Run exported = m_folder->run({"export-klc", keyboard, out});
    QVERIFY2(exported.code == 0, exported.err.constData());
    const QByteArray klc = m_folder->read(out);
    QCOMPARE(klcRuleBroken(klc), QString());
    QVERIFY(QString::fromUtf16(reinterpret_cast<const char16_t *>(klc.constData() + 2), (klc.size() - 2) / 2)
                .startsWith("KBD\t" + kbdName + "\t"));
    const QStringList lost = notCarried(exported.err, "not carried to Windows");
    const Run imported = m_folder->run({"import-klc", out, "back.kbf", "--layout", "pc105.kbt"});
    QVERIFY2(imported.code == 0, imported.err.constData());
    const QStringList before = section(m_folder->read(keyboard), "keys"), after = section(m_folder->read("back.kbf"), "keys");
    QCOMPARE(after.size(), before.size());
    int differing = 0;
    for (int i = 0; i < before.size(); ++i) {
        const QString scan = before[i].section('=', 0, 0);
        QCOMPARE(after[i].section('=', 0, 0), scan);
        const QList<uint> a = columnsOf(before[i].section('=', 1)), b = columnsOf(after[i].section('=', 1));
        bool same = true;
        for (int c = 0; c < 4; ++c)
            same = same && (a[c] == b[c] || (morva::keysymCharacter(a[c]) && morva::keysymCharacter(a[c]) == morva::keysymCharacter(b[c])));
        if (same)
            continue;
        ++differing;
        QVERIFY2(lost.filter("(" + scan + ")").size() > 0, qPrintable(before[i] + " came back as " + after[i]));
    }
    // The us keyboard gives its fourth column to | ¦ on the ISO key, so
    // Windows makes Right Alt AltGr; it says so.
    QCOMPARE(differing, keyboard == "us.kbf" ? 1 : 0);
}

void TestKlcExchange::refusedFilesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("source"); // written as in.klc
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("says");
    QTest::addColumn<QString>("notWritten");
    const QStringList import{"import-klc", "in.klc", "new.kbf", "--layout", "pc105.kbt"};
    const QByteArray good = "KBD\tk\t\"k\"\nSHIFTSTATE\n0\n1\nLAYOUT\n10\tQ\t1\tq\tQ\nENDKBD\n";
    QTest::newRow("not a layout source") << QByteArray("[main]\nname=x\n") << import
                                         << QByteArray("line 1: it does not begin with KBD")
                                         << "new.kbf";
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xfe\xff\0K\0B\0D", 8) << import
                                       << QByteArray("neither UTF-16 LE with a byte-order mark nor UTF-8") << "new.kbf";
    QTest::newRow("no KBD line") << QByteArray("// nothing but a comment\n") << import
                                 << QByteArray("it has no KBD line") << "new.kbf";
    QTest::newRow("no LAYOUT") << QByteArray("KBD\tk\t\"k\"\nSHIFTSTATE\n0\n") << import
                               << QByteArray("no LAYOUT section") << "new.kbf";
    QTest::newRow("a row short of a column")
        << QByteArray("KBD\tk\t\"k\"\nSHIFTSTATE\n0\n1\nLAYOUT\n10\tQ\t1\tq\n") << import
        << QByteArray("line 6: the row has 1 columns where SHIFTSTATE lists 2") << "new.kbf";
    QTest::newRow("a cell that is no character")
        << QByteArray("KBD\tk\t\"k\"\nSHIFTSTATE\n0\nLAYOUT\n10\tQ\t1\tqq\n") << import
        << QByteArray("'qq' is neither a character nor four hexadecimal digits") << "new.kbf";
    QTest::newRow("a lone surrogate") << QByteArray("KBD\tk\t\"k\"\nSHIFTSTATE\n0\nLAYOUT\n10\tQ\t1\td835\n") << import
                                      << QByteArray("'d835'") << "new.kbf";
    QTest::newRow("the new keyboard exists") << good
                                             << QStringList{"import-klc", "in.klc", "pc105.kbt", "--layout", "pc105.kbt"}
                                             << QByteArray("writes a new keyboard file only") << "";
    QTest::newRow("no layout template") << good << QStringList{"import-klc", "in.klc", "new.kbf"}
                                        << QByteArray("usage:") << "new.kbf";
    QTest::newRow("a KBD name too long") << good << QStringList{"export-klc", "k.kbf", "out.klc", "--name", "ninechars"}
                                         << QByteArray("1 to 8 letters and digits") << "out.klc";
    QTest::newRow("a KBD name with a dash") << good << QStringList{"export-klc", "k.kbf", "out.klc", "--name", "a-b"}
                                            << QByteArray("1 to 8 letters and digits") << "out.klc";
    QTest::newRow("onto the keyboard itself") << good << QStringList{"export-klc", "k.kbf", "k.kbf"}
                                              << QByteArray("is the keyboard itself") << "";
    QTest::newRow("no keyboard") << good << QStringList{"export-klc", "none.kbf", "out.klc"} << QByteArray("none.kbf")
                                 << "out.klc";
}

void TestKlcExchange::refusedFilesWriteNothing()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, says);
    QFETCH(QString, notWritten);
    QFile in(m_folder->file("in.klc"));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(source);
    in.close();
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/us.kbf", m_folder->file("k.kbf")));
    QFile::setPermissions(m_folder->file("k.kbf"), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray keyboard = m_folder->read("k.kbf"), layout = m_folder->read("pc105.kbt");
    const Run r = m_folder->run(args);
    QCOMPARE(r.code, says == "usage:" ? 2 : 1);
    QVERIFY2(r.err.contains(says), r.err.constData());
    if (!notWritten.isEmpty())
        QVERIFY(!QFile::exists(m_folder->file(notWritten)));
    QCOMPARE(m_folder->read("k.kbf"), keyboard);
    QCOMPARE(m_folder->read("pc105.kbt"), layout);
}

QTEST_GUILESS_MAIN(TestKlcExchange)
#include "tst_klc_exchange.moc"
