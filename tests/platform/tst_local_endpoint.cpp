#include "platform/local_endpoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace morva;

namespace {

// How long a wait for the endpoint may take on a loaded machine, in ms.
constexpr int kPatience = 10000;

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
    int fd() const { return m_fd; }
    // Whether the endpoint closes this connection (end of file on reading),
    // letting its event loop run.
    bool closedByPeer()
    {
        return QTest::qWaitFor([this] {
            char c;
            return ::read(m_fd, &c, 1) == 0;
        }, kPatience);
    }
    void write(const QByteArray &bytes) { QCOMPARE(::write(m_fd, bytes.constData(), bytes.size()), bytes.size()); }
    // Whether the endpoint takes everything written so far off the socket
    // (nothing of it is left queued), letting its event loop run.
    bool allRead()
    {
        return QTest::qWaitFor([this] {
            int queued = -1;
            return ::ioctl(m_fd, SIOCOUTQ, &queued) == 0 && queued == 0;
        }, kPatience);
    }
    // What arrived once that many lines have (or the patience ran out),
    // letting the endpoint's event loop run.
    QByteArray answers(int lines)
    {
        (void)QTest::qWaitFor([this, lines] {
            char buf[256];
            for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;)
                m_read.append(buf, n);
            return m_read.count('\n') >= lines;
        }, kPatience);
        return m_read;
    }

private:
    int m_fd;
    bool m_connected;
    QByteArray m_read;
};

// The angle brackets show exactly what the endpoint passed on, so blanks or a line ending left in
// would be visible. An empty result stands for no answer at all, not for an empty line.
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
    void aPeerSendingWithoutPauseIsReadInBoundedTurns();
    void onlyAFolderNoOtherUserControlsIsListenedIn_data();
    void onlyAFolderNoOtherUserControlsIsListenedIn();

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
    QVERIFY(client.allRead());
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
        QVERIFY(client.allRead()); // the line reaches the endpoint in many reads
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
    // bind creates the socket file and closing the descriptor leaves it there, so a later connect
    // finds the file but is refused.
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
    // Qt spells permissions with one hex digit each for owner, user, group and other: 0x7755 is
    // mode 0755 and 0x7700 is 0700.
    QFile::setPermissions(folder.path(), runtime == "open" ? QFileDevice::Permissions(0x7755) : QFileDevice::Permissions(0x7700));
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime == "relative" ? QByteArray("run/user") : folder.path().toLocal8Bit());
    const std::string path = LocalEndpoint::defaultPath("Morva");
    // Restored before the comparisons, since a failing QCOMPARE returns at once. A null value
    // means the variable was unset, which differs from set but empty.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    // For user id 1000 with /tmp as temporary directory, the second case expects
    // /tmp/morva-runtime-1000/Morva.
    if (inRuntime)
        QCOMPARE(path, folder.path().toStdString() + "/Morva");
    else // a folder of its own, never a name right in the shared temporary directory
        QCOMPARE(path, QDir::tempPath().toStdString() + "/morva-runtime-" + std::to_string(::geteuid()) + "/Morva");
}

void TestLocalEndpoint::connectionsAreCappedAndIdleOnesClosed()
{
    LocalEndpoint endpoint(echoHandler);
    endpoint.setIdleTimeout(400);
    QVERIFY(endpoint.listen(path("cap")));
    // One peer holds every connection, each kept alive by a byte now and then.
    std::vector<std::unique_ptr<Client>> hog;
    for (size_t i = 0; i < LocalEndpoint::kMaxConnections; ++i) {
        hog.push_back(std::make_unique<Client>(path("cap")));
        QVERIFY(hog.back()->connected());
        hog.back()->write("x");
        // Taken from the listen queue, which holds fewer.
        QVERIFY(QTest::qWaitFor([&] { return endpoint.connectionCount() == hog.size(); }, kPatience));
    }
    QTRY_COMPARE(endpoint.connectionCount(), LocalEndpoint::kMaxConnections);
    // Another program still gets through: the connection silent longest
    // makes room for it.
    Client newcomer(path("cap"));
    newcomer.write("hello\n");
    QCOMPARE(newcomer.answers(1), QByteArray("<hello>\n"));
    QVERIFY(hog[0]->closedByPeer());
    QCOMPARE(endpoint.connectionCount(), LocalEndpoint::kMaxConnections);
    // Silent ones are closed after the idle time.
    QVERIFY(hog[1]->closedByPeer());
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
    const bool paused = QTest::qWaitFor([&endpoint] { return endpoint.acceptPaused(); }, kPatience);
    for (int fd : spent)
        ::close(fd);
    QVERIFY(paused);
    // Once descriptors are free again the waiting connection is served.
    waiting.write("served\n");
    QTRY_VERIFY(!endpoint.acceptPaused());
    QCOMPARE(waiting.answers(1), QByteArray("<served>\n"));
}

