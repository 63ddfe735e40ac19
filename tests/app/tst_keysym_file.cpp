// The keysym definition file as the keysym editor edits and saves it: what
// changes is exactly the edited lines, the table reads what the editor
// showed, and what would make it read otherwise is refused.
#include "app/keysym_file.h"
#include "app/keysym_table.h"
#include "keymap/keysym_names.h"
#include "platform/file_transaction.h"
#include "support/fsize_limit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace morva;

namespace {

std::string bundledFile()
{
    std::string bytes;
    readWholeFile(MORVA_DATA_DIR "/keysyms.ini", bytes);
    return bytes;
}

// Every call builds a new KeysymFile, so no edit carries over from one case to the next.
// xkbKeysymFromName is the lookup by which names and values are judged: with it U017F is known and
// has the value 0x100017f, while nosuchkeysym is unknown.
KeysymFile fileOf(const std::string &bytes)
{
    KeysymFile file(xkbKeysymFromName);
    file.setBytes(bytes);
    return file;
}

// Gives a position in sets(), which is what the edits take as the index of a set. Names are
// compared exactly, letter case included.
size_t setNamed(const KeysymFile &file, const std::string &name)
{
    for (size_t s = 0; s < file.sets().size(); ++s)
        if (file.sets()[s].name == name)
            return s;
    return file.sets().size(); // no such set: the edit is refused
}

// Comments, an unknown line, a section nobody lists, CR LF endings and a
// last line without its newline.
const std::string kSiteFile = "[main]\r\nLatin-1=x\r\nExtra=y\r\n\r\n[Latin-1]\r\n; letters of the site\r\na=61\r\n"
                              "note without equals\r\n\r\n[Unlisted]\r\nb=62\r\n[Extra]\r\nc=63";

// A line longer than one read of the reader: the table reads its last
// characters "kkkkkk=1" as a keysym line of their own.
const std::string kLongLineFile = "[main]\nS=1\n[S]\n" + std::string(260, 'k') + "=1\nshort=2\n";

// The table's reader reads from the bytes what the editor shows.
QString readerDisagrees(const KeysymFile &file)
{
    KeysymTable table;
    table.loadBytes(file.bytes());
    std::vector<std::string> names;
    for (const auto &set : file.sets())
        names.push_back(set.name);
    // KeysymTable sorts its sets without regard to case, so sets() has to come in that order too.
    // This is settled first because the loop below compares m_charsetIndex with the position s.
    if (table.charsets() != names)
        return "the reader lists other sets";
    size_t count = 0;
    for (size_t s = 0; s < file.sets().size(); ++s) {
        for (const auto &k : file.sets()[s].keysyms) {
            const CSymbDefinition *d = table.find(k.name);
            if (!d || d->m_charsetIndex != static_cast<int>(s) || d->m_value != k.value)
                return QString::fromStdString("the reader reads " + k.name + " otherwise");
            ++count;
        }
    }
    // The loop shows that what the editor lists is in the table. The equal count covers the
    // opposite case, a keysym that only the reader sees, such as b=62 if it were taken from
    // [Unlisted].
    return count == table.definitions().size() ? QString() : QString("the reader reads other keysyms too");
}

// One row of editsChangeOnlyTheirLines. The expected file is given as plain text replacements, so
// the expectation does not depend on the KeysymFile code it checks.
struct Edit {
    const char *what;
    std::string original;
    std::function<KeysymEditRefusal(KeysymFile &)> edit;
    // The saved file is the original with these replaced, in order.
    std::vector<std::pair<std::string, std::string>> changes;
};

} // namespace

class TestKeysymFile : public QObject {
    Q_OBJECT
private slots:
    void editsChangeOnlyTheirLines();
    void refusals();
    void aKeyboardDirectoryWithoutTheFileStartsOne();
    void saveWritesTheFileAndAFailedSaveLeavesItAsItWas();
};

