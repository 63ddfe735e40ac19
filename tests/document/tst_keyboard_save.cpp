/*
 * Saves keyboards through a TestApp and checks the bytes that end up on disk. One save can touch
 * three files, the keyboard, its layout and the labels in morva.ini, and the tests hold it to two
 * rules: a failed save leaves all three as they were, and a successful one changes no more than
 * the edit requires. Most tests open a keyboard, edit the document, save and then compare the
 * files or open the keyboard again. Others cover Save As, the choice of folder and the limit on
 * entries.
 */
#include "support/fsize_limit.h"
#include "platform/file_transaction.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace morva;

class TestKeyboardSave : public QObject {
    Q_OBJECT
private slots:
    // The notice about nameless keys comes once per process. Resetting it before each test and row
    // keeps the message lists below independent of the order of the tests.
    void init() { KeyNamer::resetOnceFlag(); }
    void aSavedKeyboardReadsBackTheSame();
    void whatTheProgramDoesNotKnowSurvives();
    void keysInAscendingScanCodeOrderAndMaxColumns();
    void tooManyEntriesIsRefused_data();
    void tooManyEntriesIsRefused();
    void aClearedLabelLeavesMorvaIni();
    void labelsOfKeysNamedLikeIniSyntaxSurvive();
    void failedSavesLeaveEveryFileAsItWas_data();
    void failedSavesLeaveEveryFileAsItWas();
    void aReadOnlyDirectoryLeavesEveryFileAsItWas();
    void aDeletedKeyboardFileAsksForAName();
    void saveAsCarriesStringsAndSpecialKeys();
    void saveAsToTheSameFileCopiesNothing();
    void theSharedLayoutIsWrittenOnlyWhenItChanged_data();
    void theSharedLayoutIsWrittenOnlyWhenItChanged();
    void oneKeyEditedInTheBundledGermanKeyboardChangesOnlyItsLine();
    void aKeyboardOutsideTheKeyboardDirectoryUsesItsOwnFolder();
};

void TestKeyboardSave::aSavedKeyboardReadsBackTheSame()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    std::string kbf = t.read("small.kbf"), kbt = t.read("small.kbt");
    // Nothing was edited, so this shows that reading and writing are exact opposites for a
    // keyboard already in the form the program writes.
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("small.kbf"), kbf);
    QCOMPARE(t.read("small.kbt"), kbt);
    QVERIFY(t.messages.shown.empty());
}

void TestKeyboardSave::whatTheProgramDoesNotKnowSurvives()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // The input differs from what a save would write: keys out of order, columns left out,
    // [compose] split in two with an empty line inside, and a macro name continued on a second
    // line. The comment, the vendor entry and [SpecialKeys] are there to be kept.
    const std::string original =
        "; written by hand\r\n"
        "[main]\r\nKeyboardLayout=small.kbt\r\nname=Small\r\ndesc=Three keys\r\nmaxcolumns=2\r\nlocalnumlock=0\r\n"
        "UnlatchedNumLock=0\r\nUnlatchedScrollLock=0\r\nUnlatchedCapsLock=0\r\nvendor=kept\r\n"
        "\r\n[SpecialKeys]\r\nPause=1\r\n"
        "[keys]\r\n1E=R 61@a 41@A\r\n1=R ff1b@Escape\r\n11D=C ffe4@Control_R\r\n"
        "[compose]\r\nN1D.1E=N e1@aacute\r\n\r\nN1D.12=N e9@eacute\r\n"
        "[Macro_Bindings]\r\nC1E=Greet*\r\n@C1E.1=ing\r\n"
        "[compose]\r\nS1D.1E=S c1@Aacute\r\n";
    t.write("small.kbf", original);
    QVERIFY(t.open("small.kbf"));
    // The sequence after the empty line and the second section are read,
    // since the save rewrites them.
    QCOMPARE(t.doc().composeSequences().size(), size_t(3));
    QCOMPARE(t.doc().composeSequences()[0].keyText, std::string("N1D.1E"));
    QCOMPARE(t.doc().composeSequences()[1].keyText, std::string("N1D.12"));
    QCOMPARE(t.doc().composeSequences()[2].keyText, std::string("S1D.1E"));
    // Set so that the last check of this test shows that a successful save clears the flag.
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    // Keys are sorted and filled up to four columns, the sequences are gathered in the first
    // [compose] without the empty line, and "Greet*" with its continuation "ing" becomes
    // "Greeting". The rest stays byte for byte, including the CR LF line ends.
    const std::string expected =
        "; written by hand\r\n"
        "[main]\r\nKeyboardLayout=small.kbt\r\nname=Small\r\ndesc=Three keys\r\nmaxcolumns=2\r\nlocalnumlock=0\r\n"
        "UnlatchedNumLock=0\r\nUnlatchedScrollLock=0\r\nUnlatchedCapsLock=0\r\nvendor=kept\r\n"
        "\r\n[SpecialKeys]\r\nPause=1\r\n"
        "[keys]\r\n1=R ff1b@Escape 0@NoSymbol 0@NoSymbol 0@NoSymbol\r\n1E=R 61@a 41@A 0@NoSymbol 0@NoSymbol\r\n"
        "11D=C ffe4@Control_R 0@NoSymbol 0@NoSymbol 0@NoSymbol\r\n"
        "[compose]\r\nN1D.1E=N e1@aacute\r\nN1D.12=N e9@eacute\r\nS1D.1E=S c1@Aacute\r\n"
        "[Macro_Bindings]\r\nC1E=Greeting\r\n";
    QCOMPARE(QByteArray::fromStdString(t.read("small.kbf")), QByteArray::fromStdString(expected));
    QVERIFY(!t.doc().IsModified());
}

