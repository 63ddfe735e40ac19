/*
 * Saves several files as one step and checks that a commit either puts the new bytes in place or,
 * when a required file fails, leaves the old bytes and no stray file. Most tests queue files with
 * add, call commit, then compare file contents, directory listings and the recorded failure with
 * what they expect. Some faults are real (a directory as target, a file-size limit, a fifo), while
 * a failing rename is injected through a replaceable function. The remaining tests cover kept
 * ownership, leftovers of killed saves, bounded reading and the lock between writers.
 */
#include "platform/file_lock.h"
#include "platform/file_transaction.h"
#include "support/fsize_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace morva;

// Qt Test runs the slots on one object, so m_dir is shared between the tests that use path() and
// contents(); they stay apart by using different file names. Tests that compare a whole directory
// listing make their own directory instead.
class TestFileTransaction : public QObject {
    Q_OBJECT
private slots:
    void commitWritesEveryFile();
    void aFailingFileLeavesEveryFileAsItWas_data();
    void aFailingFileLeavesEveryFileAsItWas();
    void anOptionalFileThatFailsIsSkipped();
    void aRenameThatFailsHalfWayPutsBackTheFilesAlreadyReplaced_data();
    void aRenameThatFailsHalfWayPutsBackTheFilesAlreadyReplaced();
    void ownerGroupAndModeAreKept();
    void staleSaveFilesAreRemovedRecentOnesKept();
    void aRefusedFileFailsTheCommitBeforeAnythingIsWritten();
    void readingRefusesWhatIsNotARegularFileOfBoundedSize();
    void theLockWaitsForItsHolderAndFollowsAReplacedFile();

private:
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    // The result of the read is dropped, so a failed read has to show up in the caller's
    // comparison with a text that is not empty.
    std::string contents(const char *name) const
    {
        std::string bytes;
        readWholeFile(path(name), bytes);
        return bytes;
    }
    QTemporaryDir m_dir;
};

void TestFileTransaction::commitWritesEveryFile()
{
    FileTransaction t;
    t.add(path("a"), "first");
    t.add(path("b"), "second");
    // The same path is queued a second time: the later bytes win, so "a" must end as "replaced"
    // and not as "first".
    t.add(path("a"), "replaced");
    QVERIFY(t.commit());
    QCOMPARE(contents("a"), std::string("replaced"));
    QCOMPARE(contents("b"), std::string("second"));
}

void TestFileTransaction::aFailingFileLeavesEveryFileAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("target is a directory") << "directory";
    QTest::newRow("file-size limit half-way") << "fsize";
}

void TestFileTransaction::aFailingFileLeavesEveryFileAsItWas()
{
    QFETCH(QString, fault);
    QTemporaryDir dir;
    auto at = [&](const char *n) { return dir.filePath(n).toStdString(); };
    QVERIFY(writeFileAtomically(at("old1"), "old one"));
    QVERIFY(writeFileAtomically(at("old2"), "old two"));
    std::string big(64 * 1024, 'x');
    FileTransaction t;
    // The good file is queued before the bad one, so a commit that finished files one by one would
    // already have changed old1 when the fault appears.
    t.add(at("old1"), "new one");
    if (fault == "directory") {
        QDir(dir.path()).mkdir("folder");
        t.add(at("folder"), "cannot be");
    } else {
        t.add(at("old2"), big);
    }
    {
        // With the limit at 32 KiB the 64 KiB text cannot be written whole, while the seven bytes
        // for old1 fit. The block ends the limit object before the files are read back and listed.
        test::FileSizeLimit limit(fault == "fsize" ? 32 * 1024 : RLIM_INFINITY);
        QVERIFY(!t.commit());
    }
    // The failure names the file that could not be written, not the first one queued.
    QCOMPARE(t.failure().path, fault == "directory" ? at("folder") : at("old2"));
    std::string one, two;
    readWholeFile(at("old1"), one);
    readWholeFile(at("old2"), two);
    QCOMPARE(one, std::string("old one"));
    QCOMPARE(two, std::string("old two"));
    // No temporary is left behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    // QDir::Files leaves out the directory "folder", so one expected list serves both rows.
    QCOMPARE(left, (QStringList{"old1", "old2"}));
}

