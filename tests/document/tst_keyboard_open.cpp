/*
 * Opens keyboards through a TestApp, which gives access to the files, the document and the
 * recorded messages, and checks what the document holds afterwards. The tests with a document
 * write their layout, keyboard and ini files first, because an open follows the layout name in the
 * keyboard file and takes labels from the section that belongs to the desktop layout. Refused
 * opens are compared with the state before them, in the document as well as on disk. The tests of
 * the bundled label tables read those files directly, without a document.
 */
#include "platform/key_names.h"
#include "platform/profile.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QTest>

#include <set>

using namespace morva;

class TestKeyboardOpen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. The flag outlives a TestApp, so
    // without the reset a message list would depend on which tests ran earlier.
    void init() { KeyNamer::resetOnceFlag(); }
    void opensKeysLabelsAndBindings();
    void labelsComeFromTheSectionOfTheDesktopLayout();
    void theBundledLabelTableHasEverySectionItNames();
    void theDesktopLayoutsOfEachLanguageHaveTheirOwnLabels_data();
    void theDesktopLayoutsOfEachLanguageHaveTheirOwnLabels();
    void refusedOpens_data();
    void refusedOpens();
    void unnamedScanCodesAreToldOnce();
    void aTabInABindingIsReadAsTextAndSaid();
};

void TestKeyboardOpen::opensKeysLabelsAndBindings()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    // The upper-case extension is accepted. The appended entry is for scan code 0x30, which no key
    // of the layout has, and the count of three keys below shows that it adds none.
    t.write("small.KBF", test::smallKeyboard("[keys]\n30=N 62@b\n") + "");
    // Both sections label A differently, so "Alpha" on the key proves that [US] was the one read.
    t.write("morva.ini", "[US]\nA=Alpha\n[German]\nA=Ah\n");
    QVERIFY(t.open("small.KBF"));
    CMorvaDoc &d = t.doc();
    QVERIFY(!d.IsModified());
    QCOMPARE(d.keyboardName(), std::string("Small"));
    QCOMPARE(d.layoutName(), std::string("small.kbt"));
    QCOMPARE(t.doc().layoutPath(), t.path("small.kbt"));
    QCOMPARE(d.keys().size(), size_t(3));
    const CKeyW *a = d.keyOfScanCode(0x1E);
    QCOMPARE(a->m_keyName, std::string("A"));
    QCOMPARE(a->m_keyLabel, std::string("Alpha"));
    // A binding is written out with four columns, and those the file leaves out read as
    // 0@NoSymbol.
    QCOMPARE(a->m_binding.bindingText(), std::string("R 61@a 41@A 0@NoSymbol 0@NoSymbol"));
    QCOMPARE(d.outlineWithKeyIndex(a->m_keyIndex)->m_caption, std::string("Alpha"));
    const CKeyW *ctrl = d.keyOfScanCode(0x11D);
    QCOMPARE(ctrl->m_keyName, std::string("Right Ctrl"));
    // An outline shows the key's label if it has one, like "Alpha" above, and otherwise the key
    // name, as here.
    QCOMPARE(d.outlineWithKeyIndex(ctrl->m_keyIndex)->m_caption, std::string("Right Ctrl"));
    QCOMPARE(d.bounds(), (Rect{0, 0, 140, 80}));
    QCOMPARE(d.labelSection(), std::string("US"));
    // A key without an entry keeps the default binding; entries without a key are ignored.
    t.write("small.kbf", "[main]\nKeyboardLayout=small.kbt\n[keys]\n30=N 62@b\n");
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_binding, CXsym());
    // A missing name reads as one blank, not as an empty text, and a missing localnumlock reads as
    // 0.
    QCOMPARE(t.doc().keyboardName(), std::string(" "));
    QCOMPARE(t.doc().localNumLock(), 0);
}

