// A keyboard file is outside input (it opens on a double click): the layout
// it names is read only from inside the keyboard directory, only when it is
// a regular file of a layout's size, and a save writes nothing outside.
#include "document/morva_doc.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morva;

namespace {
// Returns the small test keyboard with only its layout name exchanged. The find must succeed: were
// that exact line gone from smallKeyboard, find would give npos and replace would throw
// std::out_of_range. The name goes in as it stands, with dots, slashes and all.
std::string keyboardNaming(const std::string &layout)
{
    std::string kbf = test::smallKeyboard();
    const std::string from = "KeyboardLayout=small.kbt";
    kbf.replace(kbf.find(from), from.size(), "KeyboardLayout=" + layout);
    return kbf;
}
} // namespace

// Each test builds its own folder through TestApp, puts something unusual in it, and then checks
// three things: what open or save returned, which messages were shown, and what is on disk
// afterwards. The disk checks matter most, since a refusal that had already written something
// would still report the right message.
class TestHostileFolder : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again for each data row, so a once flag set
    // in one row cannot change the next.
    void init() { KeyNamer::resetOnceFlag(); }
    void layoutsOutsideOrOfTheWrongKindAreRefused_data();
    void layoutsOutsideOrOfTheWrongKindAreRefused();
    void aLayoutNameFromTheDialogCannotLeadOutside();
    void morvaIniIsRewrittenOnlyWhenALabelChanged();
    void labelsOthersChangedInMorvaIniAreKept();
    void sharedFilesAreWrittenOnlyInsideTheFolder_data();
    void sharedFilesAreWrittenOnlyInsideTheFolder();
    void editorsCreatingMorvaIniTogetherKeepEveryLabel();
    void aKeyboardFileSwappedBeforeTheSaveIsNotWrittenThrough_data();
    void aKeyboardFileSwappedBeforeTheSaveIsNotWrittenThrough();
};

// %OUT% and %OUTABS% stand for the outside folder's name and full path, which are known only once
// a row runs. The setUp word "outside" needs no branch in the test, because the victim file is
// made for each row.
void TestHostileFolder::layoutsOutsideOrOfTheWrongKindAreRefused_data()
{
    QTest::addColumn<QString>("layout"); // as the keyboard file names it
    QTest::addColumn<QString>("setUp");  // what stands there
    QTest::addColumn<int>("message");
    QTest::newRow("a sibling folder's file") << "../%OUT%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    QTest::newRow("an absolute path") << "%OUTABS%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    // A ".." at the root stays at the root, so surplus steps do no harm and the name reaches the
    // device from a folder up to eight levels deep. Reading /dev/zero never comes to an end.
    QTest::newRow("a device") << "../../../../../../../../dev/zero" << "" << int(sid::LayoutNameOutside);
    // Starts with a folder that does exist inside: sub/.. is the keyboard directory again, and the
    // second ".." leaves it. Looking at the first part of the name alone would not show this.
    QTest::newRow("dot dot inside a sub-folder") << "sub/../../%OUT%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    // The name has no ".." and no slash; only following the link shows where it leads.
    QTest::newRow("a link that leads outside") << "link.kbt" << "link" << int(sid::LayoutNameOutside);
    QTest::newRow("a FIFO") << "fifo.kbt" << "fifo" << int(sid::LayoutNotRegular);
    QTest::newRow("a folder") << "folder.kbt" << "folder" << int(sid::LayoutNotRegular);
    // The file set up for this row is 17 MiB, which must be above the size limit for layouts or
    // the row would expect the wrong message.
    QTest::newRow("larger than any layout") << "huge.kbt" << "huge" << int(sid::FileTooLarge);
}

