/*
 * Checks macro bindings on their whole way: long values split over continuation entries in a
 * keyboard file, the document that loads and saves them, the conversion of an old strings section
 * into named macros, and the list, store and chooser record behind it. The file-based cases write
 * small text files through a TestApp, run the code on them, then compare both the objects in
 * memory and the exact text left on disk. Cases that need a scripted answer must set it before
 * opening the keyboard, because the conversion runs inside the open.
 */
#include "document/keyboard_reader.h"
#include "macros/macro_binding_list.h"
#include "macros/macro_chooser_record.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QTest>

#include <set>

using namespace morva;

namespace {
// Collects the key texts in list order, so a comparison with the result checks the order of the
// bindings as well as their presence.
std::vector<std::string> macroKeys(const CMorvaDoc &d)
{
    std::vector<std::string> keys;
    for (const MacroBindingList::Entry &entry : d.macroBindings())
        keys.push_back(entry.keyText);
    return keys;
}
} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data fills the
// table of rows for its namesake. The class has no fields, so a case cannot lean on what an
// earlier one left behind.
class TestMacros : public QObject {
    Q_OBJECT
private slots:
    void longValuesJoinTheirContinuations_data();
    void longValuesJoinTheirContinuations();
    void deletingABindingStopsAtTheFirstMissingContinuation();
    void loadedBindingsAndTheirRecords();
    void savingWritesOneEntryPerBinding();
    void oldStringsAreConvertedIntoMacros();
    void conversion_data();
    void conversion();
    void convertedNamesFitTheChooserAndDiffer();
    void nothingIsConvertedBeforeTheUserAgrees_data();
    void nothingIsConvertedBeforeTheUserAgrees();
    void reopeningLeavesNoBindingOfThePreviousKeyboard();
    void listKeepsKeysNamesAndRecordsTogether();
    void storedTextsKeepLineBreaksAndBackslashes_data();
    void storedTextsKeepLineBreaksAndBackslashes();
    void theStoreListsDefinesAndRemoves();
    void theChooserRecordLayout();
};

// A trailing * says that the value goes on in the next numbered entry. In the first row Gree*, ti*
// and ng lose their marks and join to Greeting.
void TestMacros::longValuesJoinTheirContinuations_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("value");
    QTest::newRow("two continuations") << QByteArray("C1E=Gree*\n@C1E.1=ti*\n@C1E.2=ng\n") << "Greeting";
    QTest::newRow("a name ending in * loses it") << QByteArray("C1E=Star*\n") << "Star";
    // Without the * the reader does not look for @C1E.1, even though that entry exists.
    QTest::newRow("continuation without mark") << QByteArray("C1E=Plain\n@C1E.1=ignored\n") << "Plain";
}

void TestMacros::longValuesJoinTheirContinuations()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, value);
    test::TestApp t;
    t.write("m.kbf", "[Macro_Bindings]\n" + section.toStdString());
    Profile p;
    CMacrosIO io(p);
    std::string out;
    io.GetLongString(t.path("m.kbf"), kMacroBindings, "C1E", "", out);
    QCOMPARE(QString::fromStdString(out), value);
    // The continuation entries sit in the same section but are not keys of their own, so every row
    // must report C1E alone.
    std::vector<std::string> keys;
    io.GetBindingKeys(t.path("m.kbf"), keys);
    QCOMPARE(keys, std::vector<std::string>{"C1E"});
}

// Deleting C1E also removes its continuations, counting up from 1 until a number is missing. Here
// @C1E.1 goes, @C1E.2 does not exist, and so @C1E.3 stays in the file.
void TestMacros::deletingABindingStopsAtTheFirstMissingContinuation()
{
    test::TestApp t;
    t.write("m.kbf", "[Macro_Bindings]\nC1E=a*\n@C1E.1=b*\n@C1E.3=d\nN2=x\n");
    Profile p;
    CMacrosIO io(p);
    QVERIFY(io.DeleteBinding(t.path("m.kbf"), "C1E"));
    QCOMPARE(t.read("m.kbf"), std::string("[Macro_Bindings]\n@C1E.3=d\nN2=x\n"));
    QVERIFY(io.WriteBinding(t.path("m.kbf"), "N2", "y"));
    // Writing an empty macro name succeeds but adds no S3 line, while the write to N2 just before
    // replaces the value in its place.
    QVERIFY(io.WriteBinding(t.path("m.kbf"), "S3", ""));
    QCOMPARE(t.read("m.kbf"), std::string("[Macro_Bindings]\n@C1E.3=d\nN2=y\n"));
}

