/*
 * Runs the morva-kbf command as a child process in a scratch copy of the data folder, then checks
 * its exit code, both output streams and the bytes it left on disk. The tests share no state
 * beyond the scratch folder, which is made anew before each of them, so one test's writes do not
 * reach the next. Most go through run(), which waits for the command and returns the result; tests
 * that must act while the command is running, overlap several of them or set its environment start
 * a QProcess themselves. Exit code 0 stands for success, 1 for work that was refused, failed or
 * found nothing, and 2 for arguments the command does not take.
 */
#include "tool/kbf_run.h"
#include "platform/file_transaction.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test finds the tests through the meta-object, so a function runs only if it is declared under
// private slots. A slot ending in _data fills the table for the slot of the same name without that
// ending, which then runs once for each row and picks up its values with QFETCH.
class TestMorvaKbf : public QObject {
    Q_OBJECT
private slots:
    // Qt Test gives this name a special role: it is called before each test function and before
    // each data row, and is not a test itself.
    void init();
    void dumpIsStableAndComplete();
    void dumpSaysWhatATabInABindingWasReadAs();
    void resaveWritesTheSameBytes();
    void resaveToANewFileCarriesEverything();
    void resaveReplacesAFileOnlyWithForce();
    void layoutListsGridOutlinesAndKeys();
    void aFailedOpenWritesNothing_data();
    void aFailedOpenWritesNothing();
    void unstorableOldStringsStopTheResave();
    void aFailedResaveSaysWhatItsOpenStored();
    void filesOverTheirSizeLimitAreRefused_data();
    void filesOverTheirSizeLimitAreRefused();
    void aDumpWritesNothing();
    void resavingAReadOnlyFileSaysWhy();
    void resaveDoesNotWriteThroughAFileSwappedBeforeIt_data();
    void resaveDoesNotWriteThroughAFileSwappedBeforeIt();
    void installsAtTheSameTimeKeepEachOther();
    void exportComposeKeepsLinksAndReadOnlyFiles_data();
    void exportComposeKeepsLinksAndReadOnlyFiles();
    void usage();
    void helpVersionAndUsageErrors_data();
    void helpVersionAndUsageErrors();
    void aUsageErrorNamesWhatItRefused_data();
    void aUsageErrorNamesWhatItRefused();
    void aValueMayFollowItsOptionAfterAnEqualsSign();
    void anOutputThatCannotBeWrittenFails_data();
    void anOutputThatCannotBeWrittenFails();
    void controlCharactersFromAFileArePrintedEscaped();
    void findListsWhatTypesACharacter_data();
    void findListsWhatTypesACharacter();

private:
    using Run = test::KbfRun;
    // The defaults run the tool as the current user, with its standard output returned in the
    // result. Naming an output file sends standard output there instead, and limitBlocks caps the
    // size of a file the tool may write, in the shell's 512-byte blocks. The two empty braces at
    // the end leave the remaining settings unset; tests that need an environment of their own call
    // startMorvaKbf.
    Run run(const QStringList &arguments, bool asNobody = false, const QString &output = {}, int limitBlocks = 0)
    {
        return test::runMorvaKbf(m_dir->path(), arguments, {asNobody, output, limitBlocks, {}, {}});
    }
    QString file(const QString &name) const { return m_dir->filePath(name); }
    // The result of open is not looked at: a file that does not exist comes back as an empty
    // array, just like an empty file. A test that depends on the file being there has to compare
    // with known contents or check for the file itself.
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Owns the scratch folder. Replacing or destroying the object deletes the folder with its
    // contents, so paths from file() hold only until the next init().
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The new folder is created before the assignment drops the old one, so two tests never work in
// the same path. Only files directly in the data folder are copied, not subfolders. A failed copy
// fails the test here, before its body runs on an incomplete set.
void TestMorvaKbf::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    for (const QString &name : QDir(MORVA_DATA_DIR).entryList(QDir::Files))
        QVERIFY(QFile::copy(QString(MORVA_DATA_DIR "/") + name, file(name)));
}

void TestMorvaKbf::dumpIsStableAndComplete()
{
    Run first = run({"dump", "us-compose.kbf"});
    QCOMPARE(first.code, 0);
    // A second process must print identical bytes. An order that came from a hash seeded per
    // process, or from a pointer, would differ between the two runs.
    QCOMPARE(run({"dump", "us-compose.kbf"}).out, first.out);
    QList<QByteArray> lines = first.out.split('\n');
    QCOMPARE(lines[0], QByteArray("main\tname\tUS English with compose"));
    QVERIFY(lines.contains("layout\tpc105.kbt"));
    QVERIFY(lines.contains("grid\t10\t10"));
    // Counts lines by how they begin. The tab belongs to the prefix, so that a longer word
    // starting with the same letters is not counted as that kind.
    auto count = [&lines](const char *kind) {
        return std::count_if(lines.begin(), lines.end(), [kind](const QByteArray &l) { return l.startsWith(kind); });
    };
    QCOMPARE(count("outline\t"), 105);
    QCOMPARE(count("key\t"), 105);
    QCOMPARE(count("compose\t"), 10);
    QCOMPARE(count("macro\t"), 3);
    QVERIFY(lines.contains("key\t0\t1\tEsc\t\tR ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol"));
    QVERIFY(lines.contains("macro\tC3B\tSignature\tControl [F1]"));
    // Searched in the whole text and not among the lines, so the match may be a part of its line
    // and does not fix what follows [A].
    QVERIFY(first.out.contains("compose\tS138.1E\tS e4@adiaeresis c4@Adiaeresis 0@NoSymbol 0@NoSymbol\tShift  [Right Alt] + [A]"));
}

