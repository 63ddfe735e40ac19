// An open and a save never lose what a keyboard file holds: hand-written
// compose lines, sections the program reads once, old strings whose macros
// cannot be stored, the names a failed save had, sub-folder layouts, long
// lines; and files no keyboard can be are refused before they are read.
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace morva;

namespace {
size_t occurrences(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> composeTexts(const CMorvaDoc &d)
{
    std::vector<std::string> texts;
    for (const ComposeList::Entry &e : d.m_compose)
        texts.push_back(e.keyText + "=" + e.valueText);
    return texts;
}
} // namespace

class TestNothingLost : public QObject {
    Q_OBJECT
private slots:
    void init() { KeyNamer::resetOnceFlag(); }
    void openSaveOpenKeepsEverything_data();
    void openSaveOpenKeepsEverything();
    void oldStringsStayUntilTheirMacrosAreStored();
    void aFailedSaveAsKeepsTheNamesItHad();
    void aLayoutInASubFolderStaysThere();
    void saveAsCopiesLongStringLinesWhole();
    void filesNoKeyboardCanBeAreRefused_data();
    void filesNoKeyboardCanBeAreRefused();
};

void TestNothingLost::openSaveOpenKeepsEverything_data()
{
    QTest::addColumn<QByteArray>("sections"); // after the small keyboard's [keys]
    QTest::addColumn<bool>("crOnly");
    QTest::addColumn<QStringList>("kept");    // lines the saved file holds exactly once
    QTest::addColumn<int>("sequences");
    QTest::newRow("blanks around =") << QByteArray("[compose]\nS1E.30 = S e1@aacute c1@Aacute\n") << false
                                     << QStringList{"S1E.30 = S e1@aacute c1@Aacute"} << 1;
    QTest::newRow("a leading semicolon") << QByteArray("[compose]\n;S1E.31=S e9@eacute\n") << false
                                         << QStringList{";S1E.31=S e9@eacute"} << 1;
    QTest::newRow("after an empty line") << QByteArray("[compose]\nN1E.12=N 61@a\n\nS1E.12=N e9@eacute\n") << false
                                         << QStringList{"N1E.12=N 61@a", "S1E.12=N e9@eacute"} << 2;
    QTest::newRow("[Compose] and [compose] with a blank")
        << QByteArray("[Compose]\nS1E.12=N e9@eacute\n[compose] \nN1E.12=N 61@a\n") << false
        << QStringList{"S1E.12=N e9@eacute", "N1E.12=N 61@a"} << 2;
    QTest::newRow("CR line ends") << QByteArray("[compose]\nS1E.12=N e9@eacute\n") << true
                                  << QStringList{"S1E.12=N e9@eacute"} << 1;
    QTest::newRow("keys that differ in letter case")
        << QByteArray("[compose]\nS1e.30=N 61@a\nS1E.30=N 62@b\n") << false
        << QStringList{"S1e.30=N 61@a", "S1E.30=N 62@b"} << 2;
    QTest::newRow("comments and malformed lines stay")
        << QByteArray("[compose]\n; sequences for French\nS1E.12=N e9@eacute\nnot a sequence\n") << false
        << QStringList{"; sequences for French", "S1E.12=N e9@eacute", "not a sequence"} << 1;
    QTest::newRow("a second [keys] section") << QByteArray("[keys]\n30=N 62@b\n") << false
                                             << QStringList{"30=N 62@b"} << 0;
    QTest::newRow("a second [Macro_Bindings] section")
        << QByteArray("[Macro_Bindings]\nC1E=Greeting\n[x]\ny=1\n[Macro_Bindings]\nS1E=Other\n") << false
        << QStringList{"C1E=Greeting", "S1E=Other"} << 0;
}

void TestNothingLost::openSaveOpenKeepsEverything()
{
    QFETCH(QByteArray, sections);
    QFETCH(bool, crOnly);
    QFETCH(QStringList, kept);
    QFETCH(int, sequences);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    std::string file = test::smallKeyboard(sections.toStdString());
    if (crOnly)
        std::replace(file.begin(), file.end(), '\n', '\r');
    t.write("small.kbf", file);
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().m_compose.size(), size_t(sequences));
    const std::vector<std::string> read = composeTexts(t.doc());
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    const std::string first = t.read("small.kbf");
    for (const QString &line : kept)
        QVERIFY2(occurrences(first, line.toStdString() + (crOnly ? "\r" : "\n")) == 1, qPrintable(line));
    QVERIFY(first.find('"') == std::string::npos); // nothing was quoted

    QVERIFY(t.open("small.kbf"));
    QCOMPARE(composeTexts(t.doc()), read);
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(QByteArray::fromStdString(t.read("small.kbf")), QByteArray::fromStdString(first));
}