void TestMacros::loadedBindingsAndTheirRecords()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // Besides a normal split binding, the section holds a continuation without a base key, a key
    // with an unknown modifier letter and a key whose scan code the small layout lacks. The orphan
    // is left out of the list; the other two are kept.
    t.write("small.kbf", test::smallKeyboard("[Macro_Bindings]\nC1E=Greeting*\n@C1E.1=Long\n@N99.1=orphan\nX1=odd\nS77=nokey\n"));
    QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    QCOMPARE(macroKeys(d), (std::vector<std::string>{"C1E", "X1", "S77"}));
    QCOMPARE(d.macroBindings()[0].macroName, std::string("GreetingLong"));
    QCOMPARE(d.macroBindings()[0].record.m_displayText, std::string("Control [A]"));
    QCOMPARE(d.macroBindings()[0].record.m_summary, std::string("Control [A] = GreetingLong"));
    // The unknown X gives an empty modifier name, but the space after it remains. A key missing
    // from the layout likewise leaves the brackets empty, as in the next line.
    QCOMPARE(d.macroBindings()[1].record.m_displayText, std::string(" [Esc]"));
    QCOMPARE(d.macroBindings()[2].record.m_displayText, std::string("Shift []"));
}

void TestMacros::savingWritesOneEntryPerBinding()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard("[Macro_Bindings]\nC1E=Greeting*\n@C1E.1=Long\nN1=\n"));
    QVERIFY(t.open("small.kbf"));
    // Nothing was edited after loading, so the document is marked as modified by hand before the
    // save.
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    std::string after = t.read("small.kbf");
    // Saving writes the joined name as one entry. The old @C1E.1 must disappear with it, or the
    // file would keep a stray piece of the former value.
    QVERIFY(after.find("[Macro_Bindings]\nC1E=GreetingLong\n") != std::string::npos);
    QVERIFY(after.find("@C1E.1") == std::string::npos);
    QVERIFY(after.find("N1=") == std::string::npos); // an empty macro name is dropped
}

void TestMacros::oldStringsAreConvertedIntoMacros()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("old.kbf", test::smallKeyboard("[strings]\nS1E=Hello *\n@S1E.1=world\nN1=Bye\n"));
    // The answers have to be in place before the open, which asks the question and converts in one
    // go.
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    t.messages.answers[61243] = MessageAnswer::Yes;
    QVERIFY(t.open("old.kbf"));
    CMorvaDoc &d = t.doc();
    QCOMPARE(macroKeys(d), (std::vector<std::string>{"S1E", "N1"}));
    // A macro made from an old string is named after the keyboard file without its extension, an
    // underscore and the key: old.kbf and S1E give old_S1E.
    QCOMPARE(d.macroBindings()[0].macroName, std::string("old_S1E"));
    QCOMPARE(d.macroBindings()[1].macroName, std::string("old_N1"));
    MacroStore store(d.profile(), d.macroStorePath());
    QCOMPARE(store.text("old_S1E"), std::string("Hello world"));
    QCOMPARE(store.text("old_N1"), std::string("Bye"));
    std::string kbf = t.read("old.kbf");
    QVERIFY(kbf.find("[strings]") == std::string::npos);
    QVERIFY(kbf.find("[Macro_Bindings]\nS1E=old_S1E\nN1=old_N1\n") != std::string::npos);
    QVERIFY(kbf.find("[Macro_List]\nold_S1E=\nold_N1=\n") != std::string::npos);
    // The old section is moved out rather than lost: its original text, continuation included,
    // ends up in a file beside the keyboard.
    QCOMPARE(t.read("old.kbf.strings"), std::string("[strings]\nS1E=Hello *\n@S1E.1=world\nN1=Bye\n"));
    QCOMPARE(t.messages.ids(), (std::vector<int>{sid::OldStringsAsk, 61243}));
    // The question carries the file, the number of strings and the most that one conversion takes.
    // S1E with its continuation counts once, so three entries make 2 strings.
    QCOMPARE(t.messages.shown[0].args, (std::vector<std::string>{t.path("old.kbf"), "2", "5110"}));
    QVERIFY(t.messages.shown[1].beep);
    // The conversion has already written the keyboard file, so the freshly opened document has
    // nothing left to save.
    QVERIFY(!d.IsModified());
}

