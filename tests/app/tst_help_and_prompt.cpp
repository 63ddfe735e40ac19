/*
 * Checks how help requests turn into context numbers and file paths, what the bundled help file
 * holds, and what the file prompt is asked and gives back. Qt Test runs each private slot; one
 * ending in _data runs first and fills the table whose rows its namesake fetches by column name.
 * Tests of the application use a fresh test::TestApp, which supplies directories, strings and
 * prompt answers and records the requests made.
 */
#include "app/help_request.h"
#include "platform/help_file.h"
#include "support/test_services.h"

#include <QTest>

using namespace morva;

class TestHelpAndPrompt : public QObject {
    Q_OBJECT
private slots:
    void contexts_data();
    void contexts();
    void helpFileBesideTheInstallDirectory();
    void theAppAsksTheViewerWithAFreshInstallDirectory();
    void bundledHelpHasTheIndexAndEveryDialog();
    void promptFlags_data();
    void promptFlags();
};

void TestHelpAndPrompt::contexts_data()
{
    // QFETCH looks columns up by name and type, so both must agree with contexts().
    QTest::addColumn<uint>("data");
    QTest::addColumn<uint>("command");
    QTest::addColumn<uint>("context");
    QTest::newRow("help index") << 0u << 3u << 1123202u;
    // Command 1 adds 1000000 to the data: 0x20091 is 131217, which gives 1131217.
    QTest::newRow("dialog 0x91") << 0x20091u << 1u << 0x20091u + 1000000u;
    QTest::newRow("keysym dialog") << 0x1800Au << 1u << 0x1800Au + 1000000u;
    QTest::newRow("message box context") << 61222u << 1u << 1061222u;
    QTest::newRow("data 0 with the context command") << 0u << 1u << 1000000u;
    // 4294967295 + 1000000 passes 32 bits and comes round to 999999.
    QTest::newRow("wraps at 32 bits") << 0xFFFFFFFFu << 1u << 999999u;
}

void TestHelpAndPrompt::contexts()
{
    QFETCH(uint, data);
    QFETCH(uint, command);
    QFETCH(uint, context);
    QCOMPARE(helpContextFor(data, command), context);
}

void TestHelpAndPrompt::helpFileBesideTheInstallDirectory()
{
    // With or without a slash at the end of the directory, the path has exactly one before the
    // file name.
    QCOMPARE(helpFilePath("/opt/tessaly"), std::string("/opt/tessaly/solden.hlp"));
    QCOMPARE(helpFilePath("/opt/tessaly/"), std::string("/opt/tessaly/solden.hlp"));
    // The language goes before the extension, and an empty one changes nothing. In the last case
    // the only dot belongs to the directory "v1.2", so the path stays as it is.
    QCOMPARE(translatedHelpPath("/opt/tessaly/solden.hlp", "deu"), std::string("/opt/tessaly/solden.deu.hlp"));
    QCOMPARE(translatedHelpPath("/opt/tessaly/solden.hlp", ""), std::string("/opt/tessaly/solden.hlp"));
    QCOMPARE(translatedHelpPath("/opt/v1.2/solden", "deu"), std::string("/opt/v1.2/solden"));
}

void TestHelpAndPrompt::theAppAsksTheViewerWithAFreshInstallDirectory()
{
    test::TestApp t;
    // Set after the application is made: the expected path holds only if WinHelp asks for the
    // directory at the time of the call.
    t.directories.dirs[InstallDirectory] = "/elsewhere/";
    t.app.WinHelp(0x20095);
    t.app.WinHelp(0, CMorvaApp::kHelpIndex);
    QCOMPARE(t.help.requests.size(), size_t(2));
    QCOMPARE(t.help.requests[0].first, std::string("/elsewhere/solden.hlp"));
    QCOMPARE(t.help.requests[0].second, 0x20095u + 1000000u);
    QCOMPARE(t.help.requests[1].second, 1123202u);
}

void TestHelpAndPrompt::bundledHelpHasTheIndexAndEveryDialog()
{
    HelpFile help;
    QVERIFY(help.load(MORVA_RUNTIME_DIR "/solden.hlp"));
    // Dialog 144 is looked up as 1000000 + 131072 + 144 = 1131216, the number helpContextFor()
    // makes for its help request.
    for (uint32_t dialog : {144u, 147u, 148u, 149u, 2870u, 2871u, 2872u})
        QVERIFY2(help.topic(1000000 + 0x20000 + dialog), qPrintable(QString::number(dialog)));
    // The keyboard picture's commands, 32900 to 32914 (Key Labels on Caps to
    // Swap Keys), each with a topic of its own.
    for (uint32_t command = 32900; command <= 32914; ++command)
        QVERIFY2(help.topic(1000000 + 0x10000 + command), qPrintable(QString::number(command)));
    std::string index = help.renderedHtml(1123202);
    QVERIFY(index.find("topic:1131221") != std::string::npos); // the index links to the layout name dialog
    // A context without a topic renders as empty text.
    QVERIFY(help.renderedHtml(42).empty());
}

void TestHelpAndPrompt::promptFlags_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("title");
    QTest::addColumn<uint>("expected");
    // The expected flags include PromptOverwrite though the caller never passes it, for opening as
    // for saving.
    QTest::newRow("open") << uint(PromptFileMustExist | PromptHideReadOnly) << true << 61440
                          << uint(PromptFileMustExist | PromptHideReadOnly | PromptOverwrite);
    QTest::newRow("save as") << uint(PromptPathMustExist | PromptHideReadOnly) << false << 61441
                             << uint(PromptPathMustExist | PromptHideReadOnly | PromptOverwrite);
    // PromptShowHelp is dropped, and PromptHideReadOnly is added though this caller leaves it out.
    QTest::newRow("help flag never passes") << uint(PromptShowHelp | PromptFileMustExist) << true << 61440
                                            << uint(PromptFileMustExist | PromptHideReadOnly | PromptOverwrite);
}

void TestHelpAndPrompt::promptFlags()
{
    QFETCH(uint, flags);
    QFETCH(bool, open);
    QFETCH(int, title);
    QFETCH(uint, expected);
    test::TestApp t;
    // The title and the file filter reach the prompt as words looked up by these numbers, so the
    // test sets the words it compares below.
    t.strings.set(61440, "Open");
    t.strings.set(61441, "Save As");
    t.strings.set(61239, "Keyboard Files (*.kbf)");
    t.prompt.answer = "/chosen.kbf";
    // The name goes both ways: it is the prompt's initial name, and the chosen path replaces it.
    std::string name = "us.kbf";
    QVERIFY(t.app.DoPromptFileName(name, title, flags, open));
    QCOMPARE(name, std::string("/chosen.kbf"));
    const FilePromptRequest &r = t.prompt.asked.at(0);
    QCOMPARE(r.flags, expected);
    QCOMPARE(r.open, open);
    QCOMPARE(r.title, std::string(title == 61440 ? "Open" : "Save As"));
    QCOMPARE(r.initialName, std::string("us.kbf"));
    QCOMPARE(r.initialDirectory, t.dir());
    QCOMPARE(r.filterDescription, std::string("Keyboard Files (*.kbf)"));
    QCOMPARE(r.defaultExtension, std::string("KBF"));
    // With an empty answer the call returns false and leaves the name from the first call
    // untouched.
    t.prompt.answer.clear();
    QVERIFY(!t.app.DoPromptFileName(name, title, flags, open));
    QCOMPARE(name, std::string("/chosen.kbf"));
}

// Supplies main() with an application object; the moc file is included because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestHelpAndPrompt)
#include "tst_help_and_prompt.moc"