void TestFileTransaction::anOptionalFileThatFailsIsSkipped()
{
    QDir(m_dir.path()).mkdir("blocked");
    FileTransaction t;
    t.add(path("kept"), "written");
    // The third argument marks the file as optional: its failure puts the path in skipped() and
    // the commit still succeeds.
    t.add(path("blocked"), "x", true);
    QVERIFY(t.commit());
    QCOMPARE(contents("kept"), std::string("written"));
    QCOMPARE(t.skipped(), std::vector<std::string>{path("blocked")});
}

void TestFileTransaction::aRenameThatFailsHalfWayPutsBackTheFilesAlreadyReplaced_data()
{
    QTest::addColumn<int>("failingRename"); // 1-based
    QTest::newRow("the first") << 1;
    QTest::newRow("the second") << 2;
    QTest::newRow("the third") << 3;
}

void TestFileTransaction::aRenameThatFailsHalfWayPutsBackTheFilesAlreadyReplaced()
{
    QFETCH(int, failingRename);
    QTemporaryDir dir;
    auto at = [&](const char *n) { return dir.filePath(n).toStdString(); };
    QVERIFY(writeFileAtomically(at("small.kbt"), "old layout"));
    QVERIFY(writeFileAtomically(at("small.kbf"), "old keyboard"));
    FileTransaction t;
    t.add(at("small.kbt"), "new layout");
    t.add(at("small.kbf"), "new keyboard");
    t.add(at("morva.ini"), "new labels"); // did not exist
    int renames = 0;
    t.setRenameFunction([&](const char *from, const char *to) {
        // Just the call with the chosen number fails, with errno set as rename would set it. Later
        // calls reach the real rename, so putting files back can itself use renames. With
        // failingRename 2, call 1 goes through, call 2 returns -1 and call 3 would go through
        // again.
        if (++renames == failingRename) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    });
    QVERIFY(!t.commit());
    // The stage shows that the fault was met while files were being put in place, not while their
    // new bytes were being prepared.
    QCOMPARE(t.failure().stage, FileTransaction::Stage::Commit);
    std::string layout, keyboard;
    readWholeFile(at("small.kbt"), layout);
    readWholeFile(at("small.kbf"), keyboard);
    QCOMPARE(layout, std::string("old layout"));
    QCOMPARE(keyboard, std::string("old keyboard"));
    // Hidden names are listed too, so a leftover whose name starts with a dot would also be
    // noticed.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QCOMPARE(left, (QStringList{"small.kbf", "small.kbt"})); // no temporary, no backup, no new file
}

// A file newly made in place of the old one would get the saving process's owner and a mode cut by
// its umask: with umask 022, 0666 becomes 0644. The mode 0664 set here would then lose its group
// write bit.
void TestFileTransaction::ownerGroupAndModeAreKept()
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("shared.kbf").toStdString();
    QVERIFY(writeFileAtomically(file, "old"));
    QCOMPARE(::chmod(file.c_str(), 0664), 0);
    // Root can hand the file to anyone; anyone else can hand it to a group
    // of their own other than their first.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (::geteuid() == 0) {
        uid = 65534;
        gid = 65534;
    } else {
        gid_t groups[64];
        // getgroups returns -1 when there are more than 64 groups; the loop then does not run, gid
        // stays the first group and the test is skipped.
        int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i) {
            if (groups[i] != ::getegid())
                gid = groups[i];
        }
        if (gid == ::getegid())
            QSKIP("needs root or a second group");
    }
    QCOMPARE(::chown(file.c_str(), uid, gid), 0);
    QVERIFY(writeFileAtomically(file, "new"));
    struct stat st;
    QCOMPARE(::stat(file.c_str(), &st), 0);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_gid, gid);
    // The mask drops the file type bits that st_mode also holds, leaving just the permission bits
    // to compare.
    QCOMPARE(st.st_mode & 07777, mode_t(0664));
}

void TestFileTransaction::staleSaveFilesAreRemovedRecentOnesKept()
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("morva.ini").toStdString();
    QVERIFY(writeFileAtomically(file, "old"));
    // What a killed save leaves, and a file of the user's that only looks
    // alike.
    QVERIFY(writeFileAtomically(file + ".morva-save-DzPwQy", "left by a save"));
    // This name lacks the "morva-save" part, so it must outlive both clean-ups below.
    QVERIFY(writeFileAtomically(file + ".DzPwQy", "the user's"));
    auto left = [&dir] {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    // A save now may be another editor's save in progress: kept.
    QVERIFY(writeFileAtomically(file, "new"));
    // The current time is passed in, so no file needs its date changed: a leftover made just now
    // counts as five minutes old here and as eleven in the second call. The age limit must lie
    // between the two.
    removeStaleSaveFiles(file, ::time(nullptr) + 5 * 60);
    QCOMPARE(left(), (QStringList{"morva.ini", "morva.ini.DzPwQy", "morva.ini.morva-save-DzPwQy"}));
    // Older than any save takes: removed.
    removeStaleSaveFiles(file, ::time(nullptr) + 11 * 60);
    QCOMPARE(left(), (QStringList{"morva.ini", "morva.ini.DzPwQy"}));
}

