// Macro bindings through their dialogs: the sortable list, the binding
// dialog's key texts and presets, our macro chooser, Add, Modify and Delete
// on a sorted list, help, and saving.
#include "frame_fixture.h"
#include "support/document_test_access.h"

#include "macros/macro_chooser_record.h"
#include "macros/macro_store.h"
#include "platform/string_ids.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/macros/macro_chooser.h"
#include "view/macros/macro_dialog.h"
#include "view/widgets/sortable_list.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace morva;

namespace {
// Opens a small keyboard with two bindings, Greeting on C1E (Control and A) and Address on S1
// (Shift and Esc), next to a macros.ini holding both macros. The tests below count on these as
// bindings 0 and 1. It also builds the dialogs with their nested dialogs replaced by callbacks, so
// no test waits on a modal window.
struct MacroFixture : test::FrameFixture {
    MacroFixture()
    {
        app.write("small.kbf", test::smallKeyboard("[Macro_Bindings]\nC1E=Greeting\nS1=Address\n"));
        app.write("macros.ini", "[Macros]\nGreeting=Hello!\nAddress=1 Example Street\n");
        QVERIFY(app.open("small.kbf"));
        // The sort directions are shared by the whole process, so an earlier test's clicks would
        // otherwise decide how the first sort here turns out.
        CListCtrlEx::sortDirections().fill(0);
        // Messages shown while opening are dropped, so tests can compare the full list of ids with
        // what they caused themselves.
        app.messages.shown.clear();
    }
    // Gives the list dialog with its binding dialog routed to bindingScript. The script is looked
    // up at each call, so a test may set or swap it after the dialog exists; with none set, the
    // binding dialog counts as cancelled. The callback holds the fixture's address, so the dialog
    // must not outlive the fixture.
    std::unique_ptr<CMacroDialog> dialog()
    {
        auto d = std::make_unique<CMacroDialog>(app.app, doc(), frame.get());
        d->runBindingDialog = [this](CRecordKey &b) { return bindingScript ? bindingScript(b) : int(QDialog::Rejected); };
        return d;
    }
    // Gives a binding dialog ready for use. An edit index of -1 means a new binding; otherwise it
    // is the index of the document's binding being modified, which the duplicate check then leaves
    // out. The preset fields are filled before initialize(), as the starting radio button and key
    // line come from them.
    std::unique_ptr<CRecordKey> bindingDialog(const std::string &preset = {}, const std::string &name = {}, int edit = -1)
    {
        auto d = std::make_unique<CRecordKey>(app.app, doc(), frame.get());
        d->m_presetText = preset;
        d->m_macroName = name;
        d->m_editIndex = edit;
        // Stands in for the macro chooser and picks Greeting at once. Tests that need another
        // choice, or a cancelled one, replace it before clicking the choose button.
        d->chooseMacro = [](MacroChooserRecord &r) { r.setChosen("Greeting"); };
        d->initialize();
        return d;
    }
    // Selects by the exact text shown in the list. The name must be there, since first() on an
    // empty result is invalid, and where two lines read the same the upper one is taken.
    static void selectKey(CRecordKey &d, const QString &name)
    {
        d.keyList()->setCurrentItem(d.keyList()->findItems(name, Qt::MatchExactly).first());
    }
    static QStringList column(QTreeWidget &list, int c)
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(c);
        return out;
    }
    // Plays the user in the binding dialog that Add and Modify open; its return value is the
    // dialog result.
    std::function<int(CRecordKey &)> bindingScript;
};
} // namespace

class TestMacroDialog : public QObject {
    Q_OBJECT
private slots:
    void headerClicksAlternatePerColumn();
    void bindingTextsFromModifierAndKey_data();
    void bindingTextsFromModifierAndKey();
    void aRefusedOkThenAKeyWithoutScanCode();
    void twoKeysOfOneNameAreToldApartByTheirScanCodes();
    void twoLinesOfOneKeyAreTwoBindings();
    void aKeySelectedThroughAccessibilityIsBound();
    void aMacroNameEndingInAStarIsRefused();
    void addingWaitsForAMacro();
    void modifyPresetsFromTheSummary_data();
    void modifyPresetsFromTheSummary();
    void theChooserMakesAndChoosesMacros();
    void theChooserWritesNoMacroThroughALinkOutside();
    void addModifyDeleteOnASortedList();
    void helpForBothDialogs();
    void editedBindingsSaveAndReadBack();
};

