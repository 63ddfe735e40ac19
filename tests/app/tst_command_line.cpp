/*
 * Tests how launch arguments are joined into one text and how that text is split again into a
 * keyboard path and a token. The verdict table feeds one test function, which compares both the
 * verdict and the path.
 */
#include "app/command_line.h"

#include <QTest>

using namespace morva;

// Lets the verdict be stored in a QVariant, which the table's columns need.
Q_DECLARE_METATYPE(morva::LaunchVerdict)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void argumentsJoinWithSingleSpaces();
    void verdicts_data();
    void verdicts();
};

void TestCommandLine::argumentsJoinWithSingleSpaces()
{
    // A space inside an argument looks the same as the one between arguments, so the split has to
    // work from the last space.
    QCOMPARE(commandLineText({"/k/my keyboards/us.kbf", "MV15"}), std::string("/k/my keyboards/us.kbf MV15"));
    QCOMPARE(commandLineText({}), std::string());
}

void TestCommandLine::verdicts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LaunchVerdict>("verdict");
    QTest::addColumn<QString>("path");
    QTest::newRow("path and token") << "/k/us.kbf MV15" << LaunchVerdict::PathAccepted << "/k/us.kbf";
    QTest::newRow("path with spaces ends at the last space")
        << "/k/my kb/us copy.kbf MV15" << LaunchVerdict::PathAccepted << "/k/my kb/us copy.kbf";
    // Four characters after the space are enough: "MV15xyz" passes, while "MV1" below is too
    // short.
    QTest::newRow("characters after the token are ignored") << "/k/us.kbf MV15xyz" << LaunchVerdict::PathAccepted << "/k/us.kbf";
    QTest::newRow("quotes stay in the path") << "\"/k/us.kbf\" MV15" << LaunchVerdict::PathAccepted << "\"/k/us.kbf\"";
    // An accepted verdict does not promise a path: here it is empty.
    QTest::newRow("empty path before the space") << " MV15" << LaunchVerdict::PathAccepted << "";
    QTest::newRow("empty") << "" << LaunchVerdict::Empty << "";
    QTest::newRow("no space") << "/k/us.kbf" << LaunchVerdict::NoSpace << "";
    QTest::newRow("trailing space: empty token") << "/k/us.kbf " << LaunchVerdict::BadToken << "";
    QTest::newRow("short token") << "/k/us.kbf MV1" << LaunchVerdict::BadToken << "";
    QTest::newRow("token compared with case") << "/k/us.kbf mv15" << LaunchVerdict::BadToken << "";
    QTest::newRow("wrong token") << "/k/us.kbf XXXX" << LaunchVerdict::BadToken << "";
}

void TestCommandLine::verdicts()
{
    QFETCH(QString, text);
    QFETCH(LaunchVerdict, verdict);
    QFETCH(QString, path);
    LaunchCheck check = checkCommandLine(text.toStdString(), "MV15");
    QCOMPARE(check.verdict, verdict);
    QCOMPARE(QString::fromStdString(check.keyboardPath), path);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