void TestLocalEndpoint::aPeerSendingWithoutPauseIsReadInBoundedTurns()
{
    size_t handled = 0;
    // Returns no answers, so the flooding client, which never reads, cannot hold up the endpoint
    // with unread replies. The counter is declared first so that it outlives the endpoint.
    LocalEndpoint endpoint([&handled](const QByteArray &) {
        ++handled;
        return QByteArray();
    });
    QVERIFY(endpoint.listen(path("flood")));
    Client flood(path("flood"));
    QTRY_COMPARE(endpoint.connectionCount(), size_t(1));
    // As much as the socket takes while the endpoint does not read.
    const QByteArray line = "STRINGMODIF\n";
    const QByteArray block = line.repeated(1000);
    size_t lines = 0;
    // Writes until the socket refuses more. A partial write counts its whole lines: 4096 bytes
    // would be 341 lines of 12, and the 4 bytes left over have no line end to complete them.
    for (ssize_t n; (n = ::write(flood.fd(), block.constData(), static_cast<size_t>(block.size()))) > 0;)
        lines += static_cast<size_t>(n) / static_cast<size_t>(line.size());
    QVERIFY2(lines * static_cast<size_t>(line.size()) > 2 * static_cast<size_t>(LocalEndpoint::kMaxReadPerTurn),
             "the socket took too little to show the bound");
    // The first turn that reads takes no more than its share ...
    for (int turn = 0; turn < 1000 && handled == 0; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(handled > 0);
    // One line of slack, as an earlier turn may have left part of a line that this turn completes.
    QVERIFY2(handled <= static_cast<size_t>(LocalEndpoint::kMaxReadPerTurn / line.size()) + 1,
             qPrintable(QString("%1 of %2 lines in one turn").arg(handled).arg(lines)));
    // ... and the rest follows in later turns, nothing lost.
    QTRY_COMPARE(handled, lines);
}

void TestLocalEndpoint::onlyAFolderNoOtherUserControlsIsListenedIn_data()
{
    QTest::addColumn<QString>("folder"); // what stands where the socket's folder should be
    QTest::addColumn<bool>("listens");
    QTest::newRow("missing: made for this user") << "missing" << true;
    QTest::newRow("this user's, private") << "private" << true;
    QTest::newRow("sticky and open to all, like the temporary directory") << "sticky" << true;
    QTest::newRow("another user's, at the editor's own path") << "another user's" << false;
    QTest::newRow("open to all, not sticky") << "open" << false;
    QTest::newRow("a link to a folder") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("another user's socket at the path") << "foreign socket" << false;
}

void TestLocalEndpoint::onlyAFolderNoOtherUserControlsIsListenedIn()
{
    QFETCH(QString, folder);
    QFETCH(bool, listens);
    const uid_t other = 65534; // nobody
    if ((folder == "another user's" || folder == "foreign socket") && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    // The temporary directory of this test; no runtime folder.
    QTemporaryDir tmp;
    const QByteArray savedTmp = qgetenv("TMPDIR"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    // QDir::tempPath() reads TMPDIR, so the computed path falls inside tmp. Both variables are put
    // back before the first check that can return early.
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    qunsetenv("XDG_RUNTIME_DIR");
    const std::string path = LocalEndpoint::defaultPath("Morva");
    for (auto [name, value] : {std::pair{"TMPDIR", savedTmp}, std::pair{"XDG_RUNTIME_DIR", savedRuntime}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    const std::string dir = path.substr(0, path.rfind('/'));
    // The folder must sit directly in tmp, and defaultPath() must not have made it, or the mkdir
    // calls below would fail.
    QCOMPARE(QString::fromStdString(dir).section('/', 0, -2), tmp.path());
    QDir(tmp.path()).mkdir("elsewhere");
    const std::string elsewhere = tmp.filePath("elsewhere").toStdString();
    if (folder == "private" || folder == "another user's" || folder == "foreign socket")
        QCOMPARE(::mkdir(dir.c_str(), 0700), 0);
    if (folder == "sticky" || folder == "open") {
        QCOMPARE(::mkdir(dir.c_str(), 0700), 0);
        // Set by chmod because mkdir's mode is reduced by the umask. With the sticky bit, other
        // users may add entries but not remove or rename those they do not own.
        QCOMPARE(::chmod(dir.c_str(), folder == "sticky" ? 01777 : 0777), 0);
    }
    if (folder == "another user's")
        QCOMPARE(::chown(dir.c_str(), other, other), 0);
    if (folder == "link")
        QCOMPARE(::symlink(elsewhere.c_str(), dir.c_str()), 0);
    if (folder == "file")
        QCOMPARE(::close(::open(dir.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    if (folder == "foreign socket") {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        ::close(fd); // nobody answers on it, but it is not ours to replace
        // The folder is this user's and private here, so the refusal has to come from the owner of
        // the socket itself.
        QCOMPARE(::lchown(path.c_str(), other, other), 0);
    }

    LocalEndpoint endpoint(echoHandler);
    QCOMPARE(endpoint.listen(path), listens);
    struct stat st;
    if (listens) {
        QCOMPARE(::lstat(dir.c_str(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        if (folder == "missing")
            QCOMPARE(st.st_mode & 07777, 0700u);
        Client client(path);
        client.write("mine\n");
        QCOMPARE(client.answers(1), QByteArray("<mine>\n"));
    } else {
        // Nothing of ours was put there or beside what the link names.
        const bool somethingAtPath = ::lstat(path.c_str(), &st) == 0;
        // Only the foreign socket may be found at the path, still with its owner. lstat follows a
        // link in the folder part, so in the link case this looks into elsewhere.
        QCOMPARE(somethingAtPath, folder == "foreign socket");
        if (somethingAtPath)
            QCOMPARE(st.st_uid, other);
        QVERIFY(QDir(QString::fromStdString(elsewhere)).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

QTEST_GUILESS_MAIN(TestLocalEndpoint)
#include "tst_local_endpoint.moc"