void TestMorvaKbf::resaveWritesTheSameBytes()
{
    // The bytes are taken before the run, because resave with a single file name writes back to
    // the file it read.
    QByteArray kbf = read("us-compose.kbf"), ini = read("morva.ini"), kbt = read("pc105.kbt");
    Run r = run({"resave", "us-compose.kbf"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(read("us-compose.kbf"), kbf);
    QCOMPARE(read("morva.ini"), ini);
    // The layout, which other keyboards share, did not change: it is not
    // rewritten with this keyboard's captions.
    QCOMPARE(read("pc105.kbt"), kbt);
    // The second resave reads what the first one wrote, so the tool must also accept its own
    // output and leave the layout alone again.
    QCOMPARE(run({"resave", "us-compose.kbf"}).code, 0);
    QCOMPARE(read("pc105.kbt"), kbt);
}

void TestMorvaKbf::resaveToANewFileCarriesEverything()
{
    QCOMPARE(run({"resave", "us-compose.kbf", "copy.kbf"}).code, 0);
    QCOMPARE(read("copy.kbf"), read("us-compose.kbf"));
}

void TestMorvaKbf::resaveReplacesAFileOnlyWithForce()
{
    // macros.ini is kept for comparison too: a refusal has to come before anything is written, not
    // merely before the keyboard file is replaced.
    const QByteArray us = read("us.kbf"), de = read("de.kbf"), macros = read("macros.ini");
    const Run refused = run({"resave", "us.kbf", "de.kbf"});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains("de.kbf exists; resave replaces it only with --force"), refused.err.constData());
    QCOMPARE(read("de.kbf"), de);
    QCOMPARE(read("macros.ini"), macros);
    const Run forced = run({"resave", "us.kbf", "de.kbf", "--force"});
    QVERIFY2(forced.code == 0, forced.err.constData());
    // With --force nothing of the old target is merged in: de.kbf ends up byte for byte equal to
    // us.kbf.
    QCOMPARE(read("de.kbf"), us);
}

void TestMorvaKbf::layoutListsGridOutlinesAndKeys()
{
    Run r = run({"layout", "pc105.kbt"});
    QCOMPARE(r.code, 0);
    QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines[0], QByteArray("grid\t10\t10"));
    QCOMPARE(lines[1], QByteArray("outline\t0\t0\t4\t4\t0\tEsc"));
    // Keys are counted from 0, so number 104 is the last of the 105 and shows that the list runs
    // to its end.
    QVERIFY(lines.contains("key\t104\t53"));
    // A keyboard file read as a layout ends before its outlines do.
    const Run notALayout = run({"layout", "us.kbf"});
    QCOMPARE(notALayout.code, 1);
    QVERIFY(notALayout.err.contains("us.kbf ends before its layout is complete"));
    // The failure has to be found before the first line is printed, so that a reader of standard
    // output never takes half a layout for a whole one.
    QVERIFY(notALayout.out.isEmpty());
}

// Two of the rows carry an old [strings] section. A successful open converts that section and
// takes it out of the keyboard file, so a conversion that ran in spite of the error would show as
// changed bytes. In the last row the entry 1E is the letter N followed by nine numbers, which
// makes ten tokens.
void TestMorvaKbf::aFailedOpenWritesNothing_data()
{
    QTest::addColumn<QByteArray>("keyboard");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("layout missing") << QByteArray("[main]\nKeyboardLayout=gone.kbt\n[strings]\nS1E=x\n") << QByteArray("gone.kbt was not found.");
    QTest::newRow("no main") << QByteArray("[keys]\n1=N\n") << QByteArray("cannot be opened as a keyboard file");
    QTest::newRow("ten tokens") << QByteArray("[main]\nKeyboardLayout=pc105.kbt\n[keys]\n1E=N 1 2 3 4 5 6 7 8 9\n[strings]\nS1E=x\n")
                                << QByteArray("the entry 1E of its [keys] section");
}

