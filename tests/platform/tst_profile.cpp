/*
 * Writes small INI files to a temporary directory and checks what Profile reads from them and
 * changes in them. String and name reads take a buffer size and shorten the result to what a
 * zero-terminated buffer of that size would hold. Edits go to the file at once unless a batch is
 * open; then they stay in memory, visible to reads through the same Profile, until endBatch()
 * passes them to a FileTransaction for commit() or discardBatch() drops them.
 */
#include "platform/profile.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace morva;

class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void valuesAreCutToTheBuffer();
    void integersReadLikeTheProfileFunction_data();
    void integersReadLikeTheProfileFunction();
    void nameListsLoseWhatDoesNotFitTheBuffer_data();
    void nameListsLoseWhatDoesNotFitTheBuffer();
    void immediateWritesCreateAndRewriteTheFile();
    void aBatchWritesEachFileOnceWithTheSameResult();
    void aDiscardedBatchWritesNothing();

private:
    std::string write(const std::string &name, const std::string &text);
    QTemporaryDir m_dir;
};

// The file is closed when f goes out of scope, so the text is on disk before the caller gets to
// use the path.
std::string TestProfile::write(const std::string &name, const std::string &text)
{
    std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

void TestProfile::valuesAreCutToTheBuffer()
{
    Profile p;
    std::string path = write("cut.ini", "[s]\nk=abcdef\n");
    // The size counts the terminating zero: 4 leaves three characters, and the default below is
    // cut in the same way.
    QCOMPARE(p.getString(path, "s", "k", "", 4), std::string("abc"));
    QCOMPARE(p.getString(path, "s", "missing", "default", 4), std::string("def"));
    QCOMPARE(p.getString(path, "s", "k", "", 1), std::string());
    QCOMPARE(p.getString(m_dir.filePath("none.ini").toStdString(), "s", "k", " ", 260), std::string(" "));
}

void TestProfile::integersReadLikeTheProfileFunction_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("leading blanks and trailing text") << "  7 keys" << 7;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("no digits") << "on" << 0;
    // An empty value counts as missing and gives the default, while text without digits gives 0.
    QTest::newRow("empty gives the default") << "" << 42;
}

void TestProfile::integersReadLikeTheProfileFunction()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    Profile p;
    std::string path = write("int.ini", "[s]\nk=" + value.toStdString() + "\n");
    QCOMPARE(p.getInt(path, "s", "k", 42), expected);
    QCOMPARE(p.getInt(path, "s", "absent", 42), 42);
}

void TestProfile::nameListsLoseWhatDoesNotFitTheBuffer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");
    // "alpha\0beta\0gamma\0\0" needs 18 bytes.
    QTest::newRow("fits") << 18 << QStringList{"alpha", "beta", "gamma"};
    // Two bytes go to the closing zeros: 15 leaves 13, alpha and beta with their zeros take 6 + 5
    // = 11, and two letters of gamma fit.
    QTest::newRow("last cut short") << 15 << QStringList{"alpha", "beta", "ga"};
    // 8 leaves 6, which alpha and its zero fill.
    QTest::newRow("only the first") << 8 << QStringList{"alpha"};
    QTest::newRow("nothing") << 2 << QStringList{};
}

void TestProfile::nameListsLoseWhatDoesNotFitTheBuffer()
{
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    std::vector<std::string> got = fitNameList({"alpha", "beta", "gamma"}, static_cast<size_t>(size));
    QStringList names;
    for (const std::string &n : got)
        names << QString::fromStdString(n);
    QCOMPARE(names, expected);
}

void TestProfile::immediateWritesCreateAndRewriteTheFile()
{
    Profile p;
    std::string path = m_dir.filePath("new.ini").toStdString();
    QVERIFY(p.writeString(path, "main", "a", "1"));
    QVERIFY(p.writeString(path, "main", "b", "2"));
    QVERIFY(p.deleteKey(path, "main", "a"));
    QCOMPARE(p.getString(path, "main", "b", "", 10), std::string("2"));
    QCOMPARE(p.keyNames(path, "main", 100), std::vector<std::string>{"b"});
    // A missing file is created, but a missing folder is not, so the write fails.
    QVERIFY(!p.writeString(m_dir.filePath("no/such/dir.ini").toStdString(), "main", "a", "1"));
}

void TestProfile::aBatchWritesEachFileOnceWithTheSameResult()
{
    const std::string original = "; kept\n[keys]\n1=N\n\n[other]\nx=1\n";
    std::string single = write("single.ini", original);
    std::string batched = write("batched.ini", original);
    auto edits = [](Profile &p, const std::string &path) {
        // Deleting the section first makes the writes rebuild it, so both files must also agree on
        // where it ends up.
        p.deleteSection(path, "keys");
        for (int i = 1; i <= 5; ++i)
            p.writeString(path, "keys", std::to_string(i), "N " + std::to_string(i));
        p.writeString(path, "other", "x", "2");
    };
    Profile one;
    edits(one, single);
    Profile many;
    many.beginBatch();
    edits(many, batched);
    // Inside the batch, reads see the batch's writes, the file is untouched.
    QCOMPARE(many.getString(batched, "keys", "3", "", 10), std::string("N 3"));
    std::string onDisk;
    // Reads the disk directly, since the Profile would show its pending edits.
    readWholeFile(batched, onDisk);
    QCOMPARE(onDisk, original);
    FileTransaction t;
    many.endBatch(t);
    QVERIFY(t.commit());
    std::string a, b;
    readWholeFile(single, a);
    readWholeFile(batched, b);
    QCOMPARE(b, a);
}

void TestProfile::aDiscardedBatchWritesNothing()
{
    std::string path = write("discard.ini", "[s]\nk=1\n");
    Profile p;
    p.beginBatch();
    p.writeString(path, "s", "k", "2");
    p.discardBatch();
    QVERIFY(!p.inBatch());
    // The same Profile must read the old value again, so discarding also clears the edits held in
    // memory.
    QCOMPARE(p.getString(path, "s", "k", "", 10), std::string("1"));
}

QTEST_APPLESS_MAIN(TestProfile)
#include "tst_profile.moc"