void TestKeyboardSave::keysInAscendingScanCodeOrderAndMaxColumns()
{
    test::TestApp t;
    // The layout lists its keys out of order, so the order in the saved file must come from
    // sorting.
    t.write("five.kbt", test::layoutBytes({}, {{0, 0x11D}, {1, 0x39}, {2, 0x2}, {3, 0x1D}, {4, 0xA}}));
    t.write("five.kbf", "[main]\nKeyboardLayout=five.kbt\n[keys]\n39=N 0@NoSymbol 0@NoSymbol 20@space\n");
    QVERIFY(t.open("five.kbf"));
    QVERIFY(t.doc().OnFileSave());
    Profile p;
    // The order is by number, not by text: 2, 10, 29, 57 and 285. Sorted as text, 11D would come
    // first.
    QCOMPARE(p.keyNames(t.path("five.kbf"), "keys", 4096),
             (std::vector<std::string>{"2", "A", "1D", "39", "11D"}));
    // Only the third column of key 39 is used, and the result is 3: the highest column in use
    // counts, even with the columns before it empty.
    QCOMPARE(p.getString(t.path("five.kbf"), "main", "maxcolumns", "", 10), std::string("3"));
}

void TestKeyboardSave::tooManyEntriesIsRefused_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("compose");
    QTest::addColumn<bool>("saved");
    // Keys, sequences and local NumLock count together, the last as one. 236 + 1 = 237 is saved,
    // while 237 + 1 and 120 + 117 + 1, both 238, are refused.
    QTest::newRow("237 keys and local NumLock") << 237 << 0 << false;
    QTest::newRow("236 keys and local NumLock") << 236 << 0 << true;
    QTest::newRow("120 keys and 117 sequences and local NumLock") << 120 << 117 << false;
}

void TestKeyboardSave::tooManyEntriesIsRefused()
{
    QFETCH(int, keys);
    QFETCH(int, compose);
    QFETCH(bool, saved);
    test::TestApp t;
    std::vector<std::pair<int, int>> keyList;
    // Scan codes start at 1, so 237 keys reach 0xED. The keyboard file gets no [keys] section, and
    // the keys still count because they come from the layout.
    for (int i = 0; i < keys; ++i)
        keyList.emplace_back(i, i + 1);
    t.write("big.kbt", test::layoutBytes({}, keyList));
    std::string kbf = "[main]\nKeyboardLayout=big.kbt\nlocalnumlock=1\n[compose]\n";
    for (int i = 0; i < compose; ++i)
        kbf += "N1." + scanCodeText(i + 1) + "=N 61@a\n";
    t.write("big.kbf", kbf);
    QVERIFY(t.open("big.kbf"));
    t.messages.shown.clear(); // the names some scan codes lack
    t.doc().SetModifiedFlag();
    std::string before = t.read("big.kbf");
    QCOMPARE(t.doc().OnFileSave(), saved);
    if (saved) {
        QVERIFY(t.messages.shown.empty());
        return;
    }
    // The reason comes first, followed by 61217, which is also the message for a keyboard file
    // that cannot be written.
    QCOMPARE(t.messages.ids(), (std::vector<int>{61218, 61217}));
    QCOMPARE(t.messages.shown[0].args, std::vector<std::string>{"248"});
    QCOMPARE(t.read("big.kbf"), before);
    QVERIFY(t.doc().IsModified());
}

