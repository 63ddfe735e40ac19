// morva-kbf import-kle and export-kle: the keyboard-layout editor's
// physical layouts (its downloaded JSON and its raw data) made into layout
// files and layouts into its JSON.
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "keymap/kle_file.h"
#include "tool/kbf_run.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace {

const QString kFixtures = QStringLiteral(MORVA_TEST_FIXTURES);

// One rectangle as printed, its edges in grid units. keyIndex is the link to
// Layout::scanCodeOfIndex, where the key's scan code is kept.
struct Outline {
    int left, top, right, bottom, keyIndex;
    // Top is compared before left, which makes a sort run row by row. keyIndex takes no part, so
    // two outlines with the same rectangle count as equal here.
    bool operator<(const Outline &o) const
    {
        return std::tie(top, left, right, bottom) < std::tie(o.top, o.left, o.right, o.bottom);
    }
};

// What "morva-kbf layout" prints of a layout file.
struct Layout {
    std::vector<Outline> outlines;
    // Filled from the "key" lines only. An outline whose index has no entry is a key without a
    // scan code, which scanCodeAt() reports as 0.
    std::map<int, int> scanCodeOfIndex;
    // The outlines' places, in reading order.
    std::vector<std::array<int, 4>> places() const
    {
        // Sorts a copy, so outlines keeps the printed order. The key indices are dropped from the
        // result: two layouts that number their keys differently still compare equal when their
        // rectangles agree.
        std::vector<Outline> sorted = outlines;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::array<int, 4>> rects;
        for (const Outline &o : sorted)
            rects.push_back({o.left, o.top, o.right, o.bottom});
        return rects;
    }
    // A set hides a code bound to two keys, so a test that cares about duplicates must compare the
    // size of scanCodeOfIndex as well.
    std::set<int> scanCodes() const
    {
        std::set<int> codes;
        for (const auto &[index, code] : scanCodeOfIndex)
            codes.insert(code);
        return codes;
    }
    // Matches the top left corner exactly. Gives -1 when no outline starts there and 0 when one
    // does but its key has no scan code, so a table row can expect either case apart from the
    // other.
    int scanCodeAt(int left, int top) const
    {
        for (const Outline &o : outlines) {
            if (o.left == left && o.top == top)
                return scanCodeOfIndex.count(o.keyIndex) ? scanCodeOfIndex.at(o.keyIndex) : 0;
        }
        return -1;
    }
};

// Reads tab-separated lines and skips those of any other kind. Coordinates and key indices are
// decimal, scan codes hexadecimal: "key", 5, 1C stores 28 under index 5. f[0] exists even for an
// empty line, as split() then gives one empty field.
Layout layoutOf(const QByteArray &printed)
{
    Layout layout;
    for (const QByteArray &line : printed.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "outline" && f.size() >= 6)
            layout.outlines.push_back({f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()});
        else if (f[0] == "key" && f.size() == 3)
            layout.scanCodeOfIndex[f[1].toInt()] = f[2].toInt(nullptr, 16);
    }
    return layout;
}

bool overlap(const Outline &a, const Outline &b)
{
    // The comparisons are strict, so keys that share an edge do not overlap: with one ending at 4
    // and the next starting at 4, 4 < 4 is false.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

QStringList notCarried(const QByteArray &err)
{
    QStringList items;
    for (const QString &line : QString::fromUtf8(err).split('\n')) {
        // 24 is the length of the prefix tested above; the two must change together.
        if (line.startsWith("morva-kbf: not carried: "))
            items << line.mid(24);
    }
    return items;
}

} // namespace

class TestKleExchange : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rawDataIsReadAsJson_data();
    void rawDataIsReadAsJson();
    void thePresetsImport_data();
    void thePresetsImport();
    void anImportedLayoutMakesKeyboards();
    void exportedOutlinesComeBack_data();
    void exportedOutlinesComeBack();
    void refusedFilesWriteNothing_data();
    void refusedFilesWriteNothing();

private:
    using Run = test::KbfRun;
    // A run that fails gives an empty Layout instead of stopping the test; in thePresetsImport it
    // then shows as an outline count of 0.
    Layout printedLayout(const QString &kbt)
    {
        const Run r = m_folder->run({"layout", kbt});
        return r.code == 0 ? layoutOf(r.out) : Layout{};
    }
    // The commands and read() take file names relative to this folder. The tests use its pc105.kbt
    // without putting it there, while the bundled keyboards are first copied in from
    // MORVA_DATA_DIR.
    std::unique_ptr<test::KbfFolder> m_folder;
};

// Qt Test calls this before each test function and each of its data rows, so no row sees files an
// earlier one wrote. The checks that new.kbt does not exist depend on that.
void TestKleExchange::init() { m_folder = std::make_unique<test::KbfFolder>(); }