void TestNothingLost::oldStringsStayUntilTheirMacrosAreStored()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string old = test::smallKeyboard("[strings]\nS1E=Hello\nN1=Bye\n");
    t.write("old.kbf", old);
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("macros.ini")); // cannot be written as a file
    QVERIFY(t.open("old.kbf"));
    QVERIFY(t.doc().conversionFailed());
    QCOMPARE(t.messages.ids(), std::vector<int>{sid::OldStringsNotConverted});
    QCOMPARE(t.messages.shown[0].args[0], t.path("old.kbf"));
    QCOMPARE(t.messages.shown[0].args[1], t.path("macros.ini"));
    QCOMPARE(t.read("old.kbf"), old);
    QVERIFY(t.doc().m_macroBindings.empty());
    QVERIFY(!t.doc().IsModified());
    QVERIFY(QFileInfo(QString::fromStdString(t.path("macros.ini"))).isDir());
}

void TestNothingLost::aFailedSaveAsKeepsTheNamesItHad()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard("[SpecialKeys]\nPause=1\n[strings]\n@N1E.1=tail\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t.open("small.kbf"));
    t.doc().SetModifiedFlag();
    const std::string title = t.doc().GetTitle();
    t.prompt.answer = t.path("missing-folder/new.kbf");
    QVERIFY(!t.doc().OnFileSaveAs());
    QCOMPARE(t.doc().m_keyboardPath, t.path("small.kbf"));
    QCOMPARE(t.doc().m_layoutPath, t.path("small.kbt"));
    QCOMPARE(t.doc().GetPathName(), t.path("small.kbf"));
    QCOMPARE(t.doc().GetTitle(), title);
    // The next Save goes where the keyboard came from, without asking.
    size_t asked = t.prompt.asked.size();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.prompt.asked.size(), asked);
    // And Save As still carries the sections over from it.
    t.prompt.answer = t.path("copy.kbf");
    QVERIFY(t.doc().OnFileSaveAs());
    const std::string copy = t.read("copy.kbf");
    QVERIFY(copy.find("[SpecialKeys]\nPause=1\n") != std::string::npos);
    QVERIFY(copy.find("@N1E.1=tail") != std::string::npos);
}

void TestNothingLost::aLayoutInASubFolderStaysThere()
{
    test::TestApp t;
    QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("sub"));
    t.write("sub/x.kbt", test::smallLayout());
    std::string kbf = test::smallKeyboard();
    kbf.replace(kbf.find("small.kbt"), 9, "sub/x.kbt");
    t.write("k.kbf", kbf);
    QVERIFY(t.open("k.kbf"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QVERIFY(t.read("k.kbf").find("KeyboardLayout=sub/x.kbt\n") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(t.path("x.kbt"))));
    QVERIFY(t.open("k.kbf"));
    QCOMPARE(t.doc().m_keys.size(), size_t(3));
}

void TestNothingLost::saveAsCopiesLongStringLinesWhole()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string longLine = "S1E=" + std::string(300, 'x');
    t.write("small.kbf", test::smallKeyboard("[strings]\n" + longLine + "\n[Macro_Bindings]\nC1E=M\n"));
    QVERIFY(t.open("small.kbf"));
    t.prompt.answer = t.path("copy.kbf");
    QVERIFY(t.doc().OnFileSaveAs());
    const std::string copy = t.read("copy.kbf");
    QCOMPARE(occurrences(copy, longLine + "\n"), size_t(1));
    QCOMPARE(occurrences(copy, "xxxx\n"), size_t(1)); // no piece of it became a line of its own
}

void TestNothingLost::filesNoKeyboardCanBeAreRefused_data()
{
    QTest::addColumn<QByteArray>("keyboard");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("message");
    QByteArray small = QByteArray::fromStdString(test::smallKeyboard());
    QTest::newRow("larger than 16 MB")
        << small + "[padding]\n" + QByteArray(16 * 1024 * 1024, 'p') + "\n" << QByteArray::fromStdString(test::smallLayout())
        << int(sid::KeyboardFileTooLarge);
    QTest::newRow("a grid step of 0")
        << small << QByteArray::fromStdString(test::layoutBytes({{0, 0, 4, 4, "Esc", 0}}, {{0, 0x1}}, 0, 10))
        << int(sid::GridStepTooSmall);
}

void TestNothingLost::filesNoKeyboardCanBeAreRefused()
{
    QFETCH(QByteArray, keyboard);
    QFETCH(QByteArray, layout);
    QFETCH(int, message);
    test::TestApp t;
    t.write("small.kbt", layout.toStdString());
    t.write("small.kbf", keyboard.toStdString());
    QVERIFY(!t.open("small.kbf"));
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    QCOMPARE(t.read("small.kbf"), keyboard.toStdString());
    QCOMPARE(t.read("small.kbt"), layout.toStdString());
    QVERIFY(t.doc().m_outlines.empty());
}

QTEST_GUILESS_MAIN(TestNothingLost)
#include "tst_nothing_lost.moc"