void TestKeyboardSave::aClearedLabelLeavesMorvaIni()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "; labels\n[US]\nA=Alpha\nEsc=Escape\n[German]\nA=Ah\n");
    QVERIFY(t.open("small.kbf"));
    // An empty caption removes the label. For A the line in [US] goes, while A in [German] stays,
    // because only the section in use is edited. The new label for Right Ctrl is added at the end
    // of [US], under the key's name.
    t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "");
    t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x11D)->m_keyIndex, "RCtl");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("morva.ini"), std::string("; labels\n[US]\nEsc=Escape\nRight Ctrl=RCtl\n[German]\nA=Ah\n"));
    QVERIFY(t.open("small.kbf"));
    // The reopened key has no label at all, so the removal is not undone by the caption stored in
    // the layout.
    QVERIFY(t.doc().keyOfScanCode(0x1E)->m_keyLabel.empty());
}

// Written plainly, such key names would read as a comment, a section header or an empty name
// before the equals sign. The test checks only that the labels come back on opening, so it does
// not fix how the names are written.
void TestKeyboardSave::labelsOfKeysNamedLikeIniSyntaxSurvive()
{
    test::TestApp t;
    // The keys named ";", "[" and "=" on a US keyboard.
    t.write("syn.kbt", test::layoutBytes({{0, 0, 1, 1, "", 0}, {1, 0, 2, 1, "", 1}, {2, 0, 3, 1, "", 2}},
                                         {{0, 0x27}, {1, 0x1A}, {2, 0x0D}}));
    t.write("syn.kbf", "[main]\nKeyboardLayout=syn.kbt\n");
    t.write("morva.ini", "[US]\nEsc=Escape\n[UK]\nEsc=Esc\n");
    QVERIFY(t.open("syn.kbf"));
    // The last label has a blank at both ends, which a reader that trims values would lose.
    for (const auto &[scanCode, label] : std::vector<std::pair<int, std::string>>{{0x27, "Semicolon"}, {0x1A, "Bracket"}, {0x0D, " Equals "}})
        t.doc().setOutlineCaption(t.doc().keyOfScanCode(scanCode)->m_keyIndex, label);
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QVERIFY(t.open("syn.kbf"));
    QCOMPARE(t.doc().keyOfScanCode(0x27)->m_keyLabel, std::string("Semicolon"));
    QCOMPARE(t.doc().keyOfScanCode(0x1A)->m_keyLabel, std::string("Bracket"));
    QCOMPARE(t.doc().keyOfScanCode(0x0D)->m_keyLabel, std::string(" Equals "));
    Profile p;
    // [UK] follows the edited section, so a label written too far down would show up among its
    // names.
    QCOMPARE(p.keyNames(t.path("morva.ini"), "UK", 100), std::vector<std::string>{"Esc"});
}

void TestKeyboardSave::failedSavesLeaveEveryFileAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("argument");
    // Each row makes one of the files fail and expects the message to name that file.
    QTest::newRow("layout file is a directory") << "layout-directory" << 61696 << "small.kbt";
    QTest::newRow("size limit in the keyboard file") << "fsize-kbf" << 61217 << "small.kbf";
    QTest::newRow("size limit in the layout file") << "fsize-kbt" << 61698 << "small.kbt";
    QTest::newRow("size limit in morva.ini") << "fsize-ini" << int(sid::FileNotWritten) << "morva.ini";
}