void TestKeyboardOpen::labelsComeFromTheSectionOfTheDesktopLayout()
{
    test::TestApp t;
    t.keyboardLayout = FixedLayoutSource("de");
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    // The label is found in two steps: the desktop layout "de" gives the section German in
    // layouts.ini, and A in [German] of morva.ini gives "Ah".
    t.write("layouts.ini", "[Layouts]\nus=US\nde=German\n");
    t.write("morva.ini", "[US]\nA=Alpha\n[German]\nA=Ah\n");
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().labelSection(), std::string("German"));
    QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_keyLabel, std::string("Ah"));
    // The section survives into the next keyboard even when nothing matches then.
    t.keyboardLayout = FixedLayoutSource("xx");
    QVERIFY(t.open("small.kbf"));
    QCOMPARE(t.doc().labelSection(), std::string("German"));
}

void TestKeyboardOpen::refusedOpens_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("keyboard");
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("argument"); // a file of the keyboard directory
    QTest::addColumn<bool>("emptied");     // a new untitled keyboard, both paths empty
    const QByteArray good = QByteArray::fromStdString(test::smallKeyboard());
    const QByteArray layout = QByteArray::fromStdString(test::smallLayout());
    // The contents are a valid keyboard in this row and the next, so the file name alone causes
    // the refusal.
    QTest::newRow("layout extension") << "bad.kbt" << good << layout << 61222 << "bad.kbt" << false;
    QTest::newRow("no extension") << "bad" << good << layout << 61222 << "bad" << false;
    QTest::newRow("no main section") << "bad.kbf" << QByteArray("[keys]\n1=N\n") << layout << 61222 << "bad.kbf" << false;
    QTest::newRow("empty main section") << "bad.kbf" << QByteArray("[main]\n[keys]\n") << layout << 61222 << "bad.kbf" << false;
    QTest::newRow("no KeyboardLayout") << "bad.kbf" << QByteArray("[main]\nname=x\n") << layout << 61222 << "bad.kbf" << false;
    // The message names the layout file here, not the keyboard that refers to it. The old document
    // is kept, because the missing layout is noticed before anything is replaced.
    QTest::newRow("layout file missing") << "bad.kbf" << QByteArray("[main]\nKeyboardLayout=gone.kbt\n") << layout
                                         << 61730 << "gone.kbt" << false;
    // This layout exists but ends after 30 bytes. From here on the rows expect an emptied
    // document, since the failure shows only while the new contents are being read.
    QTest::newRow("layout file short") << "bad.kbf" << QByteArray("[main]\nKeyboardLayout=short.kbt\n") << layout
                                       << 61747 << "short.kbt" << true;
    // Tokens split at blanks and at @. N, four pairs of number and name, and the stray 5 make ten,
    // one more than the modifier letters and four columns can use. The message also names the
    // entry, 1E.
    QTest::newRow("binding of ten tokens")
        << "bad.kbf"
        << QByteArray("[main]\nKeyboardLayout=small.kbt\n[keys]\n1E=N 1@a 2@b 3@c 4@d 5\n[strings]\nS1E=hello\n")
        << layout << 61250 << "bad.kbf" << true;
}