void TestMacroDialog::headerClicksAlternatePerColumn()
{
    CListCtrlEx::sortDirections().fill(0);
    CListCtrlEx list;
    list.setColumnCount(2);
    for (const char *t : {"abc", "ABD", "Abb"})
        new QTreeWidgetItem(&list, {QString(t), QString()});
    // The first click on a cleared column sorts descending, the second ascending. Case is ignored:
    // ABD comes before abc because d follows c, whereas a comparison by character code would put
    // abc first.
    list.sortByColumnText(0);
    QCOMPARE(MacroFixture::column(list, 0), (QStringList{"ABD", "abc", "Abb"}));
    list.sortByColumnText(0);
    QCOMPARE(MacroFixture::column(list, 0), (QStringList{"Abb", "abc", "ABD"}));
    // Directions last for the process; an empty list still toggles its column.
    CListCtrlEx empty;
    empty.setColumnCount(2);
    empty.sortByColumnText(1);
    QCOMPARE(CListCtrlEx::sortDirections()[1], 1);
    // Column 0 was toggled twice on the other list and stood at 0 again, so this third toggle
    // makes it 1.
    empty.sortByColumnText(0);
    QCOMPARE(CListCtrlEx::sortDirections()[0], 1);
    empty.sortByColumnText(40); // beyond the table: nothing
}

void TestMacroDialog::bindingTextsFromModifierAndKey_data()
{
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("display");
    // A key text is one character for the modifier followed by the scan code in upper-case hex
    // without a prefix. So 511D reads as 5 for Mod5 and then 11D for Right Ctrl, and N1 is no
    // modifier with scan code 1.
    QTest::newRow("Shift and A") << 1 << "A" << "S1E" << "Shift [A]";
    QTest::newRow("Mod5 and Right Ctrl") << 7 << "Right Ctrl" << "511D" << "Mod5 [Right Ctrl]";
    QTest::newRow("None and Esc") << 0 << "Esc" << "N1" << "None [Esc]";
}

void TestMacroDialog::bindingTextsFromModifierAndKey()
{
    QFETCH(int, radio);
    QFETCH(QString, key);
    QFETCH(QString, keyText);
    QFETCH(QString, display);
    MacroFixture f;
    auto d = f.bindingDialog();
    // The macro has to be chosen first: until then the modifier buttons and the key list are
    // disabled.
    d->chooseButton()->click();
    d->modifierRadio(radio)->click();
    MacroFixture::selectKey(*d, key);
    QVERIFY(d->okButton()->isEnabled());
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(d->m_bindingKeyText), keyText);
    // m_presetText goes both ways: it carries the preset in and, after OK, the display text out.
    QCOMPARE(QString::fromStdString(d->m_presetText), display);
    QCOMPARE(d->m_macroName, std::string("Greeting"));
}

void TestMacroDialog::aRefusedOkThenAKeyWithoutScanCode()
{
    MacroFixture f;
    // The scan code is changed before the dialog is built, so that the dialog works from the
    // altered layout.
    DocumentTestAccess::key(f.doc(), 0).m_scanCode = 0; // Esc, as a hand-made layout may give it
    auto d = f.bindingDialog();
    d->chooseButton()->click();
    d->modifierRadio(2)->click();
    MacroFixture::selectKey(*d, "A"); // C1E is bound already
    // Control and A would give C1E, which the fixture has bound to Greeting. The refusal names the
    // key in its message and leaves the dialog usable, so the same dialog goes on to a second OK
    // below.
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KeyAlreadyHasMacro});
    QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{"Control [A]"});
    MacroFixture::selectKey(*d, "Esc");
    d->accept();
    // A key without a scan code adds nothing after the modifier, so the key text is the bare C,
    // while the display text still names the key.
    QCOMPARE(d->m_bindingKeyText, std::string("C"));
    QCOMPARE(d->m_presetText, std::string("Control [Esc]"));
}

