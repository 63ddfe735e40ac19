#include "platform/file_transaction.h"
#include "support/fsize_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace morva;

class TestFileTransaction : public QObject {
    Q_OBJECT
private slots:
    void commitWritesEveryFile();
    void aFailingFileLeavesEveryFileAsItWas_data();
    void aFailingFileLeavesEveryFileAsItWas();
    void anOptionalFileThatFailsIsSkipped();

private:
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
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
    t.add(at("old1"), "new one");
    if (fault == "directory") {
        QDir(dir.path()).mkdir("folder");
        t.add(at("folder"), "cannot be");
    } else {
        t.add(at("old2"), big);
    }
    {
        test::FileSizeLimit limit(fault == "fsize" ? 32 * 1024 : RLIM_INFINITY);
        QVERIFY(!t.commit());
    }
    QCOMPARE(t.failure().path, fault == "directory" ? at("folder") : at("old2"));
    std::string one, two;
    readWholeFile(at("old1"), one);
    readWholeFile(at("old2"), two);
    QCOMPARE(one, std::string("old one"));
    QCOMPARE(two, std::string("old two"));
    // No temporary is left behind.
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{"old1", "old2"}));
}

void TestFileTransaction::anOptionalFileThatFailsIsSkipped()
{
    QDir(m_dir.path()).mkdir("blocked");
    FileTransaction t;
    t.add(path("kept"), "written");
    t.add(path("blocked"), "x", true);
    QVERIFY(t.commit());
    QCOMPARE(contents("kept"), std::string("written"));
    QCOMPARE(t.skipped(), std::vector<std::string>{path("blocked")});
}

QTEST_APPLESS_MAIN(TestFileTransaction)
#include "tst_file_transaction.moc"