// Opens a keyboard that names the row's layout, expects one message and an empty document, then
// saves another keyboard through the same document to show that nothing of the refused name
// lingers.
void TestHostileFolder::layoutsOutsideOrOfTheWrongKindAreRefused()
{
    QFETCH(QString, layout);
    QFETCH(QString, setUp);
    QFETCH(int, message);
    test::TestApp t;
    QTemporaryDir outside;
    // The victim holds a valid layout, so a refusal can come only from where it lies and not from
    // its contents.
    const std::string victim = outside.filePath("victim.kbt").toStdString();
    const std::string victimBytes = test::smallLayout();
    {
        QFile f(QString::fromStdString(victim));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(victimBytes.data(), static_cast<qint64>(victimBytes.size()));
    }
    // "../" plus this name reaches the victim only while TestApp's folder and this one have the
    // same parent.
    const QString out = QFileInfo(outside.path()).fileName();
    // Changes layout in place; the message check below compares with this final text. For an
    // outside folder /tmp/abc, "../%OUT%/victim.kbt" becomes "../abc/victim.kbt". The order of the
    // two replacements does not matter, as "%OUT%" does not occur within "%OUTABS%".
    layout.replace("%OUTABS%", outside.path()).replace("%OUT%", out);
    // Must exist for the "sub/../.." row: the system resolves a path through "sub" only if that
    // folder is there.
    QDir(QString::fromStdString(t.dir())).mkdir("sub");
    if (setUp == "link")
        QVERIFY(QFile::link(QString::fromStdString(victim), QString::fromStdString(t.path("link.kbt"))));
    if (setUp == "fifo")
        QCOMPARE(::mkfifo(t.path("fifo.kbt").c_str(), 0600), 0);
    if (setUp == "folder")
        QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("folder.kbt"));
    if (setUp == "huge") {
        QFile f(QString::fromStdString(t.path("huge.kbt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(17 * 1024 * 1024)); // sparse: costs no disk
    }
    t.write("hostile.kbf", keyboardNaming(layout.toStdString()));

    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here. The bound is generous so that a slow machine does not fail it.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!t.open("hostile.kbf"));
    QVERIFY2(timer.elapsed() < 10000, "the open must not wait on what it refuses");
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    if (message == sid::LayoutNameOutside)
        QCOMPARE(QString::fromStdString(t.messages.shown[0].args.at(1)), layout); // names the value
    QCOMPARE(t.doc().outlines().size(), size_t(0));

    // Nothing the refused open named is touched by a later save.
    t.write("small.kbt", test::smallLayout());
    // This keyboard names small.kbt, so the layout had to be written first for the open to
    // succeed.
    t.write("fine.kbf", test::smallKeyboard());
    QVERIFY(t.open("fine.kbf"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().DoSave(t.path("fine.kbf")));
    QFile f(QString::fromStdString(victim));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(), victimBytes);
}

// Moving an outline changes the layout, so the save asks whether to store it under a new name, and
// the answer leads out of the folder. The save must then fail as a whole: no layout written, the
// keyboard file as before, and the document still modified so the edit is not taken for saved.
void TestHostileFolder::aLayoutNameFromTheDialogCannotLeadOutside()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().moveOutline(1, {50, 40, 90, 80}, false, true), CMorvaDoc::OutlineEdit::Done);
    t.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::Yes;
    t.layoutNames.answer = "../../tm"; // pasted into the name field
    const std::string before = t.read("small.kbf");
    QVERIFY(!t.doc().DoSave(t.path("small.kbf")));
    QVERIFY(!QFile::exists(QDir(QString::fromStdString(t.dir())).filePath("../../tm.kbt")));
    QCOMPARE(t.read("small.kbf"), before);
    QVERIFY(t.doc().IsModified());
    // Looks at the last message only, since the question about the changed layout may be listed
    // before the refusal.
    QCOMPARE(t.messages.ids().back(), int(sid::LayoutNameOutside));
}

