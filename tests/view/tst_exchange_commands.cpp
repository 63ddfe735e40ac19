// The editor's exchange with other tools: File > New from Windows Layout
// and Export for Windows in mapping mode, Import and Export Physical Layout
// in design mode; their prompts, messages and what they change.
#include "frame_fixture.h"

#include "keymap/kle_file.h"
#include "platform/string_ids.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/frame/command_ids.h"

#include <QListWidget>

using namespace morva;

namespace {
// Directory of the input files, without a slash at its end: callers append "/german.klc" and the
// like.
const std::string kFixtures = MORVA_TEST_FIXTURES;

// Gives the last insert of the first message with this id, which is where the messages checked
// here carry their list. A message never shown, or shown without inserts, gives an empty string,
// so a comparison with the expected list fails instead of reading past the end.
std::string insertsOf(const test::ScriptedMessages &messages, int id)
{
    for (const MessageRequest &r : messages.shown) {
        if (r.stringId == id && !r.args.empty())
            return r.args.back();
    }
    return std::string();
}
} // namespace

// Each slot builds its own FrameFixture, so documents, prompts and messages don't carry over from
// one test to the next.
class TestExchangeCommands : public QObject {
    Q_OBJECT
private slots:
    void aWindowsLayoutBecomesTheNewKeyboard();
    void anUnreadableSourceChangesNothing();
    void exportForWindowsWritesTheChosenFile();
    void aPhysicalLayoutReplacesTheOutlinesInOneStep();
    void exportPhysicalLayoutWritesTheOutlines();
    void theCommandsBelongToTheirMode();
};

void TestExchangeCommands::aWindowsLayoutBecomesTheNewKeyboard()
{
    test::FrameFixture f;
    QStringList asked;
    // The file prompt is answered by prompt.answer, so the template list is the only dialog
    // expected here. The unchecked cast relies on it, and the comparison of asked confirms it.
    f.answerDialog = [&asked](QDialog &d) {
        asked << d.metaObject()->className();
        static_cast<CAvtempl &>(d).templateList()->setCurrentRow(0);
        d.accept();
        return int(QDialog::Accepted);
    };
    // Has to be set before trigger(), which runs the whole command, prompt included, before it
    // returns.
    f.app.prompt.answer = kFixtures + "/german.klc";
    QVERIFY(f.frame->commands().trigger(cmd::NewFromWindowsLayout));
    const FilePromptRequest &request = f.app.prompt.asked.at(0);
    QVERIFY(request.open);
    QCOMPARE(request.namePattern, std::string("*.klc"));
    QCOMPARE(request.title, std::string("New from Windows Layout"));
    QCOMPARE(asked, QStringList{"morva::CAvtempl"});
    // The template's keys, bound from the source and the us layout; its
    // name and description.
    QCOMPARE(f.doc().layoutName(), std::string("small.kbt"));
    QVERIFY(f.doc().GetPathName().empty());
    // Titled as made, with a history of its own.
    QCOMPARE(f.doc().GetTitle(), std::string("German (Morva test)"));
    QVERIFY(!f.doc().canUndo());
    // The source gives A two symbols, so the pair 61@a 41@A is repeated for the AltGr levels.
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), std::string("R 61@a 41@A 61@a 41@A"));
    QCOMPARE(f.doc().keyOfScanCode(0x1)->m_binding.bindingText(),
             std::string("R ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol"));
    QCOMPARE(f.doc().keyboardName(), std::string("German (Morva test)"));
    QCOMPARE(f.doc().keyboardDescription(), std::string("German - Morva test keyboard"));
    QCOMPARE(f.view().items().size(), size_t(4));
    // The small layout has few of the source's keys: each is named as the
    // source's cap shows it.
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KlcNotCarried});
    // The keys left out arrive as one insert with each entry on a line of its own. The searches
    // begin with "\n" so that they match the start of an entry.
    const std::string list = insertsOf(f.app.messages, sid::KlcNotCarried);
    QVERIFY2(list.find("\nQ (10): the layout has no such key") != std::string::npos, list.c_str());
    QVERIFY2(list.find("\nthe dead key \"´\": no key of the keyboard types it; its 3 results are left out")
                 != std::string::npos,
             list.c_str());
    // Modified although there is nothing to undo: the keyboard is unsaved work, while its making
    // is not an undo step.
    QVERIFY(f.doc().IsModified());
}

