// An open and a save never lose what a keyboard file holds: hand-written
// compose lines, sections the program reads once, old strings whose macros
// cannot be stored, the names a failed save had, sub-folder layouts, long
// lines; and files no keyboard can be are refused before they are read.
#include "document/morva_doc.h"
#include "macros/macro_store.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace morva;

namespace {
// The search resumes one character after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
size_t occurrences(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Gives the sequences in the document's order, so comparing two results checks their order as well
// as their text.
std::vector<std::string> composeTexts(const CMorvaDoc &d)
{
    std::vector<std::string> texts;
    for (const ComposeList::Entry &e : d.composeSequences())
        texts.push_back(e.keyText + "=" + e.valueText);
    return texts;
}
} // namespace

// Nearly every test follows one path: write a layout and a keyboard file into the TestApp's
// folder, open the keyboard, set the modified flag, save, and compare the file's bytes or what a
// second open reads. The flag is set by hand because most tests edit nothing and still want the
// file written.
class TestNothingLost : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a flag set in one row
    // does not carry over to the next.
    void init() { KeyNamer::resetOnceFlag(); }
    void openSaveOpenKeepsEverything_data();
    void openSaveOpenKeepsEverything();
    void oldStringsStayUntilTheirMacrosAreStored();
    void aFailedSaveAsKeepsTheNamesItHad();
    void aLayoutInASubFolderStaysThere();
    void saveAsCopiesLongStringLinesWhole();
    void filesNoKeyboardCanBeAreRefused_data();
    void filesNoKeyboardCanBeAreRefused();
    void commentsStayWhereTheyStand_data();
    void commentsStayWhereTheyStand();
    void longValuesReadBackWhole_data();
    void longValuesReadBackWhole();
    void aByteOrderMarkOpensAndStays();
    void oldStringsAreConvertedWhole();
    void aKillAtAnyRenameOfTheConversionLeavesAReadablePair_data();
    void aKillAtAnyRenameOfTheConversionLeavesAReadablePair();
};

void TestNothingLost::openSaveOpenKeepsEverything_data()
{
    QTest::addColumn<QByteArray>("sections"); // after the small keyboard's [keys]
    QTest::addColumn<bool>("crOnly");
    QTest::addColumn<QStringList>("kept");    // lines the saved file holds exactly once
    // How many sequences the document must read, which tells a line that is merely kept from one
    // that is understood.
    QTest::addColumn<int>("sequences");
    QTest::newRow("blanks around =") << QByteArray("[compose]\nS1E.30 = S e1@aacute c1@Aacute\n") << false
                                     << QStringList{"S1E.30 = S e1@aacute c1@Aacute"} << 1;
    // The semicolon does not make this a comment: the line is read as a sequence, unlike the
    // comment with a blank after its semicolon in a later row.
    QTest::newRow("a leading semicolon") << QByteArray("[compose]\n;S1E.31=S e9@eacute\n") << false
                                         << QStringList{";S1E.31=S e9@eacute"} << 1;
    QTest::newRow("after an empty line") << QByteArray("[compose]\nN1E.12=N 61@a\n\nS1E.12=N e9@eacute\n") << false
                                         << QStringList{"N1E.12=N 61@a", "S1E.12=N e9@eacute"} << 2;
    // Both headings name the compose section despite the capital and the trailing blank, so the
    // sequences under both are read.
    QTest::newRow("[Compose] and [compose] with a blank")
        << QByteArray("[Compose]\nS1E.12=N e9@eacute\n[compose] \nN1E.12=N 61@a\n") << false
        << QStringList{"S1E.12=N e9@eacute", "N1E.12=N 61@a"} << 2;
    QTest::newRow("CR line ends") << QByteArray("[compose]\nS1E.12=N e9@eacute\n") << true
                                  << QStringList{"S1E.12=N e9@eacute"} << 1;
    // 1e and 1E are the same hexadecimal number, but the keys are compared as text, so neither
    // line may replace the other.
    QTest::newRow("keys that differ in letter case")
        << QByteArray("[compose]\nS1e.30=N 61@a\nS1E.30=N 62@b\n") << false
        << QStringList{"S1e.30=N 61@a", "S1E.30=N 62@b"} << 2;
    QTest::newRow("comments and malformed lines stay")
        << QByteArray("[compose]\n; sequences for French\nS1E.12=N e9@eacute\nnot a sequence\n") << false
        << QStringList{"; sequences for French", "S1E.12=N e9@eacute", "not a sequence"} << 1;
    QTest::newRow("a second [keys] section") << QByteArray("[keys]\n30=N 62@b\n") << false
                                             << QStringList{"30=N 62@b"} << 0;
    // The unrelated section between the two keeps them apart, so the lines of the second must
    // survive on their own.
    QTest::newRow("a second [Macro_Bindings] section")
        << QByteArray("[Macro_Bindings]\nC1E=Greeting\n[x]\ny=1\n[Macro_Bindings]\nS1E=Other\n") << false
        << QStringList{"C1E=Greeting", "S1E=Other"} << 0;
}

