// The sending side of the local endpoint: a line reaches the program that
// listens, its answer comes back, and nobody listening never holds the
// sender.
#include "platform/local_endpoint.h"
#include "platform/local_notice.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>

#include <atomic>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace morva;

class TestLocalNotice : public QObject {
    Q_OBJECT
private slots:
    void theLineArrivesAndItsAnswerComesBack();
    void withoutAnAnswerToWaitForTheSenderLeavesAtOnce();
    void nobodyThereFailsWithinTheTime();
};

void TestLocalNotice::theLineArrivesAndItsAnswerComesBack()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("endpoint").toStdString();
    QByteArray received;
    LocalEndpoint endpoint([&received](const QByteArray &line) {
        received = line;
        return QByteArray("1");
    });
    QVERIFY(endpoint.listen(path));
    std::string answer;
    std::atomic<bool> done = false, sent = false;
    // The endpoint answers from this thread's event loop.
    std::thread sender([&] {
        sent = sendLocalLine(path, "KEYSYMEDITOR", 5000, &answer);
        done = true;
    });
    QTRY_VERIFY(done.load());
    sender.join();
    QVERIFY(sent);
    QCOMPARE(answer, std::string("1"));
    QCOMPARE(received, QByteArray("KEYSYMEDITOR"));
}

void TestLocalNotice::withoutAnAnswerToWaitForTheSenderLeavesAtOnce()
{
    // The listener is this very thread: waiting for its answer would wait
    // on itself. The line still arrives once the loop runs.
    QTemporaryDir dir;
    const std::string path = dir.filePath("endpoint").toStdString();
    QByteArray received;
    LocalEndpoint endpoint([&received](const QByteArray &line) {
        received = line;
        return QByteArray("1");
    });
    QVERIFY(endpoint.listen(path));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sendLocalLine(path, "KEYSYMEDITOR", 5000));
    QVERIFY(clock.elapsed() < 1000);
    QTRY_COMPARE(received, QByteArray("KEYSYMEDITOR"));
}

void TestLocalNotice::nobodyThereFailsWithinTheTime()
{
    QTemporaryDir dir;
    // No such socket, and a plain file in its place.
    QVERIFY(!sendLocalLine(dir.filePath("nobody").toStdString(), "KEYSYMEDITOR", 500));
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!sendLocalLine(plain.fileName().toStdString(), "KEYSYMEDITOR", 500));

    // A socket that takes the connection but never answers.
    const std::string path = dir.filePath("silent").toStdString();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(fd, 4), 0);
    QElapsedTimer clock;
    clock.start();
    std::string answer;
    QVERIFY(!sendLocalLine(path, "KEYSYMEDITOR", 300, &answer));
    QVERIFY(clock.elapsed() >= 250 && clock.elapsed() < 3000);
    ::close(fd);
}

QTEST_GUILESS_MAIN(TestLocalNotice)
#include "tst_local_notice.moc"