// The source is read before the template is asked for, so a bad file ends the command with one
// message and no dialog. The handler counts its calls to show that.
void TestExchangeCommands::anUnreadableSourceChangesNothing()
{
    test::FrameFixture f;
    int templatesAsked = 0;
    f.answerDialog = [&templatesAsked](QDialog &) {
        ++templatesAsked;
        return int(QDialog::Rejected);
    };
    // SHIFTSTATE lists one state, 0, so a row needs one column after its scan code, key name and
    // caps field. The row "10 Q 1" ends at the caps field and has 0 columns; it is the fifth line
    // of the file, which the message names.
    f.app.write("broken.klc", "KBD\tk\t\"k\"\nSHIFTSTATE\n0\nLAYOUT\n10\tQ\t1\n");
    f.app.prompt.answer = f.app.path("broken.klc");
    const std::string before = f.doc().keyOfScanCode(0x1E)->m_binding.bindingText();
    QVERIFY(f.frame->commands().trigger(cmd::NewFromWindowsLayout));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KlcUnreadable});
    QCOMPARE(f.app.messages.shown[0].args.at(1), std::string("line 5: the row has 0 columns where SHIFTSTATE lists 1"));
    QCOMPARE(templatesAsked, 0);
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), before);
    // The document opened by the fixture keeps its path; a new keyboard would have none.
    QVERIFY(!f.doc().GetPathName().empty());
}

void TestExchangeCommands::exportForWindowsWritesTheChosenFile()
{
    test::FrameFixture f;
    f.app.prompt.answer = f.app.path("My Layout.klc");
    QVERIFY(f.frame->commands().trigger(cmd::ExportForWindows));
    const FilePromptRequest &request = f.app.prompt.asked.at(0);
    QVERIFY(!request.open);
    QVERIFY(request.flags & PromptOverwrite);
    QCOMPARE(request.initialName, std::string("small"));
    const QByteArray written = QByteArray::fromStdString(f.app.read("My Layout.klc"));
    // The bytes ff fe are the byte order mark of little-endian UTF-16.
    QVERIFY(written.startsWith("\xff\xfe"));
    // Skips the two bytes of the mark and counts in 16-bit units: a file of 10 bytes gives (10 -
    // 2) / 2 = 4. The cast reads the units in the byte order of the machine.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(written.constData() + 2), (written.size() - 2) / 2);
    // The layout's name comes from the chosen file name, without its extension and its space: "My
    // Layout.klc" becomes MyLayout.
    QVERIFY(text.startsWith("KBD\tMyLayout\t"));
    // The row of scan code 1e: a and A for plain and Shift, then -1 in the two columns that have
    // no character. The leading line break ties the match to the start of a row.
    QVERIFY(text.contains("\r\n1e\tA\t\t1\ta\tA\t-1\t-1\t"));
    // Esc and Right Ctrl are Windows' own and type here what they type
    // there; Print Screen types nothing here, which Windows does not keep.
    QCOMPARE(f.app.messages.ids(), (std::vector<int>{sid::KlcExportLost, sid::KlcExportWritten}));
    QCOMPARE(insertsOf(f.app.messages, sid::KlcExportLost),
             std::string("\nPrnt Scrn (137): NoSymbol, NoSymbol, NoSymbol, NoSymbol; Windows gives the key its own"));
    QCOMPARE(f.app.messages.shown[1].args, (std::vector<std::string>{f.app.path("My Layout.klc"), "MyLayout"}));
}