void TestMacroDialog::twoKeysOfOneNameAreToldApartByTheirScanCodes()
{
    MacroFixture f;
    DocumentTestAccess::key(f.doc(), 2).m_keyName = "A"; // Right Ctrl named A as well, as 0x2B and 0x56 are both "\\"
    auto d = f.bindingDialog();
    // The scan code is added to both lines that share the name, not just to the second one.
    QCOMPARE(d->keyList()->item(1)->text(), QString("A (scan code 0x1e)"));
    QCOMPARE(d->keyList()->item(2)->text(), QString("A (scan code 0x11d)"));
    d->chooseButton()->click();
    d->modifierRadio(3)->click();
    d->keyList()->setCurrentRow(2);
    d->accept();
    // The leading 1 stands for Mod1, and 11D is the scan code of the chosen line. The display text
    // carries the same code to stay unambiguous.
    QCOMPARE(d->m_bindingKeyText, std::string("111D"));
    QCOMPARE(d->m_presetText, std::string("Mod1 [A (11D)]"));
    // Modifying that binding presets its own line, not the first of the name.
    f.doc().appendMacroBinding(d->m_bindingKeyText, "Greeting", d->m_keyName);
    // The fixture's bindings are 0 and 1, so the appended one is 2. The summary says only [a],
    // which fits both lines; the right row can be found only through the binding being edited.
    auto m = f.bindingDialog("mod1 [a] = greeting", "Greeting", 2);
    QCOMPARE(m->keyList()->currentRow(), 2);
    m->accept();
    QCOMPARE(m->m_bindingKeyText, std::string("111D"));
}

void TestMacroDialog::aKeySelectedThroughAccessibilityIsBound()
{
    // A screen reader selects a line through its Toggle action, which leaves
    // the current line where it was (here the first, Esc).
    MacroFixture f;
    auto d = f.bindingDialog();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    d->chooseButton()->click();
    d->modifierRadio(1)->click();
    // The current line is set to Esc but left unselected. Shift and Esc is S1, already taken by
    // Address, so an OK that went by the current line would be refused instead of binding the
    // selected key.
    d->keyList()->setCurrentRow(0);
    d->keyList()->clearSelection();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(d->keyList());
    QAccessibleInterface *prntScrn = list ? list->child(3) : nullptr;
    QVERIFY(prntScrn && prntScrn->actionInterface());
    QCOMPARE(prntScrn->text(QAccessible::Name), QString("Print Screen")); // the interface's word
    prntScrn->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(d->keyList()->item(3)->isSelected());
    QCOMPARE(d->keyList()->currentRow(), 0);
    QVERIFY(d->okButton()->isEnabled());
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->m_bindingKeyText, std::string("S137"));
    // The line shows the interface's wording, but the binding keeps the key's name from the
    // layout.
    QCOMPARE(d->m_keyName, std::string("Prnt Scrn"));
}

void TestMacroDialog::twoLinesOfOneKeyAreTwoBindings()
{
    // As a merge of two versions of the file leaves them.
    MacroFixture f;
    // Replaces the fixture's file and opens it again, so both lines on C1E have to survive loading
    // as separate bindings.
    f.app.write("small.kbf", test::smallKeyboard("[Macro_Bindings]\nC1E=Greeting\nC1E=Address\n"));
    QVERIFY(f.app.open("small.kbf"));
    auto d = f.dialog();
    QCOMPARE(MacroFixture::column(*d->list(), 0), (QStringList{"Greeting", "Address"}));
    // Modify either, OK without a change: the binding dialog says the key is taken.
    d->list()->setCurrentItem(d->list()->topLevelItem(1));
    // OK without any change still fails here. The duplicate check skips only the edited binding,
    // number 1, and then meets the same C1E in binding 0.
    f.bindingScript = [](CRecordKey &b) {
        b.accept();
        return b.result();
    };
    d->modifyButton()->click();
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KeyAlreadyHasMacro});
    QCOMPARE(f.doc().macroBindings()[1].macroName, std::string("Address"));
}

void TestMacroDialog::aMacroNameEndingInAStarIsRefused()
{
    // A "*" at the end of a name marks a continuation in the keyboard file.
    MacroFixture f;
    MacroStore store(f.doc().profile(), f.doc().macroStorePath());
    MacroChooserRecord record("Macro Binding", f.doc().keyboardPath(), "");
    CMacroChooser chooser(f.app.app, store, record);
    // Only the last character matters: a star inside the name is allowed.
    QVERIFY(!chooser.nameIsUsable("Star*", ""));
    QVERIFY(chooser.nameIsUsable("St*ar", ""));
    auto d = f.bindingDialog();
    d->chooseButton()->click();
    // The name is typed over the chosen one, past the chooser's own check, so OK has to test it
    // again. No modifier with Esc gives N1, which is free, so the name is the only ground for
    // refusal.
    d->macroField()->setText("Typed*");
    MacroFixture::selectKey(*d, "Esc");
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::BadMacroName});
}