// When the file already has a macro list, strings and macros are paired in file order. The last
// column tells whether the strings section is gone afterwards; it stays when no pairing takes
// place.
void TestMacros::conversion_data()
{
    QTest::addColumn<QByteArray>("sections");
    QTest::addColumn<QStringList>("bindings");
    QTest::addColumn<bool>("stringsDeleted");
    QTest::newRow("continuations skipped")
        << QByteArray("[strings]\nS1E=a\n@S1E.1=b\nN30=c\n[Macro_List]\nM1=\nM2=\n") << QStringList{"S1E=M1", "N30=M2"} << true;
    QTest::newRow("more macros than strings")
        << QByteArray("[strings]\nS1E=a\n[Macro_List]\nM1=\nM2=\n") << QStringList{} << false;
    QTest::newRow("no macro list") << QByteArray("[strings]\nS1E=a\n") << QStringList{} << false;
    // The leading continuation is passed over without using up a macro, so N2 takes M1 and M2 is
    // left unbound. The section still has as many entries as there are macros, unlike the refused
    // row with one entry and two macros.
    QTest::newRow("strings run out") << QByteArray("[strings]\n@S1E.1=a\nN2=b\n[Macro_List]\nM1=\nM2=\n")
                                     << QStringList{"N2=M1"} << true;
}

void TestMacros::conversion()
{
    QFETCH(QByteArray, sections);
    QFETCH(QStringList, bindings);
    QFETCH(bool, stringsDeleted);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("k.kbf", test::smallKeyboard(sections.toStdString()));
    t.doc().setReadOnlyOpen(true); // the conversion below is the one that writes
    QVERIFY(t.open("k.kbf"));
    convertOldStrings(t.doc().profile(), t.path("k.kbf"));
    // A fresh Profile reads the result back from the file, independent of the one that did the
    // conversion.
    Profile p;
    QStringList got;
    for (const std::string &k : p.keyNames(t.path("k.kbf"), kMacroBindings, 2048))
        got << QString::fromStdString(k + "=" + p.getString(t.path("k.kbf"), kMacroBindings, k, "", 2048));
    QCOMPARE(got, bindings);
    QCOMPARE(t.read("k.kbf").find("[strings]") == std::string::npos, stringsDeleted);
}

void TestMacros::convertedNamesFitTheChooserAndDiffer()
{
    // A long keyboard name, and strings whose names would only differ past
    // what the macro chooser carries back.
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    const std::string file = "programmers-keyboard-for-the-office.kbf";
    t.write(file, test::smallKeyboard("[strings]\nS1E=Hello\nN1=Bye\nN0000000000000000001=One\nN0000000000000000002=Two\n"));
    t.messages.answers[sid::OldStringsAsk] = MessageAnswer::Yes;
    QVERIFY(t.open(file));
    CMorvaDoc &d = t.doc();
    // A failed QCOMPARE leaves the test function, so this check also keeps texts[i] in range in
    // the loop below.
    QCOMPARE(d.macroBindings().size(), size_t(4));
    MacroStore store(d.profile(), d.macroStorePath());
    std::set<std::string> names;
    const std::vector<std::string> texts{"Hello", "Bye", "One", "Two"};
    for (size_t i = 0; i < d.macroBindings().size(); ++i) {
        const std::string &name = d.macroBindings()[i].macroName;
        QVERIFY2(name.size() <= MacroChooserRecord::kMaxName, name.c_str());
        QCOMPARE(MacroChooserRecord("", "", name).macroName(), name); // carried whole
        QCOMPARE(store.text(name), texts[i]);
        names.insert(name);
    }
    QCOMPARE(names.size(), size_t(4));
    // The file part is cut to make room for the key: 30 characters of the name, the underscore and
    // the three of S1E make 34, as many as the chooser record carries.
    QCOMPARE(d.macroBindings()[0].macroName, std::string("programmers-keyboard-for-the-o_S1E"));
}