void TestKleExchange::rawDataIsReadAsJson_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("strict");
    // The outer brackets are added around the rows, and spacing is kept as written: the blank
    // before the colon in "y :" stays after the quoted name.
    QTest::newRow("names quoted, brackets added")
        << QByteArray("[{x:1,w:1.5},\"Q\"],\n[{y : 0.5},\"A\"]") << QByteArray("[[{\"x\":1,\"w\":1.5},\"Q\"],\n[{\"y\" : 0.5},\"A\"]]");
    // This text is valid JSON already, but it is one row and not a list of rows, so it still gets
    // the outer brackets.
    QTest::newRow("one row alone") << QByteArray("[\"Esc\",\"F1\"]") << QByteArray("[[\"Esc\",\"F1\"]]");
    QTest::newRow("the keyboard's object first")
        << QByteArray("{name:\"x\"},[\"Q\"]") << QByteArray("[{\"name\":\"x\"},[\"Q\"]]");
    // Only the a outside the quotes is a name. The reader has to follow strings and their escapes,
    // since \" does not end the second legend.
    QTest::newRow("legends that look like names stay")
        << QByteArray("[{a:7},\"w:\",\"x: 1\\n\\\"y:\\\"\"]") << QByteArray("[[{\"a\":7},\"w:\",\"x: 1\\n\\\"y:\\\"\"]]");
    // Bare words after a colon are values and stay unquoted. In the last legend the backslash is
    // itself escaped, so the quote after it closes the string.
    QTest::newRow("true, false and escapes") << QByteArray("[{l:true,g:false},\"\\\\\"]")
                                             << QByteArray("[[{\"l\":true,\"g\":false},\"\\\\\"]]");
    QTest::newRow("strict JSON stays as it is") << QByteArray("[[{\"x\":1},\"Q\"]]") << QByteArray("[[{\"x\":1},\"Q\"]]");
}

void TestKleExchange::rawDataIsReadAsJson()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, strict);
    const QByteArray made = QByteArray::fromStdString(morva::kleStrictJson(raw.toStdString()));
    QCOMPARE(made, strict);
    // The comparison above only shows that the text equals the table's; parsing shows that this
    // text is strict JSON too.
    QJsonParseError error;
    QJsonDocument::fromJson(made, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestKleExchange::thePresetsImport_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("outlines");
    QTest::addColumn<QList<int>>("unbound"); // scan codes of pc105.kbt it leaves out
    // The grid has four units to a key width: the ISO Enter, named at 13.75, 2.5 in its message,
    // is expected at left 55, top 10.
    QTest::addColumn<QList<QList<int>>>("keysAt"); // grid left, top and the scan code bound there
    QTest::addColumn<QStringList>("notCarried");
    // Empty: no scan code of pc105.kbt is left out.
    const QList<int> all;
    // Rows of the main block, the navigation keys and the keypad, as pc105.kbt has them.
    QTest::newRow("ANSI 104") << "ansi104" << 104 << QList<int>{0x56}
                              << QList<QList<int>>{{54, 10, 0x2B}, {51, 14, 0x1C}, {86, 18, 0x11C}, {49, 18, 0x36},
                                                   {78, 14, 0x4C}, {20, 6, 0x06}, {40, 22, 0x138}}
                              << QStringList{};
    QTest::newRow("ISO 105") << "iso105" << 105 << all
                             << QList<QList<int>>{{5, 18, 0x56}, {51, 14, 0x2B}, {55, 10, 0x1C}, {40, 22, 0x138}}
                             << QStringList{"key 51 \"Enter\" at 13.75, 2.5: its second part (1.5 x 1) is not drawn; "
                                            "the outline is its main part"};
    // The 44 codes listed here, taken from the 105 of pc105.kbt, leave the 61 keys of this preset.
    QTest::newRow("60%") << "sixty" << 61
                         << QList<int>{0x01, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
                                       0x137, 0x46, 0x45, 0x152, 0x147, 0x149, 0x145, 0x135, 0x37, 0x4A, 0x153,
                                       0x14F, 0x151, 0x47, 0x48, 0x49, 0x4E, 0x4B, 0x4C, 0x4D, 0x148, 0x4F, 0x50,
                                       0x51, 0x11C, 0x14B, 0x150, 0x14D, 0x52, 0x53, 0x56}
                         << QList<QList<int>>{{0, 0, 0x29}, {54, 4, 0x2B}, {51, 8, 0x1C}, {49, 12, 0x36}}
                         << QStringList{};
    // Stepped keys, a key no legend names and a rotated thumb cluster,
    // placed upright below the rest.
    QTest::newRow("ergonomic split") << "split" << 61 << QList<int>{}
                                     << QList<QList<int>>{{0, 0, 0x01}, {34, 0, 0x07}, {0, 8, 0x3A}, {15, 16, 0x39},
                                                          {28, 16, 0}, {39, 16, 0x138}, {17, 27, 0x153}, {21, 28, 0x0E}}
                                     << QStringList{"key 27 \"Caps Lock\" at 0, 2: its step is not drawn",
                                                    "key 55 \"Space\" at 3.75, 4: its step is not drawn",
                                                    "key 60 \"Del\" at 4.5, 6.5: rotated by 15 degrees; placed upright",
                                                    "key 61 \"BkSp\" at 5.5, 6.5: rotated by 15 degrees; placed upright"};
}