void TestMacroDialog::addingWaitsForAMacro()
{
    MacroFixture f;
    auto d = f.bindingDialog();
    QVERIFY(d->modifierRadio(0)->isChecked());
    QVERIFY(!d->modifierRadio(1)->isEnabled());
    QVERIFY(!d->keyList()->isEnabled());
    QVERIFY(!d->okButton()->isEnabled());
    // The key list is filled from the start, even though it stays disabled until a macro is
    // chosen.
    QCOMPARE(d->keyList()->count(), int(f.doc().keys().size()));
    // A chooser that leaves the record without a choice counts as cancelled.
    d->chooseMacro = [](MacroChooserRecord &) {}; // cancelled: nothing changes
    d->chooseButton()->click();
    QVERIFY(!d->keyList()->isEnabled());
    d->chooseMacro = [](MacroChooserRecord &r) { r.setChosen("Address"); };
    d->chooseButton()->click();
    QCOMPARE(d->macroField()->text(), QString("Address"));
    QVERIFY(d->keyList()->isEnabled() && d->modifierRadio(1)->isEnabled());
    // Choosing a macro opens the controls but selects no key, and OK needs both.
    QVERIFY(!d->okButton()->isEnabled());
    d->keyList()->setCurrentRow(0);
    QVERIFY(d->okButton()->isEnabled());
}

void TestMacroDialog::modifyPresetsFromTheSummary_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("key");
    QTest::newRow("as written") << "Control [A] = Greeting" << 2 << "A";
    // Modifier and key are matched without regard to case, so a lower-cased summary still finds
    // Right Ctrl.
    QTest::newRow("lower-cased") << "shift [right ctrl] = mymacro" << 1 << "Right Ctrl";
    // An unknown key falls back to the first line, Esc, while the modifier is still taken from the
    // summary.
    QTest::newRow("a key no line begins with") << "Mod2 [Zz] = m" << 4 << "Esc";
}

void TestMacroDialog::modifyPresetsFromTheSummary()
{
    QFETCH(QString, summary);
    QFETCH(int, radio);
    QFETCH(QString, key);
    MacroFixture f;
    auto d = f.bindingDialog(summary.toStdString(), "Greeting", 0);
    QVERIFY(d->modifierRadio(radio)->isChecked());
    QCOMPARE(d->keyList()->currentItem()->text(), key);
    QVERIFY(d->okButton()->isEnabled());
    // Its own key text passes the duplicate check.
    d->accept();
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

void TestMacroDialog::theChooserMakesAndChoosesMacros()
{
    MacroFixture f;
    MacroStore store(f.doc().profile(), f.doc().macroStorePath());
    MacroChooserRecord record("Macro Binding", f.doc().keyboardPath(), "Address");
    CMacroChooser chooser(f.app.app, store, record);
    QCOMPARE(chooser.macroList()->count(), 2);
    QCOMPARE(chooser.macroList()->currentItem()->text(), QString("Address")); // the name handed in
    // Greeting matches through its text, Hello!, with case ignored; its name does not contain the
    // word.
    chooser.filterField()->setText("hello");
    QCOMPARE(chooser.macroList()->count(), 1); // by text as well as by name
    chooser.filterField()->clear();

    QStringList names{"Greeting", "Sig"}; // the first is taken: asked again
    // Each run of the editor takes the next name. Greeting exists, so it brings the message and a
    // second run, which supplies Sig. Once the names are used up the editor is cancelled, so a
    // loop that asked again too often would still end.
    chooser.runEditor = [&names](CMacroEditDlg &editor) {
        if (names.isEmpty())
            return int(QDialog::Rejected);
        editor.nameField()->setText(names.takeFirst());
        editor.textField()->setPlainText("Best regards,\nThe team");
        return int(QDialog::Accepted);
    };
    chooser.newButton()->click();
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::BadMacroName});
    QCOMPARE(store.text("Sig"), std::string("Best regards,\nThe team"));
    // The line break is written as a backslash and an n, which keeps the macro on one line of the
    // ini file; the store and the preview give back the real break.
    QVERIFY(f.app.read("macros.ini").find("Sig=Best regards,\\nThe team\n") != std::string::npos);
    QCOMPARE(chooser.macroList()->currentItem()->text(), QString("Sig"));
    QCOMPARE(chooser.preview()->toPlainText(), QString("Best regards,\nThe team"));
    // Too long a name is refused, and so is one with an equals sign, which separates name and text
    // in the ini file.
    QVERIFY(!chooser.nameIsUsable(std::string(35, 'n'), ""));
    QVERIFY(!chooser.nameIsUsable("a=b", ""));
    chooser.accept();
    QCOMPARE(record.result(), uint32_t(1));
    QCOMPARE(record.macroName(), std::string("Sig"));

    // A second record shows the cancelled outcome: result 0, where accepting gave 1. The delete
    // reaches the store at once, before the chooser is closed, and does not depend on how it is
    // closed.
    MacroChooserRecord cancelled("Macro Binding", "", "");
    CMacroChooser other(f.app.app, store, cancelled);
    f.app.messages.answers[sid::DeleteMacro] = MessageAnswer::Yes;
    // Row 0 is Greeting, as the list is not in alphabetical order.
    other.macroList()->setCurrentRow(0);
    other.deleteButton()->click();
    QVERIFY(!store.has("Greeting"));
    other.reject();
    QCOMPARE(cancelled.result(), uint32_t(0));
}