void TestNothingLost::openSaveOpenKeepsEverything()
{
    QFETCH(QByteArray, sections);
    QFETCH(bool, crOnly);
    QFETCH(QStringList, kept);
    QFETCH(int, sequences);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string file = test::smallKeyboard(sections.toStdString());
    // Leaves no line feed in the file at all; the lines looked for after the save must then end in
    // CR too.
    if (crOnly)
        std::replace(file.begin(), file.end(), '\n', '\r');
    t.write("small.kbf", file);
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().composeSequences().size(), size_t(sequences));
    const std::vector<std::string> read = composeTexts(t.doc());
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    const std::string first = t.read("small.kbf");
    // None found means a lost line, two a doubled one. The line end belongs to the search, so a
    // line with something added at its end does not count.
    for (const QString &line : kept)
        QVERIFY2(occurrences(first, line.toStdString() + (crOnly ? "\r" : "\n")) == 1, qPrintable(line));
    QVERIFY(first.find('"') == std::string::npos); // nothing was quoted

    QVERIFY(t.open("small.kbf"));
    QCOMPARE(composeTexts(t.doc()), read);
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    // The second save starts from what the first one wrote and must change nothing, so repeated
    // saves do not drift.
    QCOMPARE(QByteArray::fromStdString(t.read("small.kbf")), QByteArray::fromStdString(first));
}

void TestNothingLost::oldStringsStayUntilTheirMacrosAreStored()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string old = test::smallKeyboard("[strings]\nS1E=Hello\nN1=Bye\n");
    t.write("old.kbf", old);
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("macros.ini")); // cannot be written as a file
    // The answer is set before the open, which asks the question while it runs.
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    QVERIFY(t.open("old.kbf"));
    // A failed conversion does not fail the open: the keyboard is there, with its strings still
    // unconverted.
    QVERIFY(t.doc().conversionFailed());
    // The order matters: the question comes first, then the report that nothing was converted.
    QCOMPARE(t.messages.ids(), (std::vector<int>{sid::OldStringsAsk, sid::OldStringsNotConverted}));
    QCOMPARE(t.messages.shown[1].args[0], t.path("old.kbf"));
    QCOMPARE(t.messages.shown[1].args[1], t.path("macros.ini"));
    // The keyboard file must stay byte for byte the same, since it still holds the only copy of
    // the strings.
    QCOMPARE(t.read("old.kbf"), old);
    QVERIFY(t.doc().macroBindings().empty());
    // No binding was made and nothing was changed, so there is nothing to save.
    QVERIFY(!t.doc().IsModified());
    // The folder in the way is neither removed nor replaced.
    QVERIFY(QFileInfo(QString::fromStdString(t.path("macros.ini"))).isDir());
}