void TestKeysymFile::editsChangeOnlyTheirLines()
{
    const std::string bundled = bundledFile();
    // Has to come before the cut below: on an empty text find returns npos, and substr throws at
    // that position.
    QVERIFY(bundled.size() > 10000);
    // Runs from the header to just before the newline in front of [Sinhala]. That newline is not
    // part of the cut, so it must still be there once the set is removed.
    const std::string braille =
        bundled.substr(bundled.find("[Braille]\n"), bundled.find("\n[Sinhala]") - bundled.find("[Braille]\n"));
    using F = KeysymFile;
    // A new keysym goes directly after the last keysym of its set: ydiaeresis=ff, then
    // U017F=100017f, then the blank line and [Latin-2]. A moved keysym keeps its value text and
    // lands in the same place. The patterns include neighbouring text, such as the next header,
    // because the loop below wants them to occur exactly once. Added lines use the line ending of
    // the file, so kSiteFile gets CR LF, and c=63, which had no ending, gets one too.
    const std::vector<Edit> edits = {
        {"nothing", bundled, [](F &) { return KeysymEditRefusal::None; }, {}},
        {"add U017F to Latin-1", bundled,
         [](F &f) { return f.addKeysym(setNamed(f, "Latin-1"), "U017F", "100017f"); },
         {{"ydiaeresis=ff\n\n[Latin-2]", "ydiaeresis=ff\nU017F=100017f\n\n[Latin-2]"}}},
        {"remove eacute", bundled, [](F &f) { return f.removeKeysym(setNamed(f, "Latin-1"), "eacute"); },
         {{"\neacute=e9\n", "\n"}}},
        {"move EuroSign to Latin-1", bundled,
         [](F &f) { return f.moveKeysym(setNamed(f, "Currency"), "EuroSign", setNamed(f, "Latin-1")); },
         {{"DongSign=10020ab\nEuroSign=20ac\n", "DongSign=10020ab\n"},
          {"ydiaeresis=ff\n\n[Latin-2]", "ydiaeresis=ff\nEuroSign=20ac\n\n[Latin-2]"}}},
        {"add a set", bundled, [](F &f) { return f.addSet("Private"); },
         {{"Sinhala=keysymdef.h\n", "Sinhala=keysymdef.h\nPrivate=\n"},
          {"Sinh_kunddaliya=1000df4\n", "Sinh_kunddaliya=1000df4\n\n[Private]\n"}}},
        {"add a set and a keysym to it", bundled,
         [](F &f) {
             // The index must come from addSet and can't be taken as the last one: the line
             // Private= is written after Sinhala=, yet in the sorted list Private stands before
             // Sinhala.
             size_t made = 0;
             f.addSet("Private", &made);
             return f.addKeysym(made, "U017F", "0x100017F");
         },
         {{"Sinhala=keysymdef.h\n", "Sinhala=keysymdef.h\nPrivate=\n"},
          {"Sinh_kunddaliya=1000df4\n", "Sinh_kunddaliya=1000df4\n\n[Private]\nU017F=0x100017F\n"}}},
        {"rename Latin-9", bundled, [](F &f) { return f.renameSet(setNamed(f, "Latin-9"), "Latin-Nine"); },
         {{"Latin-9=keysymdef.h\n", "Latin-Nine=keysymdef.h\n"}, {"[Latin-9]\n", "[Latin-Nine]\n"}}},
        {"remove Braille", bundled, [](F &f) { return f.removeSet(setNamed(f, "Braille")); },
         {{"Braille=keysymdef.h\n", ""}, {braille, ""}}},
        {"add and remove again", bundled,
         [](F &f) {
             // This result needs no check: had the add been refused, the remove would find no
             // U017F in Latin-2 and return a refusal itself. The empty list of changes then
             // demands the original byte for byte.
             f.addKeysym(setNamed(f, "Latin-2"), "U017F", "100017f");
             return f.removeKeysym(setNamed(f, "Latin-2"), "U017F");
         },
         {}},
        {"site file: nothing", kSiteFile, [](F &) { return KeysymEditRefusal::None; }, {}},
        {"site file: add after the last keysym, before the note", kSiteFile,
         [](F &f) { return f.addKeysym(setNamed(f, "Latin-1"), "U017F", "100017f"); },
         {{"a=61\r\nnote", "a=61\r\nU017F=100017f\r\nnote"}}},
        {"site file: add after a last line without newline", kSiteFile,
         [](F &f) { return f.addKeysym(setNamed(f, "Extra"), "d", "64"); }, {{"c=63", "c=63\r\nd=64\r\n"}}},
        {"site file: remove the only keysym of a set", kSiteFile,
         [](F &f) { return f.removeKeysym(setNamed(f, "Latin-1"), "a"); }, {{"a=61\r\n", ""}}},
        {"site file: rename keeps the text after the name", kSiteFile,
         [](F &f) { return f.renameSet(setNamed(f, "Extra"), "More"); },
         {{"Extra=y\r\n", "More=y\r\n"}, {"[Extra]\r\n", "[More]\r\n"}}},
        {"long line: add after the last keysym", kLongLineFile,
         [](F &f) { return f.addKeysym(setNamed(f, "S"), "U017F", "100017f"); },
         {{"short=2\n", "short=2\nU017F=100017f\n"}}},
        {"long line: remove the keysym read from its end", kLongLineFile,
         [](F &f) { return f.removeKeysym(setNamed(f, "S"), "kkkkkk"); },
         {{std::string(260, 'k') + "=1\n", ""}}},
        {"site file: remove a set, the unlisted section stays", kSiteFile,
         [](F &f) { return f.removeSet(setNamed(f, "Extra")); }, {{"Extra=y\r\n", ""}, {"[Extra]\r\nc=63", ""}}},
    };
    for (const Edit &e : edits) {
        KeysymFile file = fileOf(e.original);
        // Checked before the edit as well, so that a disagreement found afterwards comes from the
        // edit and not from the starting file.
        QVERIFY2(readerDisagrees(file).isEmpty(), e.what);
        QCOMPARE(e.edit(file), KeysymEditRefusal::None);
        std::string expected = e.original;
        for (const auto &[from, to] : e.changes) {
            size_t at = expected.find(from);
            // A pattern that is absent or occurs twice would leave open which line is meant. The
            // search runs on the text as the earlier replacements of the row left it.
            QVERIFY2(at != std::string::npos && expected.find(from, at + 1) == std::string::npos, e.what);
            expected.replace(at, from.size(), to);
        }
        QVERIFY2(file.bytes() == expected, qPrintable(QString("%1:\n%2").arg(e.what, QString::fromStdString(file.bytes()).right(300))));
        const QString disagreement = readerDisagrees(file);
        QVERIFY2(disagreement.isEmpty(), qPrintable(QString("%1: %2").arg(e.what, disagreement)));
    }
}