void TestKeyboardSave::failedSavesLeaveEveryFileAsItWas()
{
    QFETCH(QString, fault);
    QFETCH(int, message);
    QFETCH(QString, argument);
    test::TestApp t;
    // Longer than the limit of 2000 bytes set below. It goes into one file only, chosen by the
    // row, so the other two stay small enough to be written and the failure happens at a known
    // file.
    const std::string padding = std::string(4000, 'p');
    std::string layout = fault == "fsize-kbt"
                             ? test::layoutBytes({{0, 0, 4, 4, "Esc", 0}, {4, 4, 8, 8, "A", 1}, {8, 4, 14, 8, "x", 2},
                                                  {0, 8, 4, 12, padding, 99}}, // no key: keeps its caption
                                                 {{0, 0x1}, {1, 0x1E}, {2, 0x11D}})
                             : test::smallLayout();
    t.write("small.kbt", layout);
    t.write("small.kbf", test::smallKeyboard(fault == "fsize-kbf" ? "[Notes]\nn=" + padding + "\n" : ""));
    t.write("morva.ini", "[US]\nA=Alpha\n" + (fault == "fsize-ini" ? "[Notes]\nn=" + padding + "\n" : std::string()));
    QVERIFY(t.open("small.kbf"));
    // The caption changes both the layout and morva.ini, and the binding changes the keyboard
    // file. With all three due to be written, a save that replaced them one by one would leave
    // some changed.
    t.doc().setOutlineCaption(1, "Changed"); // the key of outline 1 is A
    t.doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    t.doc().SetModifiedFlag();
    // Done after the open, which still needs the real layout file.
    if (fault == "layout-directory") {
        QFile::remove(QString::fromStdString(t.path("small.kbt")));
        QDir(QString::fromStdString(t.dir())).mkdir("small.kbt");
    }
    std::map<std::string, std::string> before;
    for (const char *f : {"small.kbf", "small.kbt", "morva.ini"})
        before[f] = t.read(f);
    {
        // The limit lives only inside this block, so the checks after it are not subject to it. A
        // row without a size fault gets RLIM_INFINITY, which means no limit.
        test::FileSizeLimit limit(fault.startsWith("fsize") ? 2000 : RLIM_INFINITY);
        QVERIFY(!t.doc().OnFileSave());
    }
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    QCOMPARE(t.messages.shown[0].args.at(0), t.path(argument.toStdString()));
    if (message == sid::FileNotWritten)
        QVERIFY(!t.messages.shown[0].args.at(1).empty()); // and why
    for (const auto &[file, bytes] : before)
        QVERIFY2(t.read(file) == bytes, file.c_str());
    QVERIFY(t.doc().IsModified());
    // QDir::Files leaves out directories, so small.kbt is missing from the list when a directory
    // has taken its place.
    QStringList files = QDir(QString::fromStdString(t.dir())).entryList(QDir::Files);
    files.sort();
    QStringList expected{"morva.ini", "small.kbf"};
    if (fault != "layout-directory")
        expected << "small.kbt";
    QCOMPARE(files, expected); // no temporary left behind
}

void TestKeyboardSave::aReadOnlyDirectoryLeavesEveryFileAsItWas()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only directories");
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    t.doc().SetModifiedFlag();
    std::string kbf = t.read("small.kbf");
    // Without write permission on the directory no file in it can be created, renamed or removed,
    // although the existing files keep their own permissions. A save that wrote straight into the
    // old file could still succeed here.
    QFile::setPermissions(QString::fromStdString(t.dir()), QFile::ReadOwner | QFile::ExeOwner);
    bool saved = t.doc().DoSave(t.path("small.kbf"));
    // Restored before the first check, because a failing QVERIFY returns at once and would leave a
    // directory that cannot be cleaned up.
    QFile::setPermissions(QString::fromStdString(t.dir()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(t.read("small.kbf"), kbf);
    QVERIFY(t.doc().IsModified());
    QVERIFY(!t.messages.shown.empty());
}

void TestKeyboardSave::aDeletedKeyboardFileAsksForAName()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    t.doc().SetModifiedFlag();
    QFile::remove(QString::fromStdString(t.path("small.kbf")));
    std::string kbt = t.read("small.kbt");
    // The prompt has no answer yet, which counts as cancelling. The save then must not recreate
    // the deleted file or touch the layout.
    QVERIFY(!t.doc().OnFileSave()); // the prompt is cancelled
    QCOMPARE(t.prompt.asked.size(), size_t(1));
    QCOMPARE(t.prompt.asked[0].open, false);
    QVERIFY(!QFile::exists(QString::fromStdString(t.path("small.kbf"))));
    QCOMPARE(t.read("small.kbt"), kbt);
    QVERIFY(t.doc().IsModified());
    // With a name given, the same command succeeds, and the document takes over the new path.
    t.prompt.answer = t.path("again.kbf");
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.doc().GetPathName(), t.path("again.kbf"));
    QVERIFY(t.read("again.kbf").find("1E=R 61@a 41@A") != std::string::npos);
}