void TestKleExchange::thePresetsImport()
{
    QFETCH(QString, preset);
    QFETCH(int, outlines);
    QFETCH(QList<int>, unbound);
    QFETCH(QList<QList<int>>, keysAt);
    QFETCH(QStringList, notCarried);
    // Both forms the editor gives make the same layout file.
    const Run strict = m_folder->run({"import-kle", kFixtures + "/" + preset + ".json", "strict.kbt"});
    QVERIFY2(strict.code == 0, strict.err.constData());
    const Run raw = m_folder->run({"import-kle", kFixtures + "/" + preset + ".txt", "raw.kbt"});
    QVERIFY2(raw.code == 0, raw.err.constData());
    // With both files equal byte for byte, the checks below need to look at strict.kbt only.
    QCOMPARE(m_folder->read("raw.kbt"), m_folder->read("strict.kbt"));
    // The :: is needed because the fetched column of the same name hides the function.
    QCOMPARE(::notCarried(strict.err), notCarried);
    QCOMPARE(::notCarried(raw.err), notCarried);

    const Layout layout = printedLayout("strict.kbt");
    QCOMPARE(int(layout.outlines.size()), outlines);
    // Starting j after i visits each pair once and keeps an outline from being compared with
    // itself.
    for (size_t i = 0; i < layout.outlines.size(); ++i) {
        for (size_t j = i + 1; j < layout.outlines.size(); ++j)
            QVERIFY2(!overlap(layout.outlines[i], layout.outlines[j]), qPrintable(QString("outlines %1 and %2").arg(i).arg(j)));
    }
    for (const QList<int> &at : keysAt)
        QCOMPARE(layout.scanCodeAt(at[0], at[1]), at[2]);
    // The standard keys carry the scan codes pc105.kbt gives them, each once.
    if (preset != "split") {
        std::set<int> expected = printedLayout("pc105.kbt").scanCodes();
        for (int code : unbound)
            expected.erase(code);
        // Equal sets alone would let a code sit on two keys. Together with the count below, which
        // asks for as many bound keys as outlines, each code is on one key and no key is without
        // one.
        QCOMPARE(layout.scanCodes(), expected);
        QCOMPARE(int(layout.scanCodeOfIndex.size()), outlines);
    }
    // The ISO preset is the bundled layout itself.
    if (preset == "iso105")
        QCOMPARE(m_folder->read("strict.kbt"), m_folder->read("pc105.kbt"));
}

void TestKleExchange::anImportedLayoutMakesKeyboards()
{
    // New... on it, then open and save: the layout stays as imported.
    QVERIFY(m_folder->run({"import-kle", kFixtures + "/split.txt", "split.kbt"}).code == 0);
    // Taken before any keyboard uses the layout, so the comparison at the end covers both making
    // the keyboard and saving it.
    const QByteArray imported = m_folder->read("split.kbt");
    const Run made = m_folder->run({"import-xkb", "split.kbf", "--layout", "split.kbt", "--xkb-layout", "us"});
    QVERIFY2(made.code == 0, made.err.constData());
    // The leading line break ties the match to the start of a line. 153 is the scan code of the
    // rotated Del key, so a key that was placed upright still gets its binding.
    QVERIFY(m_folder->read("split.kbf").contains("\n153=R ffff@Delete"));
    // The second pass opens what the first one saved, so a change that shows only on a second save
    // is caught too.
    for (int pass = 0; pass < 2; ++pass)
        QCOMPARE(m_folder->run({"resave", "split.kbf"}).code, 0);
    QCOMPARE(m_folder->read("split.kbt"), imported);
    QCOMPARE(m_folder->run({"dump", "split.kbf"}).code, 0);
}

void TestKleExchange::exportedOutlinesComeBack_data()
{
    QTest::addColumn<QString>("keyboard");
    // Where this is false, only the rectangles are compared with pc105.kbt, not the scan codes
    // bound to them.
    QTest::addColumn<bool>("sameFile"); // legends that name every key: the layout file comes back whole
    QTest::addColumn<QString>("firstLetter"); // the legends of the key right of Tab
    QTest::newRow("us") << "us.kbf" << true << "Q\nq";
    // Shift and plain on the left, Mode_switch with Shift and Mode_switch on the right.
    QTest::newRow("de") << "de.kbf" << false << "Q\nq\nΩ\n@";
    QTest::newRow("fr") << "fr.kbf" << false << "A\na\nÆ\næ";
}