// The conversion writes macros.ini, which the whole folder shares: the
// editor asks first, a refusal or too many strings change nothing, and the
// command-line tool, which has no one to ask, converts as its command says.
void TestMacros::nothingIsConvertedBeforeTheUserAgrees_data()
{
    QTest::addColumn<int>("strings");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks"); // whether the message service asks someone
    QTest::addColumn<std::vector<int>>("messages");
    QTest::addColumn<bool>("converted");
    const int yes = int(MessageAnswer::Yes), no = int(MessageAnswer::No);
    QTest::newRow("agreed") << 2 << yes << true << std::vector<int>{sid::OldStringsAsk, 61243} << true;
    QTest::newRow("declined") << 2 << no << true << std::vector<int>{sid::OldStringsAsk} << false;
    // The scripted answer is No, yet the conversion goes ahead: with no one to ask, the question
    // is not put at all and its answer plays no part.
    QTest::newRow("no one to ask") << 2 << no << false << std::vector<int>{61243} << true;
    // This row and the next pin the limit from both sides: 5110 strings are converted, while 5111
    // are refused with a message and without a question.
    QTest::newRow("as many as one conversion takes") << 5110 << yes << true << std::vector<int>{sid::OldStringsAsk, 61243} << true;
    QTest::newRow("more than one conversion takes") << 5111 << yes << true << std::vector<int>{sid::OldStringsTooMany} << false;
}

void TestMacros::nothingIsConvertedBeforeTheUserAgrees()
{
    QFETCH(int, strings);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(std::vector<int>, messages);
    QFETCH(bool, converted);
    // Lets a row play a message service that has nobody to answer it, while the messages are still
    // recorded by the base class.
    struct Messages : test::ScriptedMessages {
        bool asks = true;
        bool asksTheUser() const override { return asks; }
    };
    test::TestApp t;
    Messages said;
    said.asks = asks;
    said.answers[sid::OldStringsAsk] = MessageAnswer(answer);
    // The replacement must be installed before the open, and the recorded messages are then read
    // from it instead of from the TestApp's own service.
    t.services.messages = &said;
    t.write("small.kbt", test::smallLayout());
    std::string section = "[strings]\n";
    for (int i = 0; i < strings; ++i)
        section += "S" + std::to_string(i) + "=text " + std::to_string(i) + "\n";
    const std::string old = test::smallKeyboard(section);
    t.write("old.kbf", old);
    // The store starts with a macro of its own, so any write to the shared file shows up as a
    // difference from this text.
    t.write("macros.ini", "[Macros]\nkept=1\n");
    QVERIFY(t.open("old.kbf"));
    QCOMPARE(said.ids(), messages);
    QCOMPARE(t.doc().macroBindings().size(), converted ? size_t(strings) : size_t(0));
    QCOMPARE(t.read("old.kbf") == old, !converted);
    QCOMPARE(t.read("macros.ini") == "[Macros]\nkept=1\n", !converted);
    // Declining is not a failure; only the refusal for too many strings sets the flag.
    QCOMPARE(t.doc().conversionFailed(), messages == std::vector<int>{sid::OldStringsTooMany});
}

// Both keyboards are opened in the same document. The second has no bindings, so anything left in
// the list would come from the first.
void TestMacros::reopeningLeavesNoBindingOfThePreviousKeyboard()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("a.kbf", test::smallKeyboard("[Macro_Bindings]\nC1E=M\n"));
    t.write("b.kbf", test::smallKeyboard());
    QVERIFY(t.open("a.kbf"));
    QVERIFY(t.open("b.kbf"));
    QVERIFY(t.doc().macroBindings().empty());
}

// Each entry ties a key text, a macro name and a display record together, so replace and erase
// must change all three at once. A key text is one modifier character followed by the scan code in
// hex: 51C is Mod5 and 0x1C.
void TestMacros::listKeepsKeysNamesAndRecordsTogether()
{
    MacroBindingList list;
    list.add("S1E", "Sig", "A");
    list.add("X1", "Odd", "Esc");
    list.add("51C", "Go", "Enter");
    QCOMPARE(list[0].record.m_summary, std::string("Shift [A] = Sig"));
    QCOMPARE(list[1].record.m_displayText, std::string(" [Esc]"));
    QCOMPARE(list[2].record.m_displayText, std::string("Mod5 [Enter]"));
    QCOMPARE(macroBindingScanCode("51C"), 0x1C);

    list.replace(1, "C1", "Quit", "Esc");
    QCOMPARE(list[1].record.m_summary, std::string("Control [Esc] = Quit"));
    QCOMPARE(list.find("C1"), 1);
    // Erasing the first entry moves the others down by one, so 51C goes from index 2 to 1 and
    // indexes taken earlier no longer fit.
    list.erase(0);
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0].macroName, std::string("Quit"));
    QCOMPARE(list.find("S1E"), -1);
    QCOMPARE(list.find("51C"), 1);
}