void TestKeysymFile::refusals()
{
    using F = KeysymFile;
    using R = KeysymEditRefusal;
    const std::string bundled = bundledFile();
    // Rows that add to set 0 name an existing set, so the refusal is due to the keysym. The value
    // 17f reads as 0x17f, not as the 0x100017f of U017F. The value text with a newline is refused
    // although keysymValue, stopping at the first non-digit, would read the right number: written
    // out, it would put a line [x] into the file. Unlisted counts as taken because listing it in
    // [main] would make b=62 a keysym of the new set.
    const std::vector<std::tuple<const char *, std::string, std::function<R(F &)>, R>> cases = {
        {"a name with a blank", bundled, [](F &f) { return f.addKeysym(0, "Shift L", "ffe1"); }, R::NameBlank},
        {"a name with a tab", bundled, [](F &f) { return f.addKeysym(0, "Shift_L\t", "ffe1"); }, R::NameBlank},
        {"an empty name", bundled, [](F &f) { return f.addKeysym(0, "", "61"); }, R::NameBlank},
        {"no keysym of that name", bundled, [](F &f) { return f.addKeysym(0, "nosuchkeysym", "61"); }, R::NameUnknown},
        {"a value for a name", bundled, [](F &f) { return f.addKeysym(0, "0x61", "61"); }, R::NameUnknown},
        {"a value that disagrees", bundled,
         [](F &f) { return f.addKeysym(setNamed(f, "Latin-2"), "U017F", "17f"); }, R::ValueDisagrees},
        {"a value text with a newline", bundled,
         [](F &f) { return f.addKeysym(setNamed(f, "Latin-2"), "U017F", "100017f\n[x]"); }, R::ValueDisagrees},
        {"a name already in another set", bundled,
         [](F &f) { return f.addKeysym(setNamed(f, "Latin-2"), "eacute", "e9"); }, R::NameTaken},
        {"a set name taken in another letter case", bundled, [](F &f) { return f.addSet("latin-1"); }, R::SetNameTaken},
        {"renaming onto another set", bundled,
         [](F &f) { return f.renameSet(setNamed(f, "Latin-2"), "Latin-1"); }, R::SetNameTaken},
        {"the list's own name", bundled, [](F &f) { return f.addSet("main"); }, R::SetNameReserved},
        {"a set name with =", bundled, [](F &f) { return f.addSet("A=B"); }, R::SetNameInvalid},
        {"a set name with a bracket", bundled, [](F &f) { return f.addSet("[x"); }, R::SetNameInvalid},
        {"a set name with a blank at its end", bundled, [](F &f) { return f.addSet("Latin-10 "); }, R::SetNameInvalid},
        {"an empty set name", bundled, [](F &f) { return f.addSet(""); }, R::SetNameInvalid},
        {"a set name too long", bundled, [](F &f) { return f.addSet(std::string(101, 'x')); }, R::SetNameInvalid},
        {"a name an unlisted section has", kSiteFile, [](F &f) { return f.addSet("Unlisted"); }, R::SetNameTaken},
        {"no such set", bundled, [](F &f) { return f.addKeysym(999, "U017F", "100017f"); }, R::NoSuchSet},
        {"no such keysym", bundled, [](F &f) { return f.removeKeysym(setNamed(f, "Latin-2"), "eacute"); },
         R::NoSuchKeysym},
    };
    for (const auto &[what, original, edit, refusal] : cases) {
        KeysymFile file = fileOf(original);
        QVERIFY2(edit(file) == refusal, what);
        // A refused edit must not leave part of itself behind, so the bytes are compared whole.
        QVERIFY2(file.bytes() == original, what);
    }
}