void TestFileTransaction::aRefusedFileFailsTheCommitBeforeAnythingIsWritten()
{
    QTemporaryDir dir;
    auto at = [&](const char *n) { return dir.filePath(n).toStdString(); };
    FileTransaction t;
    t.add(at("a"), "written?");
    // The refusal comes after a file that could be written, so commit has to look at refusals
    // before it touches "a". The reason given here comes back unchanged in failure().
    t.refuse(at("morva.ini"), "it could not be read");
    QVERIFY(!t.commit());
    QCOMPARE(t.failure().path, at("morva.ini"));
    QCOMPARE(t.failure().reason, std::string("it could not be read"));
    QVERIFY(!QFile::exists(QString::fromStdString(at("a"))));
}

void TestFileTransaction::readingRefusesWhatIsNotARegularFileOfBoundedSize()
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("fifo").toStdString();
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes = "untouched";
    // A plain open of a fifo for reading blocks until someone opens it for writing, and this test
    // has no writer: a reader that waited would hang here.
    QCOMPARE(readFile(fifo, bytes), ReadResult::Refused); // and does not wait for a writer
    QCOMPARE(readFile(dir.path().toStdString(), bytes), ReadResult::Refused);
    QCOMPARE(readFile(dir.filePath("none").toStdString(), bytes), ReadResult::Missing);
    QVERIFY(writeFileAtomically(dir.filePath("ten").toStdString(), "0123456789"));
    // The last argument is the largest size accepted, and it is inclusive: ten bytes are refused
    // at 9 and read at 10.
    QCOMPARE(readFile(dir.filePath("ten").toStdString(), bytes, 9), ReadResult::Refused);
    // None of the four unsuccessful reads may touch the caller's string; it changes only with a
    // successful one.
    QCOMPARE(bytes, std::string("untouched"));
    QCOMPARE(readFile(dir.filePath("ten").toStdString(), bytes, 10), ReadResult::Read);
    QCOMPARE(bytes, std::string("0123456789"));
}

void TestFileTransaction::theLockWaitsForItsHolderAndFollowsAReplacedFile()
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("morva.ini").toStdString();
    {
        // The first writer makes the file, empty, and holds it like any later one.
        ExclusiveFileLock first(ini, 0);
        QVERIFY(first.locked());
        QVERIFY(QFileInfo(dir.filePath("morva.ini")).isFile());
        QCOMPARE(QFileInfo(dir.filePath("morva.ini")).size(), qint64(0));
        // The rival lock is taken in the same process and must still fail. A classic POSIX record
        // lock belongs to the process and would let it through, so the lock has to belong to the
        // open file.
        QVERIFY(!ExclusiveFileLock(ini, 0).locked());
    }
    QVERIFY(writeFileAtomically(ini, "[US]\n"));
    {
        ExclusiveFileLock held(ini);
        QVERIFY(held.locked());
        QVERIFY(!ExclusiveFileLock(ini, 100).locked()); // another editor gives up after its wait
    }
    QVERIFY(ExclusiveFileLock(ini, 0).locked());
    // The holder replaces the file and lets go: the next one locks the new file.
    auto held = std::make_unique<ExclusiveFileLock>(ini);
    // The path now leads to a new file while the lock is still held on the one it replaced.
    QVERIFY(writeFileAtomically(ini, "[US]\nA=Apple\n"));
    held.reset();
    ExclusiveFileLock next(ini, 0);
    QVERIFY(next.locked());
    // Had "next" locked the replaced file, this attempt on the path would succeed; its failure
    // shows that "next" holds the file now found there.
    QVERIFY(!ExclusiveFileLock(ini, 0).locked());
}

QTEST_APPLESS_MAIN(TestFileTransaction)
#include "tst_file_transaction.moc"