// Compares inode numbers as well as text, because a rewrite with the same bytes would go unnoticed
// in the text. This relies on a save replacing the file by a new one; writing into the old file
// would keep its inode.
void TestHostileFolder::morvaIniIsRewrittenOnlyWhenALabelChanged()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "[US]\nA=Alpha\n");
    QVERIFY(t.open("small.kbf"));
    // Gives 0 when the file cannot be found.
    auto inode = [&t] {
        struct stat st;
        return ::stat(t.path("morva.ini").c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    t.doc().setKeyBinding(0x1E, CXsym("S 62@b"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(inode(), before); // not replaced: a binding is no label
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Alpha\n"));

    t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "Apple");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QVERIFY(inode() != before);
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Apple\n"));
}

// A save merges into morva.ini as it is on disk now, not as it was when the keyboard was opened.
// Here the document loaded Esc=Escape and never touched it, so the "Esc key" written since then
// survives, as do the new F1 line and the [UK] section; only A, which the document changed, is
// taken from it.
void TestHostileFolder::labelsOthersChangedInMorvaIniAreKept()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "[US]\nA=Alpha\nEsc=Escape\n");
    QVERIFY(t.open("small.kbf"));
    // Another editor, of this keyboard or another, changes morva.ini.
    t.write("morva.ini", "[US]\nA=Alpha\nEsc=Esc key\nF1=Help\n[UK]\nA=Aye\n");
    t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "Apple");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Apple\nEsc=Esc key\nF1=Help\n[UK]\nA=Aye\n"));

    // A label this document cleared goes; the others stay.
    t.write("morva.ini", "[US]\nA=Apple\nEsc=Esc key\nF1=Help again\n");
    // An empty caption removes the line altogether; no "A=" is left behind.
    t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nEsc=Esc key\nF1=Help again\n"));
}

// Runs the same six situations against both shared files. What decides is where the name finally
// leads and what kind of file is there: a link as such is accepted if it ends at a regular file
// inside the folder.
void TestHostileFolder::sharedFilesAreWrittenOnlyInsideTheFolder_data()
{
    QTest::addColumn<QString>("file");   // morva.ini: a label saved; macros.ini: old strings converted on opening
    QTest::addColumn<QString>("stands"); // what stands at its name
    QTest::addColumn<int>("refusal");    // the reason given, 0: written
    const QStringList files{"morva.ini", "macros.ini"};
    for (const QString &file : files) {
        const QByteArray f = file.toUtf8();
        QTest::newRow(f + ": a link to a file outside") << file << "link outside" << int(sid::SharedFileOutside);
        // Creating a file through such a link would make a new one outside, so it is refused
        // although nothing is there to overwrite.
        QTest::newRow(f + ": a link to nothing outside") << file << "dangling link" << int(sid::SharedFileOutside);
        QTest::newRow(f + ": a FIFO") << file << "fifo" << int(sid::SharedFileNotRegular);
        QTest::newRow(f + ": a link to a FIFO inside") << file << "link to fifo" << int(sid::SharedFileNotRegular);
        QTest::newRow(f + ": a link to a file inside") << file << "link inside" << 0;
        QTest::newRow(f + ": a plain file") << file << "file" << 0;
    }
}