// Opens a good keyboard, edits it, then tries the file of the row. The edit matters: a document
// that was quietly reloaded would show the name "Small" again instead of "edited", and would no
// longer count as modified.
void TestKeyboardOpen::refusedOpens()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, keyboard);
    QFETCH(QByteArray, layout);
    QFETCH(int, message);
    QFETCH(QString, argument);
    QFETCH(bool, emptied);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("short.kbt", test::smallLayout().substr(0, 30));
    t.write(file.toStdString(), keyboard.toStdString());
    QVERIFY(t.open("small.kbf"));
    CMorvaDoc &d = t.doc();
    // Only the name changes. The other settings are passed back as they are, turned from numbers
    // into the flags the call takes.
    d.applySettings("edited", d.keyboardDescription(), d.localNumLock() == 1, d.unlatchedNumLock() == 1,
                    d.unlatchedScrollLock() == 1, d.unlatchedCapsLock() == 1);
    std::string before = t.read(file.toStdString());

    QVERIFY(!t.doc().OnOpenDocument(t.path(file.toStdString())));
    // The whole list is compared, so a second message, such as a question about the [strings]
    // entry in the last row, would fail the test.
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    QCOMPARE(t.messages.shown[0].args.at(0), t.path(argument.toStdString()));
    if (message == 61250)
        QCOMPARE(t.messages.shown[0].args.at(1), std::string("1E"));
    if (emptied) {
        QVERIFY(t.doc().keys().empty());
        QVERIFY(t.doc().outlines().empty());
        QVERIFY(t.doc().keyboardPath().empty());
        QVERIFY(t.doc().layoutPath().empty());
        QVERIFY(t.doc().layoutName().empty());
        QVERIFY(!t.doc().IsModified());
        QCOMPARE(t.doc().GetTitle(), std::string("Untitled"));
    } else {
        // Document and paths as they were before the open.
        QCOMPARE(t.doc().keys().size(), size_t(3));
        QCOMPARE(t.doc().keyboardName(), std::string("edited"));
        QCOMPARE(t.doc().layoutName(), std::string("small.kbt"));
        QCOMPARE(t.doc().keyboardPath(), t.path("small.kbf"));
        QCOMPARE(t.doc().layoutPath(), t.path("small.kbt"));
        QVERIFY(t.doc().IsModified());
    }
    // A refused open writes nothing.
    QCOMPARE(t.read(file.toStdString()), before);
}

void TestKeyboardOpen::aTabInABindingIsReadAsTextAndSaid()
{
    // A hand edit with a tab after the letters: read as the letters'
    // token ("R<tab>61" sets Repeat and Mod1), the columns moved along;
    // said once, with the line and what it was read as.
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", "[main]\nKeyboardLayout=small.kbt\n[keys]\n1E=R\t61@a 41@A\n"
                         "11D=C ffe4@Control_R\t0@NoSymbol\n1=R ff1b@Escape\n");
    QVERIFY(t.open("small.kbf"));
    // The tab does not split, so what follows moves along by one: "a" lands in the place of a
    // number, "41" in the place of its name, and the A left over gets NoSymbol as its name.
    QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), std::string("R1 a@41 A@NoSymbol 0@NoSymbol 0@NoSymbol"));
    QCOMPARE(t.messages.ids(), std::vector<int>{sid::BindingTabRead});
    // Both lines with a tab share one message, joined by "; ", with the tab shown as \x09. In the
    // second line the tab sticks to the name, Control_R\x090, so the NoSymbol after it becomes the
    // number of the second column. The line for scan code 1 has no tab and is not listed.
    QCOMPARE(t.messages.shown[0].args,
             (std::vector<std::string>{t.path("small.kbf"),
                                       "1E=R\\x0961@a 41@A (read as R1 a@41 A@NoSymbol 0@NoSymbol 0@NoSymbol); "
                                       "11D=C ffe4@Control_R\\x090@NoSymbol (read as C ffe4@Control_R\\x090 NoSymbol@NoSymbol "
                                       "0@NoSymbol 0@NoSymbol)"}));
    // Without tabs: nothing to say.
    t.messages.shown.clear();
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    QVERIFY(t.messages.shown.empty());
}

void TestKeyboardOpen::unnamedScanCodesAreToldOnce()
{
    test::TestApp t;
    // Both keys have scan codes without a name, and the outlines have empty captions, so the names
    // and captions checked below must come from the scan codes.
    t.write("odd.kbt", test::layoutBytes({{0, 0, 1, 1, "", 0}, {1, 0, 2, 1, "", 1}}, {{0, 0x6E}, {1, 0x6F}}));
    t.write("odd.kbf", "[main]\nKeyboardLayout=odd.kbt\n[keys]\n6E=N 61@a\n");
    QVERIFY(t.open("odd.kbf"));
    QVERIFY(t.open("odd.kbf"));
    // Two nameless keys in two opens give four occasions to tell, and one message comes. Opening
    // another keyboard does not reset the flag.
    QCOMPARE(t.messages.ids(), std::vector<int>{61228});
    QCOMPARE(t.doc().keyOfScanCode(0x6E)->m_keyName, std::string("6E"));
    QCOMPARE(t.doc().outlineWithKeyIndex(0)->m_caption, std::string("6E"));
    QCOMPARE(t.doc().keyOfScanCode(0x6E)->m_binding.m_keysymName[0], std::string("a"));
}