void TestMorvaKbf::aFailedOpenWritesNothing()
{
    QFETCH(QByteArray, keyboard);
    QFETCH(QByteArray, message);
    QVERIFY(morva::writeFileAtomically(file("bad.kbf").toStdString(), keyboard.toStdString()));
    // Listed after bad.kbf is written, so the list already includes it. Comparing the names again
    // after the run finds a backup or temporary file left behind, though hidden files are not
    // listed by this filter.
    QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    QByteArray kbt = read("pc105.kbt");
    Run r = run({"resave", "bad.kbf"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QCOMPARE(read("bad.kbf"), keyboard);
    QCOMPARE(read("pc105.kbt"), kbt);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

// The macros must be stored before the strings leave the keyboard file, or the user's text would
// be lost when macros.ini cannot be written. The test blocks that step and expects the keyboard
// file with its strings untouched.
void TestMorvaKbf::unstorableOldStringsStopTheResave()
{
    const QByteArray old = "[main]\nKeyboardLayout=pc105.kbt\n[keys]\n1E=N 61@a\n[strings]\nS1E=Hello\n";
    QVERIFY(morva::writeFileAtomically(file("old.kbf").toStdString(), old.toStdString()));
    // A folder takes the place of macros.ini. Neither opening it for writing nor renaming a file
    // over it can succeed, and unlike a read-only mode this also holds when the tests run as root.
    QFile::remove(file("macros.ini"));
    QVERIFY(QDir(m_dir->path()).mkdir("macros.ini"));
    Run r = run({"resave", "old.kbf"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("could not be converted into macros"), r.err.constData());
    QCOMPARE(read("old.kbf"), old);
    QVERIFY(QFileInfo(file("macros.ini")).isDir());
}

// The open converted the old strings on disk before the save failed: the
// tool says what is stored, not only that the keyboard was not saved.
void TestMorvaKbf::aFailedResaveSaysWhatItsOpenStored()
{
    // 105 keys, local NumLock's 11 entries and 132 compose sequences: more
    // than a keyboard file holds, so the save is refused.
    QByteArray kbf = "[main]\nKeyboardLayout=pc105.kbt\nlocalnumlock=1\n[keys]\n1E=N 61@a\n[strings]\nS1E=Hello\n[compose]\n";
    // The second half of each entry name runs from 10 to 93 in hexadecimal (0x10 + 131 = 0x93).
    // The names must differ, since a repeated one would not add to the count. Together the file
    // asks for 105 + 11 + 132 = 248 entries.
    for (int i = 0; i < 132; ++i)
        kbf += "N1E." + QByteArray::number(0x10 + i, 16).toUpper() + "=N 61@a\n";
    QVERIFY(morva::writeFileAtomically(file("old.kbf").toStdString(), kbf.toStdString()));
    Run r = run({"resave", "old.kbf"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("could not be saved"), r.err.constData());
    QVERIFY2(r.err.contains("converted its old strings"), r.err.constData());
    // Here the conversion did reach the disk, and it is not undone when the save fails. The new
    // macro is named after the keyboard file without its ending, an underscore and the old
    // string's key: old.kbf and S1E give old_S1E.
    QVERIFY(!read("old.kbf").contains("[strings]"));
    QVERIFY(read("macros.ini").contains("old_S1E=Hello"));
}

// The limits are 1048576 bytes for a keyboard file and 262144 bytes for a layout file. They are
// written out here and have to follow the tool's own limits when those change.
void TestMorvaKbf::filesOverTheirSizeLimitAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("a keyboard file, dumped") << "dump" << "big.kbf" << qint64(1) * 1024 * 1024;
    QTest::newRow("a layout file, listed") << "layout" << "big.kbt" << qint64(256) * 1024;
}

// One byte over its limit: refused by its size with the limit named, at once
// (a sparse file of gigabytes would take seconds and memory to read).
void TestMorvaKbf::filesOverTheirSizeLimitAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    // The first size is the smallest that must be refused, for a keyboard file 1048577 bytes. The
    // second is 4294967296, which is 0 when cut down to 32 bits: a size kept in too narrow a type
    // would pass for an empty file.
    for (qint64 size : {limit + 1, qint64(4) << 30}) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Growing the file this way gives it its length without writing data, so on file systems
        // with sparse files the large one takes almost no space.
        QVERIFY(f.resize(size));
        f.close();
        Run r = run({command, name});
        QCOMPARE(r.code, 1);
        const QByteArray said = QByteArray::number(size) + " bytes long, more than the " + QByteArray::number(limit) + " bytes";
        QVERIFY2(r.err.contains(said), r.err.constData());
    }
}

void TestMorvaKbf::aDumpWritesNothing()
{
    // Old strings are shown as the macro bindings they become, and neither
    // the keyboard file nor macros.ini changes.
    const QByteArray old = "[main]\nKeyboardLayout=pc105.kbt\n[keys]\n1E=N 61@a\n[strings]\nS1E=Hello\n";
    QVERIFY(morva::writeFileAtomically(file("old.kbf").toStdString(), old.toStdString()));
    const QByteArray macros = read("macros.ini");
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    Run r = run({"dump", "old.kbf"});
    QCOMPARE(r.code, 0);
    // The conversion takes place in memory only: the line shows the key's code with the macro name
    // old_S1E, while the comparisons below require that no such macro was stored.
    QVERIFY2(r.out.contains("macro\tS1E\told_S1E"), r.out.constData());
    QCOMPARE(read("old.kbf"), old);
    QCOMPARE(read("macros.ini"), macros);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

// File modes do not bind root, so as root the save would succeed. In that case the tool is run as
// nobody, and the test is skipped where setpriv is not installed.
void TestMorvaKbf::resavingAReadOnlyFileSaysWhy()
{
    QVERIFY(QFile::copy(file("us.kbf"), file("ro.kbf")));
    QFile::setPermissions(file("ro.kbf"), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = read("ro.kbf");
    QStringList command{"resave", "ro.kbf"};
    if (::geteuid() == 0) {
        // Root may write anything: run as nobody, who may read the folder.
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("needs setpriv to drop root");
        // A temporary folder is open to its owner only, so nobody could not even enter it. Others
        // also get write access to the folder, which would let them replace files in it: the
        // refusal must then come from the mode of ro.kbf and not from the folder.
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        // The read bit is added to the permissions each file already has. Setting a fixed mode
        // instead could give ro.kbf a write bit and void the test.
        for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files))
            QFile::setPermissions(file(name), QFile::permissions(file(name)) | QFileDevice::ReadOther);
    }
    Run r = run(command, ::geteuid() == 0);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("ro.kbf could not be written"), r.err.constData());
    QCOMPARE(read("ro.kbf"), before);
}

void TestMorvaKbf::resaveDoesNotWriteThroughAFileSwappedBeforeIt_data()
{
    QTest::addColumn<QString>("swap"); // what another member of the folder puts in the keyboard file's place
    QTest::addColumn<QString>("said");
    QTest::newRow("a link to a file of the user's") << "link" << "it has been made a link to another file";
    QTest::newRow("another file") << "file" << "another file has been put in its place";
}

// Stops the tool between reading the keyboard file and saving it, exchanges the file, and lets the
// tool go on. It must notice that the name no longer stands for what it opened, exit with 1 and
// leave both the new occupant and a link's target alone.
void TestMorvaKbf::resaveDoesNotWriteThroughAFileSwappedBeforeIt()
{
    QFETCH(QString, swap);
    QFETCH(QString, said);
    // Mode 02775 makes the folder writable for its group and passes the group on to new files, as
    // in a folder that several users share.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 02775), 0);
    QTemporaryDir home;
    const std::string victim = home.filePath(".profile").toStdString();
    QVERIFY(morva::writeFileAtomically(victim, "export PATH\n"));
    const QString keyboard = file("us-compose.kbf");
    // Two named pipes keep the processes in step: the tool reports on the first that it has come
    // to its save, and waits on the second until the test allows it to continue. They lie outside
    // the keyboard folder, so they do not add to its contents.
    const QByteArray ready = QFile::encodeName(home.filePath("ready")), go = QFile::encodeName(home.filePath("go"));
    QCOMPARE(::mkfifo(ready.constData(), 0600), 0);
    QCOMPARE(::mkfifo(go.constData(), 0600), 0);
    QProcess p;
    test::startMorvaKbf(p, m_dir->path(), {"resave", "us-compose.kbf"},
                        {false, {}, 0, {"LD_PRELOAD=" MORVA_HOLD_BEFORE_SAVE, "MORVA_HOLD_NAME=us-compose.kbf.morva-save-",
                                        "MORVA_HOLD_READY=" + QFile::decodeName(ready), "MORVA_HOLD_GO=" + QFile::decodeName(go)}, {}});
    // Opened, read and about to write: the file is swapped now.
    const int held = ::open(ready.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(held >= 0);
    // The pipe was opened with O_NONBLOCK, because a plain open for reading would wait for a
    // writer and hang if the tool ended early. The waiting is done by poll instead, which gives up
    // after 30 seconds.
    pollfd wait = {held, POLLIN, 0};
    QVERIFY2(::poll(&wait, 1, 30000) == 1, "morva-kbf did not come to its save");
    ::close(held);
    const std::string name = QFile::encodeName(keyboard).toStdString();
    if (swap == "link") {
        // symlink fails when the name is already taken. The link is made under another name and
        // renamed over the keyboard file, so there is no moment at which the name is missing.
        const std::string staged = name + ".swap";
        QCOMPARE(::symlink(victim.c_str(), staged.c_str()), 0);
        QCOMPARE(::rename(staged.c_str(), name.c_str()), 0);
    } else {
        QVERIFY(morva::writeFileAtomically(name, "[main]\nKeyboardLayout=pc105.kbt\nname=Theirs\n"));
    }
    struct stat swapped;
    // lstat describes the link itself, where stat would follow it to the target. The inode noted
    // here is compared at the end: if it is the same, the tool neither replaced nor recreated what
    // now stands under the name.
    QCOMPARE(::lstat(name.c_str(), &swapped), 0);
    // Opening a pipe for writing blocks until the other side has it open for reading, so the byte
    // below cannot be sent too soon. It has to follow the swap and the lstat, because the tool
    // resumes as soon as it arrives.
    const int goOn = ::open(go.constData(), O_WRONLY);
    QVERIFY(goOn >= 0);
    QCOMPARE(::write(goOn, "\n", 1), ssize_t(1));
    ::close(goOn);
    QVERIFY(p.waitForFinished(30000));

    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains("us-compose.kbf was not saved") && err.contains(said.toUtf8()), err.constData());
    std::string victimNow;
    QVERIFY(morva::readWholeFile(victim, victimNow));
    QCOMPARE(victimNow, std::string("export PATH\n"));
    struct stat after;
    QCOMPARE(::lstat(name.c_str(), &after), 0);
    QCOMPARE(after.st_ino, swapped.st_ino);
}

void TestMorvaKbf::installsAtTheSameTimeKeepEachOther()
{
    // Three installs into one XKB folder at once, and then three uninstalls,
    // round after round: each reads, merges and writes the layout list.
    const QStringList names{"one", "two", "three"};
    for (const QString &name : names)
        QVERIFY(QFile::copy(file("de.kbf"), file(name + ".kbf")));
    for (int round = 0; round < 20; ++round) {
        for (const QString &command : {QString("install-xkb"), QString("uninstall-xkb")}) {
            // QProcess can be neither copied nor moved, so the vector holds pointers. They also
            // keep the processes alive until the waiting loop has gone through them.
            std::vector<std::unique_ptr<QProcess>> runs;
            for (const QString &name : names) {
                runs.push_back(std::make_unique<QProcess>());
                // Installing takes the file, such as one.kbf, while uninstalling takes the name it
                // was installed under, morva_one. All three processes are started before the first
                // is waited for; waiting inside this loop would run them one after the other and
                // test nothing.
                test::startMorvaKbf(*runs.back(), m_dir->path(),
                                    {command, command == "install-xkb" ? name + ".kbf" : "morva_" + name});
            }
            for (auto &p : runs) {
                QVERIFY(p->waitForFinished(30000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            }
            // If one process overwrote the list with a copy read before another's change, that
            // change is lost: a name is missing after the installs or still there after the
            // uninstalls. Such a clash depends on timing, hence the 20 rounds.
            const QByteArray listed = read("config/xkb/rules/evdev.xml");
            for (const QString &name : names)
                QVERIFY2(listed.contains(("<name>morva_" + name + "</name>").toUtf8()) == (command == "install-xkb"),
                         qPrintable(QString("round %1, %2: %3").arg(round).arg(command, QString::fromUtf8(listed))));
        }
    }
}

void TestMorvaKbf::exportComposeKeepsLinksAndReadOnlyFiles_data()
{
    QTest::addColumn<QString>("stands"); // what ~/.XCompose is
    QTest::addColumn<int>("code");
    QTest::newRow("a link to a file not made yet, in the home folder") << "dangling link" << 0;
    QTest::newRow("a link that leads outside the home folder") << "link outside" << 1;
    QTest::newRow("a read-only file") << "read-only" << 1;
}

void TestMorvaKbf::exportComposeKeepsLinksAndReadOnlyFiles()
{
    QFETCH(QString, stands);
    QFETCH(int, code);
    QTemporaryDir home, elsewhere;
    const QString xcompose = home.filePath(".XCompose");
    // Only the two link rows use this path. For the dangling link its folder is created but not
    // the file, so that the export has to make the file through the link.
    const QString target = (stands == "link outside" ? elsewhere.path() : home.path()) + "/dotfiles/XCompose";
    const QByteArray mine = "<Multi_key> <x> <x> : \"x\"\n";
    if (stands == "dangling link") {
        QVERIFY(QDir().mkpath(home.filePath("dotfiles")));
        QVERIFY(QFile::link(target, xcompose));
    } else if (stands == "link outside") {
        QVERIFY(QDir().mkpath(elsewhere.filePath("dotfiles")));
        QVERIFY(morva::writeFileAtomically(target.toStdString(), mine.toStdString()));
        QVERIFY(QFile::link(target, xcompose));
    } else {
        QVERIFY(morva::writeFileAtomically(xcompose.toStdString(), mine.toStdString()));
        QVERIFY(QFile::setPermissions(xcompose, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    QProcess p;
    // HOME points to the temporary folder, which makes it the home folder that the rows speak of
    // and keeps the real ~/.XCompose out of the test.
    test::startMorvaKbf(p, m_dir->path(), {"export-compose", "us-compose.kbf", "--into", xcompose},
                        {false, {}, 0, {"HOME=" + home.path()}, {}});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), code);
    // A link stays a link; refused, the file is as it was.
    QCOMPARE(QFileInfo(xcompose).isSymLink(), stands != "read-only");
    // For a link the file it leads to is read. The link outside is refused, so its target must
    // still hold exactly the user's own line.
    QFile written(stands == "read-only" ? xcompose : target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray now = written.readAll();
    if (code == 0)
        QVERIFY(now.contains("# >>> Morva compose sequences"));
    else
        QCOMPARE(now, mine);
}

void TestMorvaKbf::usage()
{
    QCOMPARE(run({}).code, 2);
    QCOMPARE(run({"frobnicate", "x"}).code, 2);
    Run absent = run({"dump", "absent.kbf"});
    // The command line is in order here and only the file is absent, hence 1 and not the 2 of the
    // calls above.
    QCOMPARE(absent.code, 1);
    QVERIFY2(absent.err.contains("absent.kbf was not found."), absent.err.constData());
    // import-x's options: --layout is needed, each option takes a value once.
    for (const QStringList &args : {QStringList{"import-x", "new.kbf", "pc105.kbt"},
                                    QStringList{"import-x", "new.kbf", "--name", "N"},
                                    QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--name"},
                                    QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--layout", "x.kbt"},
                                    QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--colour", "red"}})
        QCOMPARE(run(args).code, 2);

    // Without an X display the session commands say why and write nothing.
    for (const QStringList &args : {QStringList{"apply-x", "us.kbf"}, QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt"}}) {
        Run noX = run(args);
        QCOMPARE(noX.code, 1);
        QVERIFY2(noX.err.contains("there is no X display"), noX.err.constData());
    }
    // Covers the import-x calls with bad options as well as the one without a display: none of
    // them may leave a file behind.
    QVERIFY(!QFile::exists(file("new.kbf")));
}

void TestMorvaKbf::helpVersionAndUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Only the beginning of the usage text, compared with startsWith, so commands can be added
    // below it without changing the rows. An empty array in a row means that the stream must stay
    // empty.
    const QByteArray usage = "usage: morva-kbf [--keyboard-dir DIR] dump FILE.kbf\n";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("morva-kbf " MORVA_VERSION "\n") << QByteArray();
    QTest::newRow("nothing") << QStringList{} << 2 << QByteArray() << usage;
    QTest::newRow("--version with more") << QStringList{"--version", "x"} << 2 << QByteArray() << usage;
    QTest::newRow("unknown command") << QStringList{"frobnicate", "x"} << 2 << QByteArray() << usage;
    QTest::newRow("dump without file") << QStringList{"dump"} << 2 << QByteArray() << usage;
    QTest::newRow("dump of two files") << QStringList{"dump", "us.kbf", "de.kbf"} << 2 << QByteArray() << usage;
    QTest::newRow("layout of two files") << QStringList{"layout", "pc105.kbt", "x"} << 2 << QByteArray() << usage;
    QTest::newRow("resave to two files") << QStringList{"resave", "us.kbf", "a.kbf", "b.kbf"} << 2 << QByteArray() << usage;
}

// Help and version go to stdout and succeed; a command line the tool does
// not take prints the usage on stderr and exits 2, touching nothing.
void TestMorvaKbf::helpVersionAndUsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    Run r = run(arguments);
    QCOMPARE(r.code, exitCode);
    if (out.isEmpty())
        QCOMPARE(r.out, QByteArray());
    else
        QVERIFY2(r.out.startsWith(out), r.out.constData());
    if (err.isEmpty())
        QCOMPARE(r.err, QByteArray());
    else
        QVERIFY2(r.err.startsWith(err), r.err.constData());
    // a.kbf is the first target in the row that names two: the surplus argument has to be found
    // before that file is written.
    QVERIFY(!QFile::exists(file("a.kbf")));
}

void TestMorvaKbf::aUsageErrorNamesWhatItRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("refusal"); // the last line on stderr, after the usage
    QTest::newRow("no command") << QStringList{} << QByteArray("no command given");
    QTest::newRow("unknown command") << QStringList{"frobnicate", "x"} << QByteArray("unknown command frobnicate");
    // The refused word is printed back, so its escape byte must appear as the four characters \x1b
    // and not reach the terminal as a control code.
    QTest::newRow("unknown command, escaped") << QStringList{"frob\x1b[2J"} << QByteArray("unknown command frob\\x1b[2J");
    QTest::newRow("missing file") << QStringList{"dump"} << QByteArray("dump needs FILE.kbf");
    QTest::newRow("an argument too many") << QStringList{"resave", "us.kbf", "a.kbf", "b.kbf"}
                                          << QByteArray("resave takes no argument after NEW.kbf: b.kbf");
    QTest::newRow("unknown option") << QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--colour", "red"}
                                    << QByteArray("unknown option --colour");
    QTest::newRow("option without its value") << QStringList{"import-x", "new.kbf", "--layout", "pc105.kbt", "--name"}
                                              << QByteArray("Missing value after '--name'.");
    QTest::newRow("option of another command") << QStringList{"dump", "us.kbf", "--force"}
                                               << QByteArray("dump does not take --force");
    // The two values are given in the two spellings, one after a space and one after an equals
    // sign, and must still count as the same option.
    QTest::newRow("option twice") << QStringList{"import-x", "new.kbf", "--layout", "a.kbt", "--layout=b.kbt"}
                                  << QByteArray("--layout is given twice");
    QTest::newRow("needed option") << QStringList{"import-x", "new.kbf"} << QByteArray("import-x needs --layout LAYOUT.kbt");
    // An equals sign with nothing after it does supply a value, an empty one, so this is refused
    // with a different message than a value left out.
    QTest::newRow("empty value") << QStringList{"export-compose", "us.kbf", "--into="}
                                 << QByteArray("--into needs a value that is not empty");
    QTest::newRow("version with more") << QStringList{"--version", "x"} << QByteArray("--version takes no other argument: x");
}

void TestMorvaKbf::aUsageErrorNamesWhatItRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, refusal);
    const Run r = run(arguments);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith("usage: morva-kbf "), r.err.constData());
    // The trim removes the final line break. Without it the last piece of the split would be empty
    // instead of the line with the refusal.
    QCOMPARE(r.err.trimmed().split('\n').last(), "morva-kbf: " + refusal);
    QCOMPARE(r.out, QByteArray());
}

void TestMorvaKbf::aValueMayFollowItsOptionAfterAnEqualsSign()
{
    QCOMPARE(run({"export-compose", "us-compose.kbf", "--into", file("apart")}).code, 0);
    QCOMPARE(run({"export-compose", "us-compose.kbf", "--into=" + file("joined")}).code, 0);
    QVERIFY(read("apart").contains("# The compose sequences of us-compose.kbf."));
    // The files can be equal only because the output names the keyboard it came from and not the
    // file it is written to.
    QCOMPARE(read("joined"), read("apart"));
}

void TestMorvaKbf::findListsWhatTypesACharacter_data()
{
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    // The fields are the kind, the key's code, its caption, the column and the keys to press.
    // Column 1 is the plain key, 2 is with Shift and 3 with AltGr, so @ in column 3 of Q reads
    // AltGr+Q.
    QTest::newRow("@ on the German keyboard") << "de.kbf" << "@" << 0 << QByteArray("key\t10\tQ\t3\tAltGr+Q\n");
    // A key without a caption gets a dash both for the caption and for the keys to press, so the
    // number of fields stays the same.
    QTest::newRow("ß by its code") << "de.kbf" << "U+00DF" << 0 << QByteArray("key\tC\t-\t1\t-\n");
    QTest::newRow("only a compose sequence makes it") << "us-compose.kbf" << QString::fromUtf8("é") << 0
                                                       << QByteArray("compose\tN138.12\t1\tNone  [Right Alt] + [E] = None  ( eacute ,  Eacute ,  NoSymbol ,  NoSymbol )\n");
    // Through a dead key: the locale's compose table makes it (the tests run in C.UTF-8).
    QTest::newRow("through a dead key") << "de.kbf" << QString::fromUtf8("á") << 0
                                        << QByteArray("dead\tdead_acute\tD\t=\t1\t1E\tA\t1\t\xc2\xb4 then A\n");
    // A dead key line describes two keystrokes, each with code, caption and column, and then says
    // them in words. Here both are in column 2: the accent on Shift+= and the letter on Shift+E.
    QTest::newRow("a dead key of another column") << "de.kbf" << QString::fromUtf8("È") << 0
                                                  << QByteArray("dead\tdead_grave\tD\t=\t2\t12\tE\t2\t` (Shift+=) then Shift+E\n");
    QTest::newRow("French circumflex") << "fr.kbf" << QString::fromUtf8("ê") << 0
                                       << QByteArray("dead\tdead_circumflex\t1A\t[\t1\t12\tE\t1\t^ then E\n");
    // Finding nothing gives 1 with empty standard output, which a script can tell from the 2 for
    // an argument that is not one character.
    QTest::newRow("nothing types it") << "de.kbf" << QString::fromUtf8("☃") << 1 << QByteArray();
    QTest::newRow("not one character") << "de.kbf" << "ab" << 2 << QByteArray();
}

void TestMorvaKbf::findListsWhatTypesACharacter()
{
    QFETCH(QString, keyboard);
    QFETCH(QString, character);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    Run r = run({"find", keyboard, character});
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    // Ties the two together in both directions: a success prints nothing on standard error, and a
    // failure always gives a reason there.
    QCOMPARE(r.err.isEmpty(), code == 0);
}

// Creates a main function with a QCoreApplication, so the tests need no display. It may stand
// before the last functions because the class is already declared in full above; their bodies are
// found when linking.
QTEST_GUILESS_MAIN(TestMorvaKbf)
void TestMorvaKbf::anOutputThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("full"); // else: a file-size limit of 1 KB
    const QList<QStringList> commands = {{"export-xkb", "us.kbf"}, {"export-xmodmap", "us.kbf"},
                                         {"export-compose", "us-compose.kbf"}, {"dump", "us-compose.kbf"},
                                         {"layout", "pc105.kbt"}};
    // find's list is short: it is checked on a full disk only.
    QTest::addRow("find to a full disk") << QStringList{"find", "de.kbf", "e"} << true;
    for (const QStringList &command : commands) {
        QTest::addRow("%s to a full disk", qPrintable(command[0])) << command << true;
        QTest::addRow("%s over a file-size limit", qPrintable(command[0])) << command << false;
    }
}

void TestMorvaKbf::anOutputThatCannotBeWrittenFails()
{
    QFETCH(QStringList, command);
    QFETCH(bool, full);
    // The undisturbed run comes first. It proves that the command works and prints more than 1024
    // bytes, without which the limited run would have nothing to fail on, and it supplies the text
    // for the comparison at the end.
    const Run whole = run(command);
    QCOMPARE(whole.code, 0);
    if (command[0] == "find")
        QVERIFY(!whole.out.isEmpty());
    else
        QVERIFY(whole.out.size() > 1024); // more than the limit lets through
    // Writing to /dev/full always fails with a full-disk error. The other case allows 2 blocks of
    // 512 bytes, so writing stops after 1024 bytes.
    const Run r = full ? run(command, false, "/dev/full") : run(command, false, file("out.txt"), 2); // sh counts 512-byte blocks
    QCOMPARE(r.code, 1);
    // The second text belongs to the error EFBIG. A process gets to see it only if the signal
    // SIGXFSZ, which comes with it and by default ends the process, is ignored or handled.
    const QByteArray reason = full ? "No space left on device" : "File too large";
    QVERIFY2(r.err.contains("the output could not be written: " + reason), r.err.constData());
    // What fitted under the limit stays in the file: exactly the first 1024 bytes of the full
    // output, with nothing lost or reordered.
    if (!full)
        QCOMPARE(read("out.txt"), whole.out.left(1024));
}

// The tab joins R and 61 into one part, so the parts after it pair up one place too early: a is
// taken as a value with 41 as its name, and A is left without a name. The dump still succeeds,
// with a warning that shows the entry and how it was read.
void TestMorvaKbf::dumpSaysWhatATabInABindingWasReadAs()
{
    QFile f(file("tab.kbf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[main]\nKeyboardLayout=pc105.kbt\n[keys]\n1E=R\t61@a 41@A\n");
    f.close();
    const Run r = run({"dump", "tab.kbf"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains("hold a tab, which is read as part of the text beside it, not as a space between its "
                            "parts; check them: 1E=R\\x0961@a 41@A (read as R1 a@41 A@NoSymbol 0@NoSymbol 0@NoSymbol)"),
             r.err.constData());
    QVERIFY(r.out.contains("\t1E\tA\t\tR1 a@41 A@NoSymbol 0@NoSymbol 0@NoSymbol\n"));
}

// Text from a keyboard file must not act on the terminal, whether it is printed as data or inside
// an error message. The literal for the second name is split before 2J because C++ would otherwise
// read the 2 as one more digit of the hexadecimal escape.
void TestMorvaKbf::controlCharactersFromAFileArePrintedEscaped()
{
    // Names that would clear the screen (ESC [2J, and its C1 form CSI 2J)
    // and set the terminal's title (ESC ] 0;...BEL).
    const QByteArray keyboard = "[main]\nKeyboardLayout=pc105.kbt\nname=A\x1b[2JB\ndesc=\x1b]0;owned\x07 and \xc2\x9b" "2J\n"
                                "[keys]\n1E=R 61@a 41@A 61@a 41@A\n";
    QVERIFY(morva::writeFileAtomically(file("hostile.kbf").toStdString(), keyboard.toStdString()));
    Run dump = run({"dump", "hostile.kbf"});
    QCOMPARE(dump.code, 0);
    for (const char *raw : {"\x1b", "\x07", "\xc2\x9b"})
        QVERIFY2(!dump.out.contains(raw), dump.out.constData());
    QVERIFY2(dump.out.contains("main\tname\tA\\x1b[2JB\n"), dump.out.constData());
    // Escaping works byte by byte: the C1 character is two bytes in UTF-8 and comes out as
    // \xc2\x9b, while printable text around it is unchanged.
    QVERIFY2(dump.out.contains("main\tdesc\t\\x1b]0;owned\\x07 and \\xc2\\x9b2J\n"), dump.out.constData());

    // A message naming a layout from the file.
    const QByteArray missing = "[main]\nKeyboardLayout=gone\x1b[2J.kbt\n[keys]\n";
    QVERIFY(morva::writeFileAtomically(file("missing.kbf").toStdString(), missing.toStdString()));
    Run r = run({"dump", "missing.kbf"});
    QCOMPARE(r.code, 1);
    QVERIFY2(!r.err.contains('\x1b'), r.err.constData());
    QVERIFY2(r.err.contains("gone\\x1b[2J.kbt was not found."), r.err.constData());

    // The message's own line breaks are line breaks: the question a
    // conversion of old strings asks.
    QVERIFY(morva::writeFileAtomically(file("old.kbf").toStdString(),
                                       "[main]\nKeyboardLayout=pc105.kbt\n[keys]\n[strings]\nS1E=Hello\n"));
    // The conversion goes ahead and succeeds, yet there is text on standard error, so an exit code
    // of 0 does not imply that this stream is empty.
    Run converted = run({"resave", "old.kbf"});
    QCOMPARE(converted.code, 0);
    QVERIFY2(converted.err.contains("section is removed.\n\n") && !converted.err.contains("\\x0a"),
             converted.err.constData());
}

#include "tst_morva_kbf.moc"