void TestKeyboardSave::saveAsCarriesStringsAndSpecialKeys()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard("[SpecialKeys]\nPause=1\n[strings]\n@N1E.1=tail\n[Macro_Bindings]\nC1E=M\n"));
    // The target has its own [strings] and a section unknown to the keyboard. The first is
    // replaced, so old=1 disappears instead of being merged, and [other] is kept.
    t.write("target.kbf", "[strings]\nold=1\n[other]\nx=1\n");
    QVERIFY(t.open("small.kbf"));
    t.prompt.answer = t.path("target.kbf");
    QVERIFY(t.doc().OnFileSaveAs());
    std::string target = t.read("target.kbf");
    QVERIFY(target.find("[strings]\n@N1E.1=tail\n") != std::string::npos);
    QVERIFY(target.find("old=1") == std::string::npos);
    QVERIFY(target.find("[other]\nx=1\n") != std::string::npos);
    QVERIFY(target.find("[SpecialKeys]\nPause=1\n") != std::string::npos);
    QCOMPARE(t.doc().keyboardPath(), t.path("target.kbf"));
    QCOMPARE(t.doc().GetTitle(), std::string("target.kbf"));
    // A new file gets them too; a failed Save As creates nothing.
    t.prompt.answer = t.path("fresh.kbf");
    // The document now belongs to target.kbf, so the carried sections have to survive a second
    // Save As as well.
    QVERIFY(t.doc().OnFileSaveAs());
    QVERIFY(t.read("fresh.kbf").find("[strings]\n@N1E.1=tail\n") != std::string::npos);
    QDir(QString::fromStdString(t.dir())).mkdir("blocked");
    // The path leads to a directory, which cannot be replaced by a file. The save must fail and
    // leave the directory standing.
    t.prompt.answer = t.path("blocked/../blocked");
    QVERIFY(!t.doc().OnFileSaveAs());
    QVERIFY(QFileInfo(QString::fromStdString(t.path("blocked"))).isDir());
}

void TestKeyboardSave::saveAsToTheSameFileCopiesNothing()
{
    test::TestApp t;
    t.write("small.kbf", "");
    QDir(QString::fromStdString(t.dir())).mkdir("sub");
    QVERIFY(samePath(t.dir() + "/./small.kbf", t.path("small.kbf")));
    QVERIFY(samePath(t.dir() + "/sub/../small.kbf", t.path("small.kbf")));
    QVERIFY(samePath(t.dir() + "/sub/../new.kbf", t.path("new.kbf"))); // need not exist
    QVERIFY(!samePath(t.path("SMALL.KBF"), t.path("small.kbf")));   // the file system tells case
    QVERIFY(!samePath(t.path("sub/small.kbf"), t.path("small.kbf")));

    // Save As onto the open file by another spelling of its path: the
    // sections it carries over are already there and are not doubled.
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard("[SpecialKeys]\nPause=1\n[strings]\n@N1E.1=tail\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t.open("small.kbf"));
    // Comparing the paths as text would take this for a different file and carry the sections over
    // a second time.
    t.prompt.answer = t.dir() + "/sub/../small.kbf";
    QVERIFY(t.doc().OnFileSaveAs());
    const std::string after = t.read("small.kbf");
    // Counts how often a text occurs. The search resumes one character after each match, so
    // overlapping matches would count too.
    auto count = [&after](const std::string &what) {
        size_t n = 0;
        for (size_t at = after.find(what); at != std::string::npos; at = after.find(what, at + 1))
            ++n;
        return n;
    };
    QCOMPARE(count("[SpecialKeys]"), size_t(1));
    QCOMPARE(count("Pause=1"), size_t(1));
    QCOMPARE(count("[strings]"), size_t(1));
    QCOMPARE(count("@N1E.1=tail"), size_t(1));
}

void TestKeyboardSave::theSharedLayoutIsWrittenOnlyWhenItChanged_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("a binding") << "binding" << false;
    QTest::newRow("the same binding again") << "same binding" << false;
    QTest::newRow("a label, which is a caption") << "label" << true;
    QTest::newRow("an outline moved") << "outline" << true;
    QTest::newRow("the layout file gone") << "layout deleted" << true;
}