void TestNothingLost::aFailedSaveAsKeepsTheNamesItHad()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // The continuation line @N1E.1 has no N1E line before it. It is there to show that Save As
    // copies such a line as it stands.
    t.write("small.kbf", test::smallKeyboard("[SpecialKeys]\nPause=1\n[strings]\n@N1E.1=tail\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t.open("small.kbf"));
    t.doc().SetModifiedFlag();
    const std::string title = t.doc().GetTitle();
    // The folder does not exist, so the write fails after the new name has been chosen.
    t.prompt.answer = t.path("missing-folder/new.kbf");
    QVERIFY(!t.doc().OnFileSaveAs());
    // All names must be the old ones again, the layout's and the title as well as the keyboard's;
    // a half-changed set would send the next save to the wrong place.
    QCOMPARE(t.doc().keyboardPath(), t.path("small.kbf"));
    QCOMPARE(t.doc().layoutPath(), t.path("small.kbt"));
    QCOMPARE(t.doc().GetPathName(), t.path("small.kbf"));
    QCOMPARE(t.doc().GetTitle(), title);
    // The next Save goes where the keyboard came from, without asking.
    size_t asked = t.prompt.asked.size();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.prompt.asked.size(), asked);
    // And Save As still carries the sections over from it.
    t.prompt.answer = t.path("copy.kbf");
    QVERIFY(t.doc().OnFileSaveAs());
    const std::string copy = t.read("copy.kbf");
    // These sections are looked up in the file the document came from, so they would be missing if
    // the failed attempt had left its own path behind.
    QVERIFY(copy.find("[SpecialKeys]\nPause=1\n") != std::string::npos);
    QVERIFY(copy.find("@N1E.1=tail") != std::string::npos);
}

void TestNothingLost::aLayoutInASubFolderStaysThere()
{
    test::TestApp t;
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("sub"));
    t.write("sub/x.kbt", test::smallLayout());
    std::string kbf = test::smallKeyboard();
    // The 9 is the length of "small.kbt".
    kbf.replace(kbf.find("small.kbt"), 9, "sub/x.kbt");
    t.write("k.kbf", kbf);
    QVERIFY(t.open("k.kbf"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    // The reference keeps its folder, relative to the keyboard file; without it the next open
    // would look for the layout beside the keyboard.
    QVERIFY(t.read("k.kbf").find("KeyboardLayout=sub/x.kbt\n") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(t.path("x.kbt"))));
    QVERIFY(t.open("k.kbf"));
    // The three keys show that the reopened keyboard found its layout again.
    QCOMPARE(t.doc().keys().size(), size_t(3));
}