void TestMacroDialog::theChooserWritesNoMacroThroughALinkOutside()
{
    MacroFixture f;
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.ini");
    // Moves macros.ini to another directory and leaves a link with its name in the old place. This
    // has to happen before the store is made, so that the store meets the link.
    QVERIFY(QFile::rename(QString::fromStdString(f.app.path("macros.ini")), victim));
    QVERIFY(QFile::link(victim, QString::fromStdString(f.app.path("macros.ini"))));
    MacroStore store(f.doc().profile(), f.doc().macroStorePath());
    MacroChooserRecord record("Macro Binding", f.doc().keyboardPath(), "");
    CMacroChooser chooser(f.app.app, store, record);
    QCOMPARE(chooser.macroList()->count(), 0); // not read either
    chooser.runEditor = [](CMacroEditDlg &editor) {
        editor.nameField()->setText("Sig");
        editor.textField()->setPlainText("Best regards");
        return int(QDialog::Accepted);
    };
    chooser.newButton()->click();
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::FileNotWritten});
    const std::string reason = f.app.app.text(sid::SharedFileOutside);
    // An empty reason would match an empty message argument, so the text is checked first for the
    // comparison below to mean something.
    QVERIFY(!reason.empty());
    QCOMPARE(f.app.messages.shown[0].args, (std::vector<std::string>{f.app.path("macros.ini"), reason}));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The link's target must still hold the fixture's original bytes, without the Sig macro.
    QCOMPARE(file.readAll(), QByteArray("[Macros]\nGreeting=Hello!\nAddress=1 Example Street\n"));
}

void TestMacroDialog::addModifyDeleteOnASortedList()
{
    MacroFixture f;
    f.app.messages.answers[sid::DeleteMacroBinding] = MessageAnswer::Yes;
    auto d = f.dialog();
    QCOMPARE(MacroFixture::column(*d->list(), 0), (QStringList{"Greeting", "Address"}));
    QCOMPARE(MacroFixture::column(*d->list(), 1), (QStringList{"Control", "Shift"}));
    QCOMPARE(MacroFixture::column(*d->list(), 2), (QStringList{"[A]", "[Esc]"}));
    // No row is selected at first, so there is nothing to modify.
    QVERIFY(!d->modifyButton()->isEnabled());
    d->list()->sortByColumnText(0); // descending: Greeting, Address
    d->list()->sortByColumnText(0); // ascending: Address, Greeting

    // Add: the new row goes to the end and is the one selected, whatever the sort.
    f.bindingScript = [](CRecordKey &b) {
        b.chooseMacro = [](MacroChooserRecord &r) { r.setChosen("Greeting"); };
        b.chooseButton()->click();
        b.modifierRadio(1)->click();
        MacroFixture::selectKey(b, "Right Ctrl");
        b.accept();
        return b.result();
    };
    // The list was sorted ascending, yet the new row is not sorted in: it stands in row 2,
    // matching its place as the last binding in the document.
    d->addButton()->click();
    QCOMPARE(f.doc().macroBindings().size(), size_t(3));
    QCOMPARE(f.doc().macroBindings()[2].keyText, std::string("S11D"));
    QCOMPARE(d->list()->topLevelItem(2)->text(0), QString("Greeting"));
    QCOMPARE(d->list()->currentItem(), d->list()->topLevelItem(2));
    QCOMPARE(d->list()->selectedItems().size(), 1);

    // Modify the first row, Address, which is binding 1 in the document.
    d->list()->setCurrentItem(d->list()->topLevelItem(0));
    // After sorting, row numbers and binding numbers differ, so each row has to lead back to its
    // own binding: row 0 is binding 1.
    QCOMPARE(d->bindingOfRow(d->list()->topLevelItem(0)), 1);
    f.bindingScript = [](CRecordKey &b) {
        // Only the modifier changes. Radio 4 is Mod2, written as 2, and Esc keeps scan code 1,
        // hence the key text 21; the macro name stays as it was.
        b.modifierRadio(4)->click();
        b.accept();
        return b.result();
    };
    d->modifyButton()->click();
    QCOMPARE(f.doc().macroBindings()[1].keyText, std::string("21"));
    QCOMPARE(f.doc().macroBindings()[1].macroName, std::string("Address"));
    QCOMPARE(d->list()->topLevelItem(0)->text(1), QString("Mod2"));

    // Delete the row of binding 0 (Greeting on C1E), wherever the sort put it.
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < d->list()->topLevelItemCount(); ++i) {
        if (d->bindingOfRow(d->list()->topLevelItem(i)) == 0)
            row = d->list()->topLevelItem(i);
    }
    d->list()->setCurrentItem(row);
    d->deleteButton()->click();
    QCOMPARE(f.doc().macroBindings().size(), size_t(2));
    // The later bindings move down by one when binding 0 goes: Address from 1 to 0 and the added
    // Greeting from 2 to 1.
    QCOMPARE(f.doc().macroBindings()[0].keyText, std::string("21"));
    QCOMPARE(f.doc().macroBindings()[1].keyText, std::string("S11D"));
    QCOMPARE(d->list()->topLevelItemCount(), 2);
    QVERIFY(f.doc().IsModified());
}

