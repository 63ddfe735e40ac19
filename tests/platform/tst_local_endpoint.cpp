#include "platform/local_endpoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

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
    // Whether the endpoint closed this connection (end of file on reading).
    bool closedByPeer()
    {
        for (int i = 0; i < 100; ++i) {
            char c;
            ssize_t n = ::read(m_fd, &c, 1);
            if (n == 0)
                return true;
            QTest::qWait(10);
        }
        return false;
    }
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
    void theEditorsPathIsPrivateToItsUser_data();
    void theEditorsPathIsPrivateToItsUser();
    void connectionsAreCappedAndIdleOnesClosed();
    void withNoDescriptorLeftAcceptingPausesInsteadOfSpinning();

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

    // A burst larger than one read.
    Client third(path("a"));
    third.write(QByteArray("KEYSYMEDITOR\n").repeated(500));
    QCOMPARE(third.answers(500), QByteArray("<KEYSYMEDITOR>\n").repeated(500));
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

void TestLocalEndpoint::theEditorsPathIsPrivateToItsUser_data()
{
    QTest::addColumn<QString>("runtime"); // $XDG_RUNTIME_DIR: "" unset, "private", "open" (0755)
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("a private runtime folder") << "private" << true;
    QTest::newRow("no runtime folder") << "" << false;
    QTest::newRow("a runtime folder others may enter") << "open" << false;
    QTest::newRow("a relative runtime folder") << "relative" << false;
}

void TestLocalEndpoint::theEditorsPathIsPrivateToItsUser()
{
    QFETCH(QString, runtime);
    QFETCH(bool, inRuntime);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), runtime == "open" ? QFileDevice::Permissions(0x7755) : QFileDevice::Permissions(0x7700));
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime == "relative" ? QByteArray("run/user") : folder.path().toLocal8Bit());
    const std::string path = LocalEndpoint::defaultPath("Morva");
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    if (inRuntime)
        QCOMPARE(path, folder.path().toStdString() + "/Morva");
    else // never the name another user's file could hold ($USER, or none)
        QCOMPARE(path, QDir::tempPath().toStdString() + "/Morva-" + std::to_string(::geteuid()));
}

void TestLocalEndpoint::connectionsAreCappedAndIdleOnesClosed()
{
    LocalEndpoint endpoint(echoHandler);
    endpoint.setIdleTimeout(200);
    QVERIFY(endpoint.listen(path("cap")));
    std::vector<std::unique_ptr<Client>> clients;
    for (size_t i = 0; i < LocalEndpoint::kMaxConnections + 5; ++i) {
        clients.push_back(std::make_unique<Client>(path("cap")));
        QVERIFY(clients.back()->connected());
        QTest::qWait(2); // lets the endpoint take it from the listen queue
    }
    QTRY_COMPARE(endpoint.connectionCount(), LocalEndpoint::kMaxConnections);
    QVERIFY(clients.back()->closedByPeer());
    // A talking connection is served; silent ones are closed after the idle
    // time, which frees room for new ones.
    clients[0]->write("hello\n");
    QCOMPARE(clients[0]->answers(1), QByteArray("<hello>\n"));
    QVERIFY(clients[1]->closedByPeer());
    QTRY_COMPARE(endpoint.connectionCount(), size_t(0));
    Client late(path("cap"));
    late.write("late\n");
    QCOMPARE(late.answers(1), QByteArray("<late>\n"));
}

void TestLocalEndpoint::withNoDescriptorLeftAcceptingPausesInsteadOfSpinning()
{
    LocalEndpoint endpoint(echoHandler);
    QVERIFY(endpoint.listen(path("fds")));
    Client waiting(path("fds"));
    QVERIFY(waiting.connected());
    // Use up every descriptor the process may have.
    std::vector<int> spent;
    for (int fd; (fd = ::dup(0)) >= 0;)
        spent.push_back(fd);
    QTest::qWait(50);
    const bool paused = endpoint.acceptPaused();
    for (int fd : spent)
        ::close(fd);
    QVERIFY(paused);
    // Once descriptors are free again the waiting connection is served.
    waiting.write("served\n");
    QTRY_VERIFY(!endpoint.acceptPaused());
    QCOMPARE(waiting.answers(1), QByteArray("<served>\n"));
}

QTEST_GUILESS_MAIN(TestLocalEndpoint)
#include "tst_local_endpoint.moc"