// The two files are written at different moments: morva.ini by the save after a label edit,
// macros.ini during the open, when old strings are converted. The checks therefore choose message,
// argument positions and modified state by file name.
void TestHostileFolder::sharedFilesAreWrittenOnlyInsideTheFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, stands);
    QFETCH(int, refusal);
    test::TestApp t;
    // The two texts differ, so comparing the message's reason below tells which refusal was given.
    t.strings.set(sid::SharedFileOutside, "leads outside");
    t.strings.set(sid::SharedFileNotRegular, "not a regular file");
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    const std::string victimBytes = "[US]\nEsc=Mine\n[Macros]\nmine=text\n";
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(victimBytes.data(), static_cast<qint64>(victimBytes.size()));
    }
    const std::string name = file.toStdString();
    const QString at = QString::fromStdString(t.path(name));
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("sub"));
    t.write("sub/real.ini", "");
    if (stands == "link outside")
        QVERIFY(QFile::link(victim, at));
    if (stands == "dangling link")
        QVERIFY(QFile::link(outside.filePath("new.ini"), at));
    if (stands == "fifo")
        QCOMPARE(::mkfifo(t.path(name).c_str(), 0600), 0);
    if (stands == "link to fifo") {
        // The FIFO lies inside the folder, so only its kind can be the reason for refusing it.
        QCOMPARE(::mkfifo(t.path("sub/fifo").c_str(), 0600), 0);
        QVERIFY(QFile::link(QString::fromStdString(t.path("sub/fifo")), at));
    }
    // The target is stored as a relative path, which the system resolves from the folder that
    // holds the link.
    if (stands == "link inside")
        QCOMPARE(::symlink("sub/real.ini", t.path(name).c_str()), 0);
    if (stands == "file")
        t.write(name, "");
    struct stat before;
    // lstat describes the link itself and not what it leads to, so replacing a link by a plain
    // file would show up in the later comparison.
    QCOMPARE(::lstat(t.path(name).c_str(), &before), 0);

    t.write("small.kbt", test::smallLayout());
    // The [strings] section is what makes the open ask about the conversion, and with Yes answered
    // it writes macros.ini. The morva.ini rows have no such section and ask nothing.
    const std::string keyboard = test::smallKeyboard(name == "macros.ini" ? "[strings]\nS1E=Hello\n" : "");
    t.write("small.kbf", keyboard);
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    QElapsedTimer timer;
    timer.start();
    // The open succeeds in the refused rows too: a conversion that cannot be written is reported
    // but does not stop the keyboard from opening.
    QVERIFY(t.open("small.kbf"));
    // The question before the conversion is not what this test is about.
    if (name == "macros.ini") {
        QCOMPARE(t.messages.ids().at(0), int(sid::OldStringsAsk));
        // Taken out so that the first message left is the one about the file itself.
        t.messages.shown.erase(t.messages.shown.begin());
    }
    bool written = true;
    if (name == "morva.ini") {
        t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "Apple");
        t.doc().SetModifiedFlag();
        written = t.doc().OnFileSave();
    } else {
        written = !t.doc().conversionFailed();
    }
    QVERIFY2(timer.elapsed() < 10000, "nothing may wait on a FIFO");

    // Whatever stood there still stands there; nothing outside changed.
    struct stat after;
    QCOMPARE(::lstat(t.path(name).c_str(), &after), 0);
    // Only the file type is compared. A successful save may put a new file in place, so inode and
    // size are free to change.
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(), victimBytes);
    QVERIFY(!QFile::exists(outside.filePath("new.ini")));
    if (refusal) {
        QVERIFY(!written);
        QCOMPARE(t.read("small.kbf"), keyboard); // the save, or the conversion, wrote nothing
        QCOMPARE(t.messages.ids(),
                 std::vector<int>{name == "morva.ini" ? int(sid::FileNotWritten) : int(sid::OldStringsNotConverted)});
        // The two messages order their arguments differently: FileNotWritten has path and reason
        // at 0 and 1, OldStringsNotConverted has them at 1 and 2.
        const std::vector<std::string> &args = t.messages.shown[0].args;
        QCOMPARE(args.at(name == "morva.ini" ? 0 : 1), t.path(name)); // names the file
        QCOMPARE(args.at(name == "morva.ini" ? 1 : 2), t.strings.text(refusal));
        // A refused label save leaves the edit pending, so the document stays modified; a refused
        // conversion leaves the document unmodified.
        QVERIFY(t.doc().IsModified() == (name == "morva.ini"));
    } else {
        QVERIFY(written);
        QCOMPARE(t.messages.ids().size(), name == "morva.ini" ? size_t(0) : size_t(1)); // the conversion's question
        // For the inner link the text is read from the link's target, which shows that the save
        // went through the link and did not replace it.
        const std::string target = t.read(stands == "link inside" ? "sub/real.ini" : name);
        QVERIFY(target.find(name == "morva.ini" ? "A=Apple" : "=Hello") != std::string::npos);
    }
}