void TestMacroDialog::helpForBothDialogs()
{
    MacroFixture f;
    auto d = f.dialog();
    // An empty list means that no control was reported as lacking a name; the same is asked of the
    // other three dialogs below.
    QCOMPARE(test::unnamedControls(*d), QStringList());
    d->helpButton()->click();
    auto b = f.bindingDialog();
    b->chooseButton()->click();
    QCOMPARE(test::unnamedControls(*b), QStringList());
    b->helpButton()->click();
    MacroStore store(f.doc().profile(), f.doc().macroStorePath());
    MacroChooserRecord record("Macro Binding", "", "");
    CMacroChooser chooser(f.app.app, store, record);
    QCOMPARE(test::unnamedControls(chooser), QStringList());
    CMacroEditDlg editor(f.app.app);
    QCOMPARE(test::unnamedControls(editor), QStringList());
    // The chooser and the editor are checked for names only, so the two requests come from the
    // list dialog and then the binding dialog.
    QCOMPARE(f.app.help.requests.size(), size_t(2));
    QCOMPARE(f.app.help.requests[0].second, uint32_t(0x200CE + 1000000));
    QCOMPARE(f.app.help.requests[1].second, uint32_t(0x200CD + 1000000));
}

void TestMacroDialog::editedBindingsSaveAndReadBack()
{
    MacroFixture f;
    f.app.messages.answers[sid::DeleteMacroBinding] = MessageAnswer::Yes;
    auto d = f.dialog();
    f.bindingScript = [](CRecordKey &b) {
        // Sig is not in macros.ini; the binding is accepted all the same, since it stores just the
        // macro's name.
        b.chooseMacro = [](MacroChooserRecord &r) { r.setChosen("Sig"); };
        b.chooseButton()->click();
        b.modifierRadio(1)->click();
        MacroFixture::selectKey(b, "A");
        b.accept();
        return b.result();
    };
    d->addButton()->click();
    // Nothing has been sorted, so row 1 is still binding 1.
    d->list()->setCurrentItem(d->list()->topLevelItem(1)); // Address on S1
    d->deleteButton()->click();
    QVERIFY(f.doc().OnFileSave());
    const std::string saved = f.app.read("small.kbf");
    // The section must hold exactly the remaining binding and the added one, in document order,
    // with no trace of S1.
    QVERIFY(saved.find("[Macro_Bindings]\nC1E=Greeting\nS1E=Sig\n") != std::string::npos);
    QVERIFY(f.doc().OnOpenDocument(f.app.path("small.kbf")));
    QCOMPARE(f.doc().macroBindings().size(), size_t(2));
    // The file keeps only the key text S1E and the macro name, so the display text has to be built
    // again from the layout on reading.
    QCOMPARE(f.doc().macroBindings()[1].record.m_displayText, std::string("Shift [A]"));
}

QTEST_MAIN(TestMacroDialog)
#include "tst_macro_dialog.moc"
