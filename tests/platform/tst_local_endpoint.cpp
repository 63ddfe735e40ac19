#include "platform/local_endpoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace morva;

namespace {

// A client as another program of the suite would be: connect, write, read.
class Client {
public:
    explicit Client(const std::string &path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void write(const QByteArray &bytes) { QCOMPARE(::write(m_fd, bytes.constData(), bytes.size()), bytes.size()); }
    // What arrived so far, letting the endpoint's event loop run.
    QByteArray answers(int lines)
    {
        for (int i = 0; i < 100 && m_read.count('\n') < lines; ++i) {
            QTest::qWait(10);
            char buf[256];
            ssize_t n;
            while ((n = ::read(m_fd, buf, sizeof buf)) > 0)
                m_read.append(buf, n);
        }
        return m_read;
    }

private:
    int m_fd;
    bool m_connected;
    QByteArray m_read;
};

QByteArray echoHandler(const QByteArray &line)
{
    if (line == "QUIET")
        return QByteArray();
    return "<" + line + ">";
}

} // namespace

class TestLocalEndpoint : public QObject {
    Q_OBJECT
private slots:
    void answersEachLineInOrder();
    void anOverlongLineIsDroppedAndTheNextAnswered();
    void theSocketIsThisUsersOnly();
    void aListeningEditorKeepsItsPath();
    void aStaleSocketIsReplacedAndOtherFilesAreNot();
    void aNameLivesInTheTemporaryDirectory();

private:
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    QTemporaryDir m_dir;
};

void TestLocalEndpoint::answersEachLineInOrder()
{
    LocalEndpoint endpoint(echoHandler);
    QVERIFY(endpoint.listen(path("a")));
    Client client(path("a"));
    QVERIFY(client.connected());
    // One line split over two writes, two in one, a line with no answer,
    // surrounding blanks trimmed.
    client.write("KEYSYM");
    QTest::qWait(20);
    client.write("EDITOR\n  STRINGMODIF \r\nQUIET\nlast\n");
    QCOMPARE(client.answers(3), QByteArray("<KEYSYMEDITOR>\n<STRINGMODIF>\n<last>\n"));

    Client second(path("a"));
    second.write("again\n");
    QCOMPARE(second.answers(1), QByteArray("<again>\n"));
}

void TestLocalEndpoint::anOverlongLineIsDroppedAndTheNextAnswered()
{
    LocalEndpoint endpoint(echoHandler);
    QVERIFY(endpoint.listen(path("long")));
    Client client(path("long"));
    QByteArray huge(LocalEndpoint::kMaxLine * 3, 'x');
    for (qsizetype at = 0; at < huge.size(); at += 1000) {
        client.write(huge.mid(at, 1000));
        QTest::qWait(2);
    }
    client.write("\nnext\n");
    QCOMPARE(client.answers(1), QByteArray("<next>\n"));
}

void TestLocalEndpoint::theSocketIsThisUsersOnly()
{
    LocalEndpoint endpoint(echoHandler);
    QVERIFY(endpoint.listen(path("mode")));
    struct stat st;
    QCOMPARE(::lstat(path("mode").c_str(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(st.st_mode & 0777, 0600u);
    // No scratch directory is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"mode"});
}

void TestLocalEndpoint::aListeningEditorKeepsItsPath()
{
    LocalEndpoint first(echoHandler);
    QVERIFY(first.listen(path("taken")));
    LocalEndpoint second(echoHandler);
    QVERIFY(!second.listen(path("taken")));
    Client client(path("taken"));
    client.write("still\n");
    QCOMPARE(client.answers(1), QByteArray("<still>\n"));

    first.close();
    QVERIFY(!QFile::exists(QString::fromStdString(path("taken"))));
    QVERIFY(second.listen(path("taken")));
}

void TestLocalEndpoint::aStaleSocketIsReplacedAndOtherFilesAreNot()
{
    // A socket left by an editor that ended abnormally: bound, nobody listens.
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path("stale").c_str(), sizeof a.sun_path - 1);
    QCOMPARE(::bind(stale, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ::close(stale);

    LocalEndpoint endpoint(echoHandler);
    QVERIFY(endpoint.listen(path("stale")));
    Client client(path("stale"));
    client.write("fresh\n");
    QCOMPARE(client.answers(1), QByteArray("<fresh>\n"));

    QFile plain(QString::fromStdString(path("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("keep me");
    plain.close();
    LocalEndpoint other(echoHandler);
    QVERIFY(!other.listen(path("plain")));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("keep me"));
}

void TestLocalEndpoint::aNameLivesInTheTemporaryDirectory()
{
    QCOMPARE(LocalEndpoint::pathForName("Morva-ann"), QDir::tempPath().toStdString() + "/Morva-ann");
    QCOMPARE(LocalEndpoint::pathForName("/run/x"), std::string("/run/x"));
}

QTEST_GUILESS_MAIN(TestLocalEndpoint)
#include "tst_local_endpoint.moc"