// Each save has to read morva.ini, add its own label and write it back without losing one that
// another process wrote in between. Real processes are forked so that the saves can truly overlap.
void TestHostileFolder::editorsCreatingMorvaIniTogetherKeepEveryLabel()
{
    // Three editors, each of its own keyboard of one folder, save a label
    // at the same moment into a folder that has no morva.ini yet.
    QTemporaryDir shared;
    const std::string dir = shared.path().toStdString();
    // The order matches the names looked up at the end: scan code 0x1 is Esc, 0x1E is A and 0x11D
    // is Right Ctrl.
    const std::vector<std::pair<int, std::string>> labels = {{0x1, "Escape!"}, {0x1E, "Apple"}, {0x11D, "Control"}};
    std::vector<std::unique_ptr<test::TestApp>> editors;
    for (size_t i = 0; i < labels.size(); ++i) {
        editors.push_back(std::make_unique<test::TestApp>());
        editors.back()->app.m_keyboardDir = dir;
    }
    QVERIFY(writeFileAtomically(dir + "/small.kbt", test::smallLayout()));
    // One round might happen to run the saves one after the other, so it is repeated. The round
    // number is part of each caption, for example "Apple7", so a label left from an earlier round
    // cannot pass.
    for (int round = 0; round < 20; ++round) {
        ::unlink((dir + "/morva.ini").c_str());
        for (size_t i = 0; i < labels.size(); ++i) {
            const std::string kbf = dir + "/k" + std::to_string(i) + ".kbf";
            QVERIFY(writeFileAtomically(kbf, test::smallKeyboard()));
            CMorvaDoc &doc = editors[i]->doc();
            QVERIFY(doc.OnOpenDocument(kbf));
            // OnFileSave takes no path, so the document has to know its own before the children
            // run.
            doc.SetPathName(kbf);
            doc.setOutlineCaption(doc.keyOfScanCode(labels[i].first)->m_keyIndex, labels[i].second + std::to_string(round));
            doc.SetModifiedFlag();
        }
        // Used as a starting gate: nothing is ever written to it. A read returns at end of file,
        // which comes only when the last write end is closed, so each child must close its copy
        // first or it would wait for itself.
        int start[2];
        QCOMPARE(::pipe(start), 0);
        std::vector<pid_t> children;
        for (size_t i = 0; i < labels.size(); ++i) {
            // The child saves from its own copy of the document; the parent's copy does not see
            // that save, which is why each round opens the keyboards afresh. The child leaves by
            // _exit, so it runs no destructors and does not remove the temporary folders the
            // parent still uses.
            pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                ::close(start[1]);
                char c;
                (void)!::read(start[0], &c, 1); // returns when the parent lets all go at once
                ::_exit(editors[i]->doc().OnFileSave() ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);
        // The file may be judged only after all children have ended, and a save that reported
        // failure fails the test here.
        for (pid_t pid : children) {
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string bytes;
        QVERIFY(readWholeFile(dir + "/morva.ini", bytes));
        const IniDocument ini = IniDocument::parse(bytes);
        const char *names[] = {"Esc", "A", "Right Ctrl"};
        for (size_t i = 0; i < labels.size(); ++i) {
            const std::optional<std::string> label = ini.value("US", names[i]);
            QVERIFY2(label && *label == labels[i].second + std::to_string(round),
                     qPrintable(QString("round %1 lost %2:\n%3").arg(round).arg(names[i]).arg(QString::fromStdString(bytes))));
        }
    }
}

// The refusal depends on what the name was at the open. A plain file that turned into a link gives
// KeyboardFileNowALink; a name that was a link already and now leads elsewhere gives
// KeyboardFileReplaced. A name that is gone is no refusal, since there is nothing to overwrite.
void TestHostileFolder::aKeyboardFileSwappedBeforeTheSaveIsNotWrittenThrough_data()
{
    QTest::addColumn<bool>("openedThroughALink"); // small.kbf a link of the user's own to sub/small.kbf
    QTest::addColumn<QString>("swap");            // what another member of the folder does in between
    QTest::addColumn<int>("refusal");             // the message, 0: saved
    QTest::newRow("made a link to a file of the user's") << false << "link to victim" << int(sid::KeyboardFileNowALink);
    QTest::newRow("another file put in its place") << false << "other file" << int(sid::KeyboardFileReplaced);
    QTest::newRow("the user's link led elsewhere") << true << "link to victim" << int(sid::KeyboardFileReplaced);
    QTest::newRow("removed: saved anew") << false << "removed" << 0;
    QTest::newRow("nothing: saved") << false << "" << 0;
    QTest::newRow("the user's link, left alone: saved through it") << true << "" << 0;
}

// Opens and edits a keyboard, lets another process exchange the file, then saves. Either the save
// is refused, leaving the newcomer and the edit intact, or it succeeds and a second save succeeds
// as well.
void TestHostileFolder::aKeyboardFileSwappedBeforeTheSaveIsNotWrittenThrough()
{
    QFETCH(bool, openedThroughALink);
    QFETCH(QString, swap);
    QFETCH(int, refusal);
    test::TestApp t;
    // A keyboard folder shared by a group, as the suite's are.
    QCOMPARE(::chmod(t.dir().c_str(), 02775), 0);
    QTemporaryDir home;
    const std::string victim = home.filePath(".profile").toStdString();
    const std::string victimBytes = "export PATH\n";
    QVERIFY(writeFileAtomically(victim, victimBytes));
    t.write("small.kbt", test::smallLayout());
    const std::string keyboard = t.path("small.kbf");
    if (openedThroughALink) {
        QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("sub"));
        t.write("sub/small.kbf", test::smallKeyboard());
        QCOMPARE(::symlink("sub/small.kbf", keyboard.c_str()), 0);
    } else {
        t.write("small.kbf", test::smallKeyboard());
    }
    // A keyboard file with a name of its own, so its text can be told from the one that was
    // opened.
    const std::string other = "[main]\nKeyboardLayout=small.kbt\nname=Theirs\n";
    QVERIFY(t.open("small.kbf"));
    const CXsym edited("R 62@b 42@B 0@NoSymbol 0@NoSymbol");
    QVERIFY(t.doc().setKeyBinding(0x1E, edited));

    // Another process, between the open and the save.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A link cannot be created over an existing name, so it is made beside the keyboard and
        // renamed over it. Each exit expression is 0 on success, so a failed swap is caught by the
        // status check and not mistaken for a save that went well.
        const std::string staged = t.path(".swap");
        if (swap == "link to victim")
            ::_exit(::symlink(victim.c_str(), staged.c_str()) || ::rename(staged.c_str(), keyboard.c_str()));
        if (swap == "other file")
            ::_exit(!writeFileAtomically(keyboard, other));
        if (swap == "removed")
            ::_exit(::unlink(keyboard.c_str()) != 0);
        ::_exit(0);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(status, 0);
    struct stat swapped;
    // False only in the "removed" row; the check near the end relies on this to show that the
    // other saved rows had a file in place.
    const bool standsThere = ::lstat(keyboard.c_str(), &swapped) == 0;

    const bool saved = t.doc().DoSave(keyboard);
    std::string victimNow;
    QVERIFY(readWholeFile(victim, victimNow));
    QCOMPARE(victimNow, victimBytes);
    // Read by the name inside the folder, so in the link rows this is the file the user's link led
    // to at first. In the row where a plain file became a link it holds the victim's text, and is
    // not compared.
    const std::string written = t.read(openedThroughALink ? "sub/small.kbf" : "small.kbf");
    if (refusal) {
        QVERIFY(!saved);
        QCOMPARE(t.messages.ids(), std::vector<int>{refusal});
        QCOMPARE(t.messages.shown[0].args.at(0), keyboard);
        // What the other member put there stays as they left it ...
        struct stat after;
        QCOMPARE(::lstat(keyboard.c_str(), &after), 0);
        // The same inode means the link or file put there was not replaced, not even by one with
        // equal contents.
        QCOMPARE(after.st_ino, swapped.st_ino);
        if (swap == "other file")
            QCOMPARE(written, other);
        if (openedThroughALink)
            QCOMPARE(written, test::smallKeyboard());
        // ... and the edit is kept, for Save As.
        QVERIFY(t.doc().IsModified());
        QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), edited.bindingText());
        // Save As goes to a name that does not exist yet, so the refusal does not apply and the
        // edit can still be stored.
        t.prompt.answer = t.path("kept.kbf");
        QVERIFY(t.doc().OnFileSaveAs());
        QVERIFY(t.read("kept.kbf").find("1E=R 62@b 42@B") != std::string::npos);
    } else {
        QVERIFY(saved);
        QVERIFY(t.messages.ids().empty());
        QVERIFY(written.find("1E=R 62@b 42@B") != std::string::npos);
        // Saving through the user's link must update its target and leave the link a link; a plain
        // file must not become one.
        QCOMPARE(QFileInfo(QString::fromStdString(keyboard)).isSymLink(), openedThroughALink);
        QVERIFY(standsThere || swap == "removed");
        // The next save judges the file this one wrote.
        QVERIFY(t.doc().setKeyBinding(0x1E, CXsym("R 63@c 43@C 0@NoSymbol 0@NoSymbol")));
        // If the first save put a new file in place, comparing with the file seen at the open
        // would now refuse it as replaced. The document must take its own result as the file to
        // expect.
        QVERIFY(t.doc().DoSave(keyboard));
    }
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHostileFolder)
#include "tst_hostile_folder.moc"