void TestNothingLost::saveAsCopiesLongStringLinesWhole()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // 304 characters in all, longer than a 260-byte line buffer would hold.
    const std::string longLine = "S1E=" + std::string(300, 'x');
    t.write("small.kbf", test::smallKeyboard("[strings]\n" + longLine + "\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t.open("small.kbf"));
    t.prompt.answer = t.path("copy.kbf");
    QVERIFY(t.doc().OnFileSaveAs());
    const std::string copy = t.read("copy.kbf");
    QCOMPARE(occurrences(copy, longLine + "\n"), size_t(1));
    // Four x and a line end can match only where a run of x ends, so a line broken into pieces
    // would give more than one match.
    QCOMPARE(occurrences(copy, "xxxx\n"), size_t(1)); // no piece of it became a line of its own
}

void TestNothingLost::filesNoKeyboardCanBeAreRefused_data()
{
    QTest::addColumn<QByteArray>("keyboard");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("message");
    QByteArray small = QByteArray::fromStdString(test::smallKeyboard());
    // The padding alone is 16 MiB, and the rest of the keyboard takes the file past that.
    QTest::newRow("larger than any keyboard file")
        << small + "[padding]\n" + QByteArray(16 * 1024 * 1024, 'p') + "\n" << QByteArray::fromStdString(test::smallLayout())
        << int(sid::FileTooLarge);
    // At step 0 an outline of 4 units would be 4 * 0 = 0 pixels wide.
    QTest::newRow("a grid step of 0")
        << small << QByteArray::fromStdString(test::layoutBytes({{0, 0, 4, 4, "Esc", 0}}, {{0, 0x1}}, 0, 10))
        << int(sid::GridStepTooSmall);
    // 70000 grid steps of 40000 pixels: no pixel number holds it.
    QTest::newRow("an outline out of reach")
        << small
        << QByteArray::fromStdString(test::layoutBytes({{0, 0, 4, 4, "Esc", 0}, {70000, 0, 70004, 4, "Far", 1}},
                                                       {{0, 0x1}, {1, 0x1E}}, 40000, 10))
        << int(sid::OutlineOutOfReach);
}

void TestNothingLost::filesNoKeyboardCanBeAreRefused()
{
    QFETCH(QByteArray, keyboard);
    QFETCH(QByteArray, layout);
    QFETCH(int, message);
    test::TestApp t;
    t.write("small.kbt", layout.toStdString());
    t.write("small.kbf", keyboard.toStdString());
    QVERIFY(!t.open("small.kbf"));
    // Exactly one message: a refusal is not followed by a second complaint about the same file.
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    QCOMPARE(t.read("small.kbf"), keyboard.toStdString());
    QCOMPARE(t.read("small.kbt"), layout.toStdString());
    // Nothing of the refused files may stay behind in the document.
    QVERIFY(t.doc().outlines().empty());
    // The message counts outlines from 1, so the second is "2", and gives its edges in grid units
    // as the file stores them.
    if (message == sid::OutlineOutOfReach) // names the outline
        QCOMPARE(t.messages.shown[0].args, (std::vector<std::string>{t.path("small.kbt"), "2", "Far", "70000, 0, 70004, 4"}));
}

namespace {
// Each argument must be whole lines with their line ends, since the next heading is joined on
// directly. The sections and keys stand as a save writes them, so the result can be compared with
// a saved file byte for byte.
std::string keyboardWith(const std::string &keys, const std::string &compose, const std::string &macros)
{
    return "[main]\nKeyboardLayout=small.kbt\nname=Small\ndesc=Three keys\nmaxcolumns=2\nlocalnumlock=0\n"
           "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n[keys]\n"
           + keys + "[compose]\n" + compose + "[Macro_Bindings]\n" + macros;
}
const std::string kEsc = "1=R ff1b@Escape 0@NoSymbol 0@NoSymbol 0@NoSymbol\n";
const std::string kA = "1E=R 61@a 41@A 0@NoSymbol 0@NoSymbol\n";
const std::string kCtrl = "11D=C ffe4@Control_R 0@NoSymbol 0@NoSymbol 0@NoSymbol\n";
const std::string kSequence = "S1E.30=N 61@a\n";
} // namespace

void TestNothingLost::commentsStayWhereTheyStand_data()
{
    QTest::addColumn<QByteArray>("before");
    // Empty for a plain open and save; otherwise the name of an edit the test makes between the
    // two.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("after");
    auto row = [](const char *name, const std::string &before, const char *edit, const std::string &after) {
        QTest::newRow(name) << QByteArray::fromStdString(before) << QString(edit) << QByteArray::fromStdString(after);
    };
    // Comments before the first key, between two keys and after the last one, where no key follows
    // to carry it.
    const std::string keys = "; the escape key\n" + kEsc + kA + "; right control\n" + kCtrl + "; end of the keys\n";
    row("[keys]", keyboardWith(keys, kSequence, "C1E=M\n"), "", keyboardWith(keys, kSequence, "C1E=M\n"));
    const std::string macros = "; greeting\nC1E=Greeting\n; bye\nN1=Bye\n";
    row("[Macro_Bindings]", keyboardWith(kEsc + kA + kCtrl, kSequence, macros), "",
        keyboardWith(kEsc + kA + kCtrl, kSequence, macros));
    // The star and its continuation line are joined into one value, "Gree" and "ting" giving
    // "Greeting", while both comments keep their places around it.
    row("[Macro_Bindings] with a continuation",
        keyboardWith(kEsc + kA + kCtrl, kSequence, "; long\nC1E=Gree*\n@C1E.1=ting\n; after\nN1=Bye\n"), "",
        keyboardWith(kEsc + kA + kCtrl, kSequence, "; long\nC1E=Greeting\n; after\nN1=Bye\n"));
    // Only the binding's own line goes; the comment above it stays, even though it now stands
    // before another comment.
    row("[Macro_Bindings], a binding deleted", keyboardWith(kEsc + kA + kCtrl, kSequence, macros), "delete binding",
        keyboardWith(kEsc + kA + kCtrl, kSequence, "; greeting\n; bye\nN1=Bye\n"));
    // One key bound twice is kept as two lines, with the comment between them.
    row("[Macro_Bindings] with one key twice", keyboardWith(kEsc + kA + kCtrl, kSequence, "C1E=First\n; merged\nC1E=Second\n"),
        "", keyboardWith(kEsc + kA + kCtrl, kSequence, "C1E=First\n; merged\nC1E=Second\n"));
    const std::string compose = "; first\nS1E.30=N 61@a\n; second\nN1E.30=N 62@b\n";
    row("[compose]", keyboardWith(kEsc + kA + kCtrl, compose, "C1E=M\n"), "",
        keyboardWith(kEsc + kA + kCtrl, compose, "C1E=M\n"));
    // The new text takes the place of the old line instead of going to the end, so "; first" still
    // stands above it.
    row("[compose], a sequence changed", keyboardWith(kEsc + kA + kCtrl, compose, "C1E=M\n"), "change sequence",
        keyboardWith(kEsc + kA + kCtrl, "; first\nS1E.31=N 63@c\n; second\nN1E.30=N 62@b\n", "C1E=M\n"));
}

void TestNothingLost::commentsStayWhereTheyStand()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", before.toStdString());
    QVERIFY(t.open("small.kbf"));
    // Index 0 is the first binding in file order, C1E=Greeting.
    if (edit == "delete binding")
        t.doc().deleteMacroBinding(0);
    if (edit == "change sequence")
        t.doc().replaceComposeSequence(0, "S1E.31", "N 63@c");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(QByteArray::fromStdString(t.read("small.kbf")), after);
    // And it stays so.
    QVERIFY(t.open("small.kbf"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(QByteArray::fromStdString(t.read("small.kbf")), after);
}

void TestNothingLost::longValuesReadBackWhole_data()
{
    QTest::addColumn<QByteArray>("sections"); // replacing the small keyboard's [keys]
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // A value past the 260 bytes a fixed buffer would hold: cut, a column's
    // name would read as another.
    const QString wide = QString(280, ' ');
    // The 280 blanks push the first column past position 260, so a cut there would leave no column
    // at all. Reading reduces the blanks to one.
    QTest::newRow("a [keys] value") << ("[keys]\n1E=R" + wide.toLatin1() + "61@a 41@A 0@NoSymbol 0@NoSymbol\n") << "1E"
                                    << "R 61@a 41@A 0@NoSymbol 0@NoSymbol";
    const QString longName = QString(1500, 'x') + QString(1500, 'y');
    // The star continues the name on the next line. Two letters are used so that a lost or swapped
    // half would show.
    QTest::newRow("a continued macro name") << ("[Macro_Bindings]\nC1E=" + QByteArray(1500, 'x') + "*\n@C1E.1="
                                                + QByteArray(1500, 'y') + "\n")
                                            << "macro" << longName;
    QTest::newRow("the name") << ("[main]\nname=" + QByteArray(300, 'n') + "\n") << "name" << QString(300, 'n');
    QTest::newRow("the description") << ("[main]\ndesc=" + QByteArray(300, 'd') + "\n") << "desc" << QString(300, 'd');
}

void TestNothingLost::longValuesReadBackWhole()
{
    QFETCH(QByteArray, sections);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    IniDocument file = IniDocument::parse(test::smallKeyboard());
    IniDocument extra = IniDocument::parse(sections.toStdString());
    for (const std::string &section : extra.sectionNames()) {
        // setValue replaces a key the small keyboard already has, such as 1E or name, and adds the
        // others, so the file does not end up with two lines for one key.
        for (const auto &[key, value] : extra.entries(section))
            file.setValue(section, key, value);
    }
    t.write("small.kbf", file.serialize());
    // Asks the document anew at each call, since it runs once after the first open and again after
    // the save and reopen.
    auto read = [&] {
        CMorvaDoc &d = t.doc();
        if (what == "1E")
            return QString::fromStdString(d.keyOfScanCode(0x1E)->m_binding.bindingText());
        if (what == "macro")
            return QString::fromStdString(d.macroBindings()[0].macroName);
        return QString::fromStdString(what == "name" ? d.keyboardName() : d.keyboardDescription());
    };
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(read(), expected);
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(read(), expected);
}

void TestNothingLost::aByteOrderMarkOpensAndStays()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string mark = "\xEF\xBB\xBF";
    t.write("small.kbf", mark + test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    QVERIFY(t.messages.shown.empty());
    // The mark stands directly before the file's first line. If it were read as part of that line,
    // what the line says would be lost, and the name is one of the things to suffer.
    QCOMPARE(t.doc().keyboardName(), std::string("Small"));
    QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), std::string("R 61@a 41@A 0@NoSymbol 0@NoSymbol"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    // The mark is written back once, and the rest of the file is unchanged.
    QCOMPARE(t.read("small.kbf"), mark + test::smallKeyboard());
}

void TestNothingLost::oldStringsAreConvertedWhole()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string text = std::string(3000, 'a') + std::string(3000, 'b');
    // Split at 3000 characters, exactly where the a's turn into b's, so a missing second part
    // would cut all the b's.
    t.write("old.kbf", test::smallKeyboard("[strings]\nS1E=" + text.substr(0, 3000) + "*\n@S1E.1=" + text.substr(3000) + "\n"));
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    QVERIFY(t.open("old.kbf"));
    QCOMPARE(t.doc().macroBindings().size(), size_t(1));
    // A store of its own, opened on the document's path, looks the text up by the name the
    // conversion gave the macro.
    MacroStore store(t.doc().profile(), t.doc().macroStorePath());
    QCOMPARE(store.text(t.doc().macroBindings()[0].macroName), text);
}

void TestNothingLost::aKillAtAnyRenameOfTheConversionLeavesAReadablePair_data()
{
    // Renames count from 1. With 3 the chosen rename does not come, and the child finishes its
    // open normally.
    QTest::addColumn<int>("killedAt"); // the rename the process dies before
    QTest::newRow("before the first rename") << 1;
    QTest::newRow("between the two renames") << 2;
    QTest::newRow("after both") << 3;
}

void TestNothingLost::aKillAtAnyRenameOfTheConversionLeavesAReadablePair()
{
    QFETCH(int, killedAt);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("kb.kbf", test::smallKeyboard("[strings]\nS1E=Hello\nN1=Bye\n"));
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    // The open runs in a child process, so that its death leaves the test alive. Parent and child
    // share the files on disk but not their memory, so the replaced rename function does not reach
    // the parent's open below.
    const pid_t child = fork();
    if (child == 0) {
        // The open, stopped dead before the chosen rename: no clean-up runs.
        int renames = 0;
        FileTransaction::setProcessRenameFunction([killedAt, &renames](const char *from, const char *to) {
            // The count goes up before the comparison, so the process ends before this rename
            // happens, and the earlier ones have already taken effect.
            if (++renames == killedAt)
                _exit(0);
            return ::rename(from, to);
        });
        t.open("kb.kbf");
        // _exit also keeps the child from returning into the test runner and running the remaining
        // tests a second time.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Both ways out of the child are plain exits, so an end by a signal means that the open itself
    // crashed.
    QVERIFY(WIFEXITED(status));
    // Whatever the kill left, the keyboard opens with both bindings, and
    // each names a macro macros.ini holds with its text.
    QVERIFY(t.open("kb.kbf"));
    // If the keyboard still holds its old strings, this open asks again and converts them, as the
    // Yes set before the fork still stands.
    QCOMPARE(t.doc().macroBindings().size(), size_t(2));
    MacroStore store(t.doc().profile(), t.doc().macroStorePath());
    // The bindings come in the order of the old strings, S1E before N1.
    QCOMPARE(store.text(t.doc().macroBindings()[0].macroName), std::string("Hello"));
    QCOMPARE(store.text(t.doc().macroBindings()[1].macroName), std::string("Bye"));
}

QTEST_GUILESS_MAIN(TestNothingLost)
#include "tst_nothing_lost.moc"