// Several keyboards can share one layout file, so it should be written only for a change of its
// own. The row names an edit, and the bytes of the layout after the save tell whether it was
// written.
void TestKeyboardSave::theSharedLayoutIsWrittenOnlyWhenItChanged()
{
    QFETCH(QString, edit);
    QFETCH(bool, rewritten);
    test::TestApp t;
    // Captions as another keyboard of the folder left them ("Escape" where
    // this one shows the key name "Esc").
    const std::string layout = test::layoutBytes(
        {{0, 0, 4, 4, "Escape", 0}, {4, 4, 8, 8, "A", 1}, {8, 4, 14, 8, "Right Ctrl", 2}}, {{0, 0x1}, {1, 0x1E}, {2, 0x11D}});
    t.write("small.kbt", layout);
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    const CKeyW &a = *d.keyOfScanCode(0x1E);
    if (edit == "binding")
        d.setKeyBinding(a, CXsym("S 62@b"));
    if (edit == "same binding") {
        // The binding goes through its text form and back, so this also shows that the text loses
        // nothing.
        d.setKeyBinding(a, CXsym(a.m_binding.bindingText()));
        QVERIFY(!d.IsModified()); // OK without a change changes nothing
    }
    if (edit == "label")
        d.setOutlineCaption(1, "Apple");
    // A layout unit is ten units of the document, so A moves from 40,40,80,80 to 40,0,80,40,
    // directly beside the key that ends at 40.
    if (edit == "outline") {
        // A up into the free place right of Escape.
        QCOMPARE(d.moveOutline(1, Rect{40, 0, 80, 40}), CMorvaDoc::OutlineEdit::Done);
        t.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::No; // the same name
    }
    if (edit == "layout deleted")
        QVERIFY(QFile::remove(QString::fromStdString(t.path("small.kbt"))));
    // Set in every row, so the flag alone must not cause the layout to be written.
    d.SetModifiedFlag();
    QVERIFY(d.OnFileSave());
    QCOMPARE(t.read("small.kbt") != layout, rewritten);
    if (rewritten) {
        // Different bytes do not prove a usable file, so the layout is read again and its three
        // outlines are counted.
        QVERIFY(t.open("small.kbf"));
        QCOMPARE(t.doc().outlines().size(), size_t(3));
    }
}

void TestKeyboardSave::oneKeyEditedInTheBundledGermanKeyboardChangesOnlyItsLine()
{
    test::TestApp t;
    std::map<std::string, std::string> before;
    // The bundled files are copied into the test's folder, and the edit and save work on the
    // copies.
    for (const char *name : {"de.kbf", "pc105.kbt", "keysyms.ini"}) {
        QFile f(QString(MORVA_DATA_DIR "/") + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before[name] = f.readAll().toStdString();
        t.write(name, before[name]);
    }
    QVERIFY(t.open("de.kbf"));
    const CKeyW &w = *t.doc().keyOfScanCode(0x11);
    CXsym changed = w.m_binding;
    // Flipping Repeat makes a real change whichever way the bundled file has it.
    changed.setModifier(ModRepeat, !changed.isSet(ModRepeat));
    t.doc().setKeyBinding(w, changed);
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("pc105.kbt"), before["pc105.kbt"]);
    const QStringList was = QString::fromStdString(before["de.kbf"]).split('\n');
    const QStringList now = QString::fromStdString(t.read("de.kbf")).split('\n');
    // With equal line counts, comparing by index is enough. One inserted line would make all later
    // ones differ.
    QCOMPARE(now.size(), was.size());
    QStringList differing;
    for (int i = 0; i < was.size(); ++i) {
        if (was[i] != now[i])
            differing << now[i];
    }
    // This holds only while the bundled de.kbf is stored exactly as a save writes it, with sorted
    // keys and four columns. Editing that file by hand in another form makes further lines differ
    // here.
    QCOMPARE(differing, QStringList{QString::fromStdString("11=" + changed.bindingText())});
}

namespace {
std::string bytesOf(const QString &path)
{
    std::string bytes;
    readWholeFile(path.toStdString(), bytes);
    return bytes;
}
} // namespace