// Macro texts are stored on one line: a line break becomes a backslash and an n, and a real
// backslash is doubled. The literals here are escaped once more by C++.
void TestMacros::storedTextsKeepLineBreaksAndBackslashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("two lines") << "Best regards,\nThe team" << "Best regards,\\nThe team";
    QTest::newRow("a backslash") << "C:\\temp" << "C:\\\\temp";
    // Without the doubling, this backslash and n would be read back as a line break.
    QTest::newRow("a backslash before n") << "a\\nb" << "a\\\\nb";
    QTest::newRow("CR LF") << "a\r\nb" << "a\\nb";
}

void TestMacros::storedTextsKeepLineBreaksAndBackslashes()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(QString::fromStdString(storedMacroText(text.toStdString())), stored);
    // Storing drops the carriage return, so the text that comes back is compared with the original
    // minus its CR.
    QString back = text;
    back.remove('\r');
    QCOMPARE(QString::fromStdString(macroTextFromStored(stored.toStdString())), back);
    // A backslash the file had before any escaping stays as it is.
    QCOMPARE(macroTextFromStored("C:\\temp"), std::string("C:\\temp"));
}

void TestMacros::theStoreListsDefinesAndRemoves()
{
    test::TestApp t;
    t.write("macros.ini", "; mine\n[Macros]\nSignature=Best regards,\\nThe team\nGreeting=Hello!\n");
    Profile p;
    MacroStore store(p, t.path("macros.ini"));
    QCOMPARE(store.names(), (std::vector<std::string>{"Signature", "Greeting"}));
    QCOMPARE(store.text("Signature"), std::string("Best regards,\nThe team"));
    QVERIFY(store.define("Sig", "line one\nline two"));
    QVERIFY(store.remove("Greeting"));
    QVERIFY(!store.has("Greeting"));
    // Comparing the whole file shows that the comment line and the untouched macro survive, that
    // the new macro goes to the end of the section, and that its line break is stored escaped.
    QCOMPARE(t.read("macros.ini"), std::string("; mine\n[Macros]\nSignature=Best regards,\\nThe team\nSig=line one\\nline two\n"));
}

// Pins the size and byte offsets of the record, so moving a field or changing its length fails
// here. The texts are read as C strings, which relies on a zero byte after each.
void TestMacros::theChooserRecordLayout()
{
    MacroChooserRecord r("Macro Binding", "/k/us.kbf", std::string(40, 'm'));
    const auto &b = r.bytes();
    QCOMPARE(b.size(), size_t(728));
    QCOMPARE(int(b[0]), 0x00);
    QCOMPARE(int(b[1]), 0x20);
    QCOMPARE(int(b[2]), 0x00);
    QCOMPARE(int(b[3]), 0x60);
    QCOMPARE(std::string(reinterpret_cast<const char *>(&b[4])), std::string("Macro Binding"));
    QCOMPARE(std::string(reinterpret_cast<const char *>(&b[144])), std::string("/k/us.kbf"));
    // A 40-character name is handed over as its first 34.
    QCOMPARE(std::string(reinterpret_cast<const char *>(&b[405])), std::string(34, 'm'));
    QCOMPARE(r.result(), uint32_t(0));
    size_t nonZero = 0;
    for (uint8_t byte : b)
        nonZero += byte != 0;
    // Two header bytes, 13 for the title, 9 for the path and 34 for the name: the remaining bytes,
    // the result included, must be zero in a new record.
    QCOMPARE(nonZero, size_t(2 + 13 + 9 + 34));
    r.setChosen("Sig");
    // The shorter name replaces the 34 characters from before, and none of them may show behind
    // it. Choosing also sets the result to 1, whose low byte comes first at offset 456.
    QCOMPARE(r.macroName(), std::string("Sig"));
    QCOMPARE(int(b[456]), 1);
    QCOMPARE(r.result(), uint32_t(1));
}

// The guiless main runs the tests without a GUI application, so no display is needed. The moc
// include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestMacros)
#include "tst_macros.moc"