void TestKleExchange::exportedOutlinesComeBack()
{
    QFETCH(QString, keyboard);
    QFETCH(bool, sameFile);
    QFETCH(QString, firstLetter);
    QVERIFY(QFile::copy(MORVA_DATA_DIR "/" + keyboard, m_folder->file(keyboard)));
    const Run exported = m_folder->run({"export-kle", keyboard, "out.json"});
    QVERIFY2(exported.code == 0, exported.err.constData());
    QJsonParseError error;
    QVERIFY(QJsonDocument::fromJson(m_folder->read("out.json"), &error).isArray());
    const Run imported = m_folder->run({"import-kle", "out.json", "back.kbt"});
    QVERIFY2(imported.code == 0, imported.err.constData());
    // The import has to list nothing as lost, as the export should write only what the import can
    // take back.
    QCOMPARE(notCarried(imported.err), QStringList());
    QCOMPARE(printedLayout("back.kbt").places(), printedLayout("pc105.kbt").places());
    if (sameFile)
        QCOMPARE(m_folder->read("back.kbt"), m_folder->read("pc105.kbt"));
    // The legends are what the keys type.
    morva::KleKeyboard kle;
    std::string why;
    QVERIFY(morva::readKle(m_folder->read("out.json").toStdString(), kle, why));
    // Plain legends stand at the bottom left, so Tab is looked for there. The test relies on the
    // keys being read in the order of the file, which puts the first letter key right after Tab.
    const auto tab = std::find_if(kle.keys.begin(), kle.keys.end(),
                                  [](const morva::KleKey &k) { return k.legends[morva::KleBottomLeft] == "Tab"; });
    // The order matters: tab + 1 may be formed only once tab is known not to be the end, and it is
    // dereferenced just below.
    QVERIFY(tab != kle.keys.end() && tab + 1 != kle.keys.end());
    const auto &legends = (tab + 1)->legends;
    // Unused legends at the end leave bare line breaks, which are cut off: Q, q and two empty ones
    // join to "Q\nq\n\n" and compare as "Q\nq". An empty legend between two others would keep its
    // line.
    QCOMPARE(QStringList({legends[morva::KleTopLeft], legends[morva::KleBottomLeft], legends[morva::KleTopRight],
                          legends[morva::KleBottomRight]})
                 .join('\n')
                 .remove(QRegularExpression("\n+$")),
             firstLetter);
}

void TestKleExchange::refusedFilesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("not JSON") << QByteArray("<html>") << "new.kbt" << QByteArray("is not keyboard-layout editor JSON");
    QTest::newRow("a text, not rows") << QByteArray("\"Q\"") << "new.kbt" << QByteArray("rows of keys are arrays");
    QTest::newRow("the keyboard's object alone") << QByteArray("{\"name\":\"x\"}") << "new.kbt" << QByteArray("it has no keys");
    QTest::newRow("a number in a row") << QByteArray("[[\"Q\",5]]") << "new.kbt"
                                       << QByteArray("row 1, item 2: neither a key's legends nor its properties");
    QTest::newRow("a rotation after the first key")
        << QByteArray("[[\"Q\",{\"r\":10},\"W\"]]") << "new.kbt" << QByteArray("a rotation is given before the first key");
    // 511 repeats and the last "k" make 512 keys, one more than the limit.
    QTest::newRow("more keys than a layout holds")
        << QByteArray("[[" + QByteArray("\"k\",").repeated(511) + "\"k\"]]") << "new.kbt"
        << QByteArray("it has 512 keys, more than the 511");
    // The source is good here, so the existing target is the only reason to refuse.
    QTest::newRow("the layout exists") << QByteArray("[[\"Q\"]]") << "pc105.kbt" << QByteArray("writes a new layout file only");
}

void TestKleExchange::refusedFilesWriteNothing()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, out);
    QFETCH(QByteArray, says);
    QFile in(m_folder->file("in.json"));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(source);
    // Closing writes out what is still buffered, so the command reads the whole source.
    in.close();
    const QByteArray layout = m_folder->read("pc105.kbt");
    const Run r = m_folder->run({"import-kle", "in.json", out});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(says), r.err.constData());
    // Checked for each row, also the one whose target is pc105.kbt; the comparison after it shows
    // that the refused import left that file as it was.
    QVERIFY(!QFile::exists(m_folder->file("new.kbt")));
    QCOMPARE(m_folder->read("pc105.kbt"), layout);
}

QTEST_GUILESS_MAIN(TestKleExchange)
#include "tst_kle_exchange.moc"