void TestExchangeCommands::aPhysicalLayoutReplacesTheOutlinesInOneStep()
{
    test::FrameFixture f;
    // Import Physical Layout is enabled only in design mode, so the switch comes first.
    f.frame->commands().trigger(cmd::DesignMode);
    // A copy of the text, not a pointer to the key: the import replaces the layout, and the key
    // found before it may not be the one found after it.
    const std::string aBinding = f.doc().keyOfScanCode(0x1E)->m_binding.bindingText();
    const size_t outlinesBefore = f.doc().outlines().size();
    f.app.prompt.answer = kFixtures + "/sixty.txt";
    QVERIFY(f.frame->commands().trigger(cmd::ImportPhysicalLayout));
    QVERIFY(f.app.prompt.asked.at(0).open);
    QCOMPARE(f.doc().outlines().size(), size_t(61));
    QCOMPARE(f.doc().keys().size(), size_t(61));
    // A keeps its binding and label; Esc and Print Screen are not on a 60% board.
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), aBinding);
    // keyOfScanCode() gives null for a scan code the layout has no key for.
    QVERIFY(!f.doc().keyOfScanCode(0x1));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KleKeysGone});
    QCOMPARE(insertsOf(f.app.messages, sid::KleKeysGone), std::string("Esc, Prnt Scrn"));
    QVERIFY(f.doc().layoutModified());
    // One step: Undo brings the keyboard's own layout back.
    QVERIFY(f.doc().undo());
    QCOMPARE(f.doc().outlines().size(), outlinesBefore);
    QVERIFY(f.doc().keyOfScanCode(0x1));
}

void TestExchangeCommands::exportPhysicalLayoutWritesTheOutlines()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.app.prompt.answer = f.app.path("small.json");
    QVERIFY(f.frame->commands().trigger(cmd::ExportPhysicalLayout));
    QCOMPARE(f.app.prompt.asked.at(0).namePattern, std::string("*.json"));
    KleKeyboard kle;
    std::string error;
    // The file is checked by reading it back with readKle(), so the test depends on the keys in it
    // and not on how the JSON is laid out.
    QVERIFY(readKle(f.app.read("small.json"), kle, error));
    QCOMPARE(kle.keys.size(), f.doc().outlines().size());
    // Esc's outline, grid 1, 1 to 5, 5: a key unit from a quarter unit in.
    QCOMPARE(kle.keys[0].x, 0.25);
    QCOMPARE(kle.keys[0].w, 1.0);
    QCOMPARE(kle.keys[0].legends[KleBottomLeft], QString("Esc"));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KleExportWritten});
}

void TestExchangeCommands::theCommandsBelongToTheirMode()
{
    test::FrameFixture f;
    f.frame->onIdle();
    CommandTable &commands = f.frame->commands();
    QVERIFY(commands.action(cmd::NewFromWindowsLayout)->isEnabled());
    QVERIFY(commands.action(cmd::ExportForWindows)->isEnabled());
    QVERIFY(!commands.action(cmd::ImportPhysicalLayout)->isEnabled());
    commands.trigger(cmd::DesignMode);
    // The switch of mode alone is not relied on for the enabled states; onIdle() is run again
    // before they are read.
    f.frame->onIdle();
    QVERIFY(!commands.action(cmd::NewFromWindowsLayout)->isEnabled());
    QVERIFY(!commands.action(cmd::ExportForWindows)->isEnabled());
    QVERIFY(commands.action(cmd::ImportPhysicalLayout)->isEnabled());
    QVERIFY(commands.action(cmd::ExportPhysicalLayout)->isEnabled());
    // Each is in the menus of its mode, named for assistive technology.
    QStringList designFile;
    // The menu is fetched after the switch, so these are the entries of design mode. The texts are
    // compared with their "&" mnemonics included.
    for (QAction *a : f.frame->menuBar()->actions().at(0)->menu()->actions())
        designFile << a->text();
    QVERIFY(designFile.contains("&Import Physical Layout..."));
    QVERIFY(designFile.contains("Export &Physical Layout..."));
}

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchange_commands.moc"