// Follows three keyboards: one with its own files in a folder elsewhere, one in that folder with a
// borrowed layout, and one in a subfolder of the keyboard directory. The contents of the
// directory's files are noted first and compared after the saves.
void TestKeyboardSave::aKeyboardOutsideTheKeyboardDirectoryUsesItsOwnFolder()
{
    // The keyboard directory (an installed one, say) and a folder of the
    // user's holding a keyboard with its own layout, labels and old strings.
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("morva.ini", "[US]\nA=Theirs\n");
    t.write("macros.ini", "");
    const std::string ini = t.read("morva.ini"), macros = t.read("macros.ini"), shared = t.read("small.kbt");
    QTemporaryDir home;
    const QString kbd = home.filePath("kbd");
    QVERIFY(QDir().mkpath(kbd));
    std::string mine = test::smallKeyboard("[strings]\nS1E=Hello\n");
    // 9 is the length of "small.kbt". The new name exists only in the user's folder, so the three
    // outlines found below must come from there.
    mine.replace(mine.find("small.kbt"), 9, "lay7.kbt");
    QVERIFY(writeFileAtomically((kbd + "/my.kbf").toStdString(), mine));
    QVERIFY(writeFileAtomically((kbd + "/lay7.kbt").toStdString(), test::smallLayout()));
    QVERIFY(writeFileAtomically((kbd + "/morva.ini").toStdString(), "[US]\nA=Mine\n"));

    CMorvaDoc &doc = t.doc();
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    QVERIFY(doc.OnOpenDocument((kbd + "/my.kbf").toStdString()));
    // The document is opened directly and not through t.open, so the test sets the path itself.
    doc.SetPathName((kbd + "/my.kbf").toStdString());
    QCOMPARE(QString::fromStdString(doc.keyboardDirectory()), kbd);
    QCOMPARE(doc.outlines().size(), size_t(3));
    QCOMPARE(doc.keyOfScanCode(0x1E)->m_keyLabel, std::string("Mine"));
    // The old strings became macros beside it.
    QVERIFY(bytesOf(kbd + "/macros.ini").find("Hello") != std::string::npos);
    doc.setOutlineCaption(doc.keyOfScanCode(0x1E)->m_keyIndex, "Apple");
    QVERIFY(doc.DoSave((kbd + "/my.kbf").toStdString()));
    QVERIFY(bytesOf(kbd + "/morva.ini").find("A=Apple") != std::string::npos);
    // Nothing of the keyboard directory changed.
    QCOMPARE(t.read("morva.ini"), ini);
    QCOMPARE(t.read("macros.ini"), macros);

    // A keyboard of the user's folder on a layout only the keyboard
    // directory has: read from there, and written beside it only once changed.
    QVERIFY(writeFileAtomically((kbd + "/theirs.kbf").toStdString(), test::smallKeyboard()));
    QVERIFY(doc.OnOpenDocument((kbd + "/theirs.kbf").toStdString()));
    doc.SetPathName((kbd + "/theirs.kbf").toStdString());
    // A binding belongs to the keyboard file, so the save that follows has no reason to copy the
    // borrowed layout.
    QVERIFY(doc.setKeyBinding(0x1E, CXsym("R 62@b 42@B 0@NoSymbol 0@NoSymbol")));
    QVERIFY(doc.DoSave((kbd + "/theirs.kbf").toStdString()));
    QVERIFY(!QFileInfo::exists(kbd + "/small.kbt"));
    // Moving an outline changes the layout. The next save therefore puts small.kbt beside the
    // keyboard, and the shared file keeps its bytes.
    QCOMPARE(doc.moveOutline(doc.keyOfScanCode(0x1E)->m_keyIndex, {50, 40, 90, 80}, false, true),
             CMorvaDoc::OutlineEdit::Done);
    t.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::No; // keep its name
    QVERIFY(doc.DoSave((kbd + "/theirs.kbf").toStdString()));
    QVERIFY(QFileInfo::exists(kbd + "/small.kbt"));
    QCOMPARE(t.read("small.kbt"), shared);

    // A keyboard inside the keyboard directory, in a folder of it, uses the directory.
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("sub"));
    t.write("sub/inside.kbf", test::smallKeyboard());
    QVERIFY(doc.OnOpenDocument(t.path("sub/inside.kbf")));
    // The folder sub does not become the keyboard's own. Labels still come from the directory's
    // morva.ini, where A is "Theirs".
    QCOMPARE(doc.keyboardDirectory(), t.dir());
    QCOMPARE(doc.keyOfScanCode(0x1E)->m_keyLabel, std::string("Theirs"));
}

QTEST_GUILESS_MAIN(TestKeyboardSave)
#include "tst_keyboard_save.moc"