void TestKeysymFile::aKeyboardDirectoryWithoutTheFileStartsOne()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("keysyms.ini").toStdString();
    KeysymFile file(xkbKeysymFromName);
    std::string reason;
    // A file that does not exist is no error here: the load succeeds and gives a file without
    // sets.
    QVERIFY(loadKeysymFile(path, file, reason));
    QVERIFY(file.sets().empty());
    size_t made = 0;
    // There is no [main] to extend yet, so addSet has to create the list as well as the section;
    // the reader below finds a set only if [main] names it.
    QCOMPARE(file.addSet("Latin-1", &made), KeysymEditRefusal::None);
    QCOMPARE(file.addKeysym(made, "U017F", "100017f"), KeysymEditRefusal::None);
    QVERIFY(saveKeysymFile(path, file, reason));
    KeysymTable table;
    table.load(path);
    QCOMPARE(table.charsets(), std::vector<std::string>{"Latin-1"});
    QVERIFY(table.find("U017F") && table.find("U017F")->m_value == 0x100017F);
}

void TestKeysymFile::saveWritesTheFileAndAFailedSaveLeavesItAsItWas()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("keysyms.ini").toStdString();
    const std::string bundled = bundledFile();
    QVERIFY(writeFileAtomically(path, bundled));
    // Group may read and others may not. The last check of this test looks for just that pattern,
    // to see that saving keeps the permissions of the file it replaces.
    QFile(QString::fromStdString(path)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    KeysymFile file(xkbKeysymFromName);
    std::string reason, bytes;
    QVERIFY(loadKeysymFile(path, file, reason));
    QCOMPARE(file.addKeysym(setNamed(file, "Latin-1"), "U017F", "100017f"), KeysymEditRefusal::None);
    {
        // The disk takes less than the file: nothing of it may land.
        test::FileSizeLimit limit(bundled.size() / 2);
        // The edited text is longer than bundled and can't fit in half that size. The limit ends
        // with this block, so the save further down runs without it.
        QVERIFY(!saveKeysymFile(path, file, reason));
    }
    QVERIFY(!reason.empty());
    QVERIFY(readWholeFile(path, bytes));
    QVERIFY(bytes == bundled);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keysyms.ini"});

    // The failed save must have left the edit in the object: it is saved again here without
    // repeating addKeysym.
    QVERIFY(saveKeysymFile(path, file, reason));
    QVERIFY(readWholeFile(path, bytes));
    QVERIFY(bytes == file.bytes());
    QCOMPARE(QFile(QString::fromStdString(path)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions(QFile::ReadGroup));
}

QTEST_GUILESS_MAIN(TestKeysymFile)
#include "tst_keysym_file.moc"