// The bundled layout table names only morva.ini sections that exist, and
// every label there belongs to a key the key-name service knows.
void TestKeyboardOpen::theBundledLabelTableHasEverySectionItNames()
{
    Profile profile;
    const std::string table = MORVA_DATA_DIR "/layouts.ini", labels = MORVA_DATA_DIR "/morva.ini";
    std::set<std::string> keyNames;
    PcKeyNames names;
    // The range runs to 0x1FF so that it takes in the codes with the 0x100 bit, such as 0x11D for
    // Right Ctrl.
    for (int scan = 1; scan < 0x200; ++scan)
        keyNames.insert(names.keyName(scan));
    const std::vector<std::string> layouts = profile.keyNames(table, "Layouts", 4096);
    QVERIFY(!layouts.empty());
    for (const std::string &layout : layouts) {
        const std::string section = profile.getString(table, "Layouts", layout, "", 80);
        const std::vector<std::string> keys = profile.keyNames(labels, section, 8192);
        // An absent section yields no key names, so an empty list is taken as a missing section. A
        // section that exists but has no entries fails here too.
        QVERIFY2(!keys.empty(), (layout + " names the missing section " + section).c_str());
        for (const std::string &key : keys)
            QVERIFY2(keyNames.count(key), (section + ": no key is named " + key).c_str());
    }
}

void TestKeyboardOpen::theDesktopLayoutsOfEachLanguageHaveTheirOwnLabels_data()
{
    QTest::addColumn<QString>("layout"); // as setxkbmap names it
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");  // as the keyboards of that language print it
    QTest::newRow("de Ctrl") << "de" << "German" << "Ctrl" << "Strg";
    QTest::newRow("fr Caps Lock") << "fr" << "French" << "Caps Lock" << "Verr. Maj";
    QTest::newRow("fr Shift") << "fr" << "French" << "Shift" << "Maj";
    QTest::newRow("fr Scroll Lock") << "fr" << "French" << "Scroll Lock" << "Arrêt défil";
    QTest::newRow("es Caps Lock") << "es" << "Spanish" << "Caps Lock" << "Bloq Mayús";
    QTest::newRow("es Shift") << "es" << "Spanish" << "Shift" << "Mayús";
    QTest::newRow("es Page Up") << "es" << "Spanish" << "Page Up" << "Re Pág";
    QTest::newRow("jp Caps Lock") << "jp" << "Japanese" << "Caps Lock" << "英数";
    QTest::newRow("jp Hankaku/Zenkaku") << "jp" << "Japanese" << "`" << "半角/全角";
    QTest::newRow("jp has no AltGr") << "jp" << "Japanese" << "Right Alt" << "Alt";
}

// The labels are read back byte for byte (UTF-8), through the layout table
// as opening a keyboard reads them.
void TestKeyboardOpen::theDesktopLayoutsOfEachLanguageHaveTheirOwnLabels()
{
    QFETCH(QString, layout);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, label);
    Profile profile;
    const std::string table = MORVA_DATA_DIR "/layouts.ini", labels = MORVA_DATA_DIR "/morva.ini";
    // Each step is checked on its own, so a failure tells which file is wrong. For the first row
    // "de" must give "German", and then Ctrl in [German] must give "Strg".
    QCOMPARE(QString::fromStdString(profile.getString(table, "Layouts", layout.toStdString(), "", 80)), section);
    QCOMPARE(QString::fromStdString(profile.getString(labels, section.toStdString(), key.toStdString(), "", 80)), label);
}

QTEST_GUILESS_MAIN(TestKeyboardOpen)
#include "tst_keyboard_open.moc"
