// Compose sequences through their dialogs: capturing keys, the modifier
// page, the trigger check, Add, Modify and Delete, help, and saving.
#include "frame_fixture.h"

#include "platform/string_ids.h"
#include "view/compose/compose_dialog.h"
#include "view/editors/binding_editor.h"
#include "view/editors/column_field.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/keysym_list.h"
#include "view/editors/keysym_page.h"
#include "view/editors/modifier_page.h"
#include "view/editors/key_capture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace morva;

namespace {
// The [main] section lists the character sets, and each further section gives a set's keysyms as
// name=hex value. Eacute stands before eacute on purpose of the search test: "eac" typed without
// regard to case stops at the first of the two.
const char *const kKeysyms = "[main]\nLatin-1=x\nMisc=x\n"
                             "[Latin-1]\nA=41\nEacute=c9\na=61\neacute=e9\n[Misc]\nNoSymbol=0\n";

// The keyboard file, the keysym table and the wizard are under the test's control here. The
// dialogs hold on to the fixture's application and document, so a test declares the fixture first
// and the dialog after it, which destroys them in the reverse order.
struct ComposeFixture : test::FrameFixture {
    // A sequence reads as trigger=binding. In "S1E.30=S e9@eacute c9@Eacute" the trigger is Shift
    // with scan codes 0x1E and 0x30 (A and B), and the binding is Shift with keysyms written as
    // hex value@name. N stands where there is no modifier.
    explicit ComposeFixture(const std::string &sequences = "S1E.30=S e9@eacute c9@Eacute\nN1E.12=N 61@a\n")
    {
        app.write("small.kbf", test::smallKeyboard("[compose]\n" + sequences));
        QVERIFY(app.open("small.kbf"));
        // The small table replaces what the application had loaded, so list positions and search
        // results depend on kKeysyms alone. Adding a keysym there can change which row a search
        // finds.
        app.app.m_keysyms.loadBytes(kKeysyms);
        // Whatever was reported while opening is dropped, because the tests compare the complete
        // list of message ids with the ones they expect.
        app.messages.shown.clear();
    }
    std::unique_ptr<CCompDlg> dialog()
    {
        auto d = std::make_unique<CCompDlg>(app.app, doc(), frame.get());
        // The dialog hands its wizard to this hook and goes by the code that comes back. The
        // script is looked up when the wizard runs, so a test may set it before or after creating
        // the dialog; with no script the wizard counts as cancelled.
        d->runWizard = [this](CPropSh &wizard) { return wizardScript ? wizardScript(wizard) : int(QDialog::Rejected); };
        return d;
    }
    // Joins the three columns of each row, so that a whole list can be compared before and after
    // an action.
    QStringList lines(CCompDlg &d)
    {
        QStringList out;
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = d.list()->topLevelItem(i);
            out << row->text(0) + " | " + row->text(1) + " | " + row->text(2);
        }
        return out;
    }
    // Plays the user inside the wizard and returns a QDialog result code. Returning Accepted
    // directly skips the check that the Finish button makes; a test of that check has to click the
    // button.
    std::function<int(CPropSh &)> wizardScript;
};

// Captures the two keys on the modifier page, with the radio of a modifier.
void enterTrigger(CPropSh &wizard, int first, int radio, int second)
{
    // The order matters: the modifier radios and the second key's button are disabled until a
    // first key is known, and a click on a disabled button does nothing.
    CBuildPp &page = *wizard.m_modifierPage;
    page.firstKeyButton()->click();
    // The scan code goes straight into the capture dialog, so no key event, focus or native
    // keycode is involved.
    page.firstKeyDialog()->capture(first);
    page.modifierRadio(radio)->click();
    page.secondKeyButton()->click();
    page.secondKeyDialog()->capture(second);
}
} // namespace

class TestComposeDialog : public QObject {
    Q_OBJECT
private slots:
    void captureTakesThePressedKey_data();
    void captureTakesThePressedKey();
    void aKeyWithoutANameIsCapturedAsABlank();
    void theModifierPageOpensUpAsKeysAreKnown();
    void triggersInUseAreRefused_data();
    void triggersInUseAreRefused();
    void addAppendsAndSelects();
    void modifyKeepsThePlaceAndPresetsTheWizard();
    void cancelAndNoChangeNothing();
    void deleteWithNothingSelectedChangesNothing();
    void deleteRemovesTheSequence();
    void helpForTheDialogAndEachPage();
    void editedSequencesSaveAndReadBack();
    void keysymsOutsideTheTableKeepTheirValues();
    void enterInTheSearchFieldRunsFind();
    void whatASequenceProducesIsNeverCut();
    void aSequenceThatProducesNothingIsRefused();
};

void TestComposeDialog::captureTakesThePressedKey_data()
{
    QTest::addColumn<int>("qtKey");
    // For the plain keys the X keycode is the scan code plus 8: 38 - 8 = 30 = 0x1E for A, 64 - 8 =
    // 56 = 0x38 for Alt. The extended keys do not follow this: 105 has to give 0x11D, not 97.
    QTest::addColumn<int>("xKeycode");
    QTest::addColumn<bool>("onRelease");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("a letter") << int(Qt::Key_A) << 38 << false << 0x1E << "A";
    // A modifier alone is captured on its release: held, it may be the
    // start of Ctrl+Escape or hold the key that follows.
    QTest::newRow("Alt itself") << int(Qt::Key_Alt) << 64 << true << 0x38 << "Alt";
    // 0x11D is the 0x1D of the left Ctrl key with 0x100 added, which is how an extended key is
    // told from its plain twin.
    QTest::newRow("Right Control, extended") << int(Qt::Key_Control) << 105 << true << 0x11D << "Right Ctrl";
    QTest::newRow("Print Screen on its release") << int(Qt::Key_Print) << 107 << true << 0x137 << "Prnt Scrn";
}

void TestComposeDialog::captureTakesThePressedKey()
{
    QFETCH(int, qtKey);
    QFETCH(int, xKeycode);
    QFETCH(bool, onRelease);
    QFETCH(int, scanCode);
    QFETCH(QString, name);
    ComposeFixture f;
    CFirstKey capture(f.app.app, f.frame.get());
    int reports = 0;
    int seenCode = -1;
    std::string seenName;
    // The code and the name are copied while the signal is being delivered, because the dialog
    // clears its scan code as it closes; read after the event, it would be 0.
    connect(&capture, &CKeyCaptureDlg::captured, [&] {
        ++reports;
        seenCode = capture.m_scanCode;
        seenName = capture.m_keyName;
    });
    capture.openCapture();
    capture.openCapture(); // already open: nothing more
    QVERIFY(capture.m_open);
    // The X keycode travels as the event's native scan code. The Qt key alone could not tell Right
    // Ctrl from Left Ctrl, as both are Key_Control.
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, quint32(xKeycode), 0, 0);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, quint32(xKeycode), 0, 0);
    QApplication::sendEvent(&capture, &press);
    if (onRelease) {
        // The press of a modifier or of Print Screen must leave the dialog waiting; the report
        // comes with the release.
        QCOMPARE(reports, 0);
        QApplication::sendEvent(&capture, &release);
    }
    // Exactly one report, even though openCapture() ran twice.
    QCOMPARE(reports, 1);
    QCOMPARE(seenCode, scanCode);
    QCOMPARE(QString::fromStdString(seenName), name);
    QVERIFY(!capture.m_open);
    QVERIFY(!capture.isVisible());
    // Back to 0 once the capture is over, so a later read cannot mistake the old key for a new
    // one.
    QCOMPARE(capture.m_scanCode, 0);
}

void TestComposeDialog::aKeyWithoutANameIsCapturedAsABlank()
{
    ComposeFixture f;
    CSecKey capture(f.app.app, f.frame.get());
    std::string seen;
    connect(&capture, &CKeyCaptureDlg::captured, [&] { seen = capture.m_keyName; });
    capture.openCapture();
    // 0x1FF has no key name. The capture still goes through with a single blank as the name, not
    // an empty string, and a message tells the user.
    capture.capture(0x1FF);
    QCOMPARE(seen, std::string(" "));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::CapturedKeyWithoutName});
}

void TestComposeDialog::theModifierPageOpensUpAsKeysAreKnown()
{
    ComposeFixture f;
    CPropSh wizard(f.app.app, f.doc().composeSequences(), "Add");
    wizard.show();
    CBuildPp &page = *wizard.m_modifierPage;
    // The modifier names carry a trailing blank, here and in "Shift " and "Mod3 "; a comparison
    // without it fails.
    QCOMPARE(page.m_modifierName, std::string("None "));
    QVERIFY(page.modifierRadio(0)->isChecked());
    // With no first key yet, just the preset None is chosen and the page cannot be left.
    QVERIFY(!page.modifierRadio(1)->isEnabled());
    QVERIFY(!page.secondKeyButton()->isEnabled());
    QVERIFY(!page.isComplete());
    page.firstKeyButton()->click();
    page.firstKeyDialog()->capture(0x2A);
    QVERIFY(page.modifierRadio(5)->isEnabled() && page.secondKeyButton()->isEnabled());
    // One key is not enough: the page is complete when both scan codes are known.
    QVERIFY(!page.isComplete());
    page.modifierRadio(5)->click();
    QCOMPARE(page.m_modifierName, std::string("Mod3 "));
    QCOMPARE(page.m_modifierIndex, 5);
    page.secondKeyButton()->click();
    page.secondKeyDialog()->capture(0x11D);
    QVERIFY(page.isComplete());
    // The trigger text is the modifier's character, the first scan code, a dot and the second, in
    // upper-case hex without prefix: Mod3 gives 3, Shift 2A and Right Ctrl 11D, hence "32A.11D".
    // The fields below show the same codes in lower case with 0x.
    QCOMPARE(page.keyText(), std::string("32A.11D"));
    QCOMPARE(page.firstKeyField()->text(), QString("Shift (scan code 0x2a)"));
    QCOMPARE(page.secondKeyField()->text(), QString("Right Ctrl (scan code 0x11d)"));
    // A capture message without an open capture window clears that key.
    emit page.secondKeyDialog()->captured();
    QCOMPARE(page.m_secondScanCode, 0);
}

void TestComposeDialog::triggersInUseAreRefused_data()
{
    QTest::addColumn<int>("editIndex"); // -1: a new sequence
    // The fixture's triggers are S1E.30 at index 0 and N1E.12 at index 1. Three of the rows enter
    // Shift with 0x1E and 0x30, which is the trigger of index 0.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new, another's trigger") << -1 << 0x1E << 1 << 0x30 << true;
    // The same two keys with another modifier make a different trigger, so the modifier is part of
    // the comparison.
    QTest::newRow("new, a free trigger") << -1 << 0x1E << 2 << 0x30 << false;
    // A sequence under edit is left out of the check by its index; otherwise it could not be
    // modified without changing its trigger.
    QTest::newRow("edited, its own trigger") << 0 << 0x1E << 1 << 0x30 << false;
    QTest::newRow("edited, another's trigger") << 1 << 0x1E << 1 << 0x30 << true;
}

void TestComposeDialog::triggersInUseAreRefused()
{
    QFETCH(int, editIndex);
    QFETCH(int, first);
    QFETCH(int, radio);
    QFETCH(int, second);
    QFETCH(bool, refused);
    ComposeFixture f;
    CPropSh wizard(f.app.app, f.doc().composeSequences(), "Compose");
    // No CCompDlg starts this wizard, so the test itself says whether the sequence is new and
    // which index the trigger check has to leave out.
    wizard.m_isNew = editIndex < 0;
    wizard.m_editIndex = editIndex;
    wizard.show();
    enterTrigger(wizard, first, radio, second);
    wizard.next();
    // A refusal shows as next() staying on the modifier page; with a free trigger the wizard has
    // moved on.
    QCOMPARE(wizard.currentPage() == wizard.m_modifierPage, refused);
    if (refused) {
        QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::ComposeTriggerUsed});
        QCOMPARE(f.app.messages.shown[0].icon, MessageIcon::Error);
    }
}

void TestComposeDialog::addAppendsAndSelects()
{
    ComposeFixture f;
    QStringList startedWith;
    f.wizardScript = [&startedWith](CPropSh &wizard) {
        wizard.show();
        enterTrigger(wizard, 0x1E, 1, 0x12);
        wizard.next();
        CBindingEditor &editor = *wizard.m_keysymPage->editor();
        // The columns are numbered from 1 to 4, not from 0.
        for (int k = 1; k <= 4; ++k)
            startedWith << editor.columnText(k);
        // QComboBox emits activated() when the user picks an entry, not on setCurrentIndex(), so
        // the signal is sent by hand as a pick of the first character set, Latin-1.
        editor.charsetBox()->setCurrentIndex(0);
        emit editor.charsetBox()->activated(0);
        // The match is exact and heeds case, so it finds eacute and not the Eacute before it. The
        // list must already hold the character set, since first() needs a non-empty result.
        editor.keysymList()->setCurrentItem(editor.keysymList()->findItems("eacute", Qt::MatchExactly).first());
        editor.useSelectedButton()->click();
        editor.modifierBox(ModShift)->click();
        return int(QDialog::Accepted);
    };
    auto d = f.dialog();
    QVERIFY(!d->modifyButton()->isEnabled());
    d->addButton()->click();
    // A new sequence starts at NoSymbol in all four columns.
    QCOMPARE(startedWith, QStringList(4, "NoSymbol"));
    QCOMPARE(f.doc().composeSequences().size(), size_t(3));
    QCOMPARE(f.doc().composeSequences()[2].keyText, std::string("S1E.12"));
    // The keysym went into the first column and the Shift box put S in front. Untouched columns
    // are written out as 0@NoSymbol, so a binding made in the editor has four columns.
    QCOMPARE(f.doc().composeSequences()[2].valueText, std::string("S e9@eacute 0@NoSymbol 0@NoSymbol 0@NoSymbol"));
    QCOMPARE(d->list()->topLevelItemCount(), 3);
    QCOMPARE(d->currentRow(), 2);
    // The row names the keys of the trigger, then the character that e9 stands for, then the
    // binding in words.
    QCOMPARE(f.lines(*d).last(), QString("Shift [A] + [E] | é | Shift eacute, NoSymbol, NoSymbol, NoSymbol"));
    QVERIFY(d->modifyButton()->isEnabled());
    QVERIFY(f.doc().IsModified());
}

void TestComposeDialog::modifyKeepsThePlaceAndPresetsTheWizard()
{
    ComposeFixture f;
    QString caption;
    f.wizardScript = [&](CPropSh &wizard) {
        caption = wizard.windowTitle();
        CBuildPp &page = *wizard.m_modifierPage;
        // Preset from "S1E.30" and its binding.
        if (page.m_modifierName != "Shift " || page.m_firstScanCode != 0x1E || page.m_secondScanCode != 0x30
            || page.m_firstKeyName != "A" || page.m_secondKeyName != "B")
            return int(QDialog::Rejected);
        wizard.show();
        wizard.next(); // its own trigger is accepted
        if (wizard.currentPage() != wizard.m_keysymPage)
            return int(QDialog::Rejected);
        CBindingEditor &editor = *wizard.m_keysymPage->editor();
        if (editor.columnText(1) != "eacute" || editor.columnText(2) != "Eacute" || !editor.modifierBox(ModShift)->isChecked())
            return int(QDialog::Rejected);
        editor.modifierBox(ModShift)->click(); // no modifier now
        return int(QDialog::Accepted);
    };
    auto d = f.dialog();
    d->setCurrentRow(0);
    d->modifyButton()->click();
    QCOMPARE(caption, QString("Compose Sequence"));
    QCOMPARE(f.doc().composeSequences().size(), size_t(2));
    QCOMPARE(f.doc().composeSequences()[0].keyText, std::string("S1E.30"));
    // Only the modifier was switched off: S became N and both keysyms stayed. The two columns that
    // the file left out are now written as 0@NoSymbol.
    QCOMPARE(f.doc().composeSequences()[0].valueText, std::string("N e9@eacute c9@Eacute 0@NoSymbol 0@NoSymbol"));
    QCOMPARE(d->currentRow(), 0);
    QVERIFY(f.doc().IsModified());
}

void TestComposeDialog::cancelAndNoChangeNothing()
{
    ComposeFixture f;
    auto d = f.dialog();
    const QStringList before = f.lines(*d);
    d->addButton()->click(); // the wizard is cancelled
    d->setCurrentRow(1);
    d->modifyButton()->click();
    QCOMPARE(d->currentRow(), 1);
    d->deleteButton()->click(); // the question is answered No
    // Comparing the whole list also catches a row that changed its text or its place, which the
    // count would miss.
    QCOMPARE(f.lines(*d), before);
    QCOMPARE(f.doc().composeSequences().size(), size_t(2));
    QVERIFY(!f.doc().IsModified());
    // The delete question is the single message expected; cancelling the wizard twice says
    // nothing.
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::DeleteComposeSequence});
}

void TestComposeDialog::deleteWithNothingSelectedChangesNothing()
{
    ComposeFixture f;
    // The question would be answered Yes, so nothing but the missing selection can keep the
    // sequences in place.
    f.app.messages.answers[sid::DeleteComposeSequence] = MessageAnswer::Yes;
    auto d = f.dialog();
    // clearSelection() takes away the highlight but not the list's current item, so a removal that
    // went by the current item would still find a row.
    d->list()->clearSelection();
    d->remove(); // as the Delete command runs, whatever enabled it
    QCOMPARE(f.doc().composeSequences().size(), size_t(2));
    QVERIFY(!f.doc().IsModified());
    // There must not be an undo step either, as that would offer to undo nothing.
    QVERIFY(!f.doc().canUndo());
}

void TestComposeDialog::deleteRemovesTheSequence()
{
    ComposeFixture f;
    f.app.messages.answers[sid::DeleteComposeSequence] = MessageAnswer::Yes;
    auto d = f.dialog();
    d->setCurrentRow(0);
    d->deleteButton()->click();
    QCOMPARE(f.doc().composeSequences().size(), size_t(1));
    QCOMPARE(f.doc().composeSequences()[0].keyText, std::string("N1E.12"));
    QCOMPARE(d->list()->topLevelItemCount(), 1);
    // A row is still listed, but none is selected after the delete, so both commands that need a
    // selection are off.
    QVERIFY(!d->deleteButton()->isEnabled() && !d->modifyButton()->isEnabled());
    QVERIFY(f.doc().IsModified());
}

void TestComposeDialog::helpForTheDialogAndEachPage()
{
    ComposeFixture f;
    auto d = f.dialog();
    QCOMPARE(test::unnamedControls(*d), QStringList());
    d->helpButton()->click();
    CPropSh wizard(f.app.app, f.doc().composeSequences(), "Add");
    wizard.show();
    QCOMPARE(test::unnamedControls(wizard), QStringList());
    // A shortcut reaches its button just in the active window, so the test waits for activation
    // before sending Alt+H.
    wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    // Alt+H presses Help (the button answers after its short press animation).
    QTest::keyClick(&wizard, Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(f.app.help.requests.size(), size_t(2));
    // This trigger is free, so next() does reach the keysym page and the last request comes from
    // there.
    enterTrigger(wizard, 0x1E, 2, 0x12);
    wizard.next();
    QCOMPARE(test::unnamedControls(wizard), QStringList());
    QTest::keyClick(&wizard, Qt::Key_H, Qt::AltModifier);
    QTRY_COMPARE(f.app.help.requests.size(), size_t(3));
    std::vector<uint32_t> contexts;
    // A request's context is the help id plus 1000000. Taken off again, the three ids stand in the
    // order of the requests: the dialog, the modifier page, the keysym page.
    for (const auto &[path, context] : f.app.help.requests)
        contexts.push_back(context - 1000000);
    QCOMPARE(contexts, (std::vector<uint32_t>{0x20091, 0x20083, 0x20087}));
}

void TestComposeDialog::editedSequencesSaveAndReadBack()
{
    ComposeFixture f;
    f.app.messages.answers[sid::DeleteComposeSequence] = MessageAnswer::Yes;
    f.wizardScript = [](CPropSh &wizard) {
        wizard.show();
        enterTrigger(wizard, 0x1E, 0, 0x1);
        wizard.next();
        // Accepting without choosing a keysym gives four NoSymbol columns. That is enough for a
        // test of saving, and it works because Finish is not clicked.
        return int(QDialog::Accepted);
    };
    auto d = f.dialog();
    d->addButton()->click();
    // The new sequence was appended, so the rows are S1E.30, N1E.12 and N1E.1, and row 1 is the
    // old N1E.12.
    d->setCurrentRow(1);
    d->deleteButton()->click();
    QVERIFY(f.doc().OnFileSave());
    const std::string saved = f.app.read("small.kbf");
    // The untouched sequence is written as it was read, still with two columns, while the new one
    // has four. Scan code 0x1 is written as 1, without a leading zero.
    QVERIFY(saved.find("[compose]\nS1E.30=S e9@eacute c9@Eacute\nN1E.1=N 0@NoSymbol 0@NoSymbol 0@NoSymbol 0@NoSymbol\n")
            != std::string::npos);
    QVERIFY(saved.find("N1E.12") == std::string::npos);
    QVERIFY(f.doc().OnOpenDocument(f.app.path("small.kbf")));
    QCOMPARE(f.doc().composeSequences().size(), size_t(2));
    QCOMPARE(f.doc().composeSequences()[1].keyText, std::string("N1E.1"));
}

void TestComposeDialog::keysymsOutsideTheTableKeepTheirValues()
{
    // Neither keysym is in kKeysyms, so the values 100017f and 1001e9e can only come from the
    // binding itself; a lookup by name would lose them.
    ComposeFixture f("N1E.12=R 100017f@U017F 1001e9e@U1E9E\n");
    f.wizardScript = [](CPropSh &wizard) {
        wizard.show();
        // No keys are entered: the wizard is preset with N1E.12, which is accepted as the
        // sequence's own trigger.
        wizard.next();
        CBindingEditor &editor = *wizard.m_keysymPage->editor();
        editor.modifierBox(ModShift)->click(); // the one change
        return int(QDialog::Accepted);
    };
    auto d = f.dialog();
    d->setCurrentRow(0);
    d->modifyButton()->click();
    // Shift is added to the modifier already there, so R becomes RS, and the two keysyms keep
    // value and name.
    QCOMPARE(f.doc().composeSequences()[0].valueText, std::string("RS 100017f@U017F 1001e9e@U1E9E 0@NoSymbol 0@NoSymbol"));
    QVERIFY(f.app.messages.shown.empty());
}

void TestComposeDialog::enterInTheSearchFieldRunsFind()
{
    ComposeFixture f;
    CPropSh wizard(f.app.app, f.doc().composeSequences(), "Add");
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    enterTrigger(wizard, 0x1E, 2, 0x12);
    wizard.next();
    CBindingEditor &editor = *wizard.m_keysymPage->editor();
    editor.searchField()->setFocus();
    QTest::keyClicks(editor.searchField(), "eac");
    // In a QWizard, Return normally presses the default button. Here the search field has to use
    // it up, so the wizard stays visible with its result still 0.
    QTest::keyClick(editor.searchField(), Qt::Key_Return);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.result(), 0);
    QCOMPARE(editor.keysymList()->currentItem()->text(), QString("Eacute")); // letter case ignored
    // Enter in a column field takes what was typed there; the wizard stays too.
    editor.columnField(1)->setFocus();
    // The column starts out as NoSymbol; selecting it makes the typed name replace that text and
    // not join it.
    editor.columnField(1)->selectAll();
    QTest::keyClicks(editor.columnField(1), "Eacute");
    QTest::keyClick(editor.columnField(1), Qt::Key_Return);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.result(), 0);
    QCOMPARE(editor.binding().bindingText(), std::string("N c9@Eacute 0@NoSymbol 0@NoSymbol 0@NoSymbol"));
}

// NoSymbol in all four columns produces nothing and would only take the
// trigger: Finish is refused, saying why, until a column holds a keysym.
void TestComposeDialog::aSequenceThatProducesNothingIsRefused()
{
    ComposeFixture f;
    // Stays at -1 if the script gives up early, so the comparison with Accepted at the end reports
    // the failure.
    int result = -1;
    f.wizardScript = [&f, &result](CPropSh &wizard) {
        wizard.show();
        enterTrigger(wizard, 0x1E, 1, 0x12);
        wizard.next();
        QWidget *finish = wizard.button(QWizard::FinishButton);
        // A real click on Finish is needed, because the check for an empty binding runs there and
        // not when a script returns Accepted.
        static_cast<QAbstractButton *>(finish)->click();
        if (wizard.result() == QDialog::Accepted || f.app.messages.ids() != std::vector<int>{sid::ComposeProducesNothing})
            return int(QDialog::Accepted); // taken: the test fails below
        CBindingEditor &editor = *wizard.m_keysymPage->editor();
        editor.charsetBox()->setCurrentIndex(0);
        emit editor.charsetBox()->activated(0);
        editor.keysymList()->setCurrentItem(editor.keysymList()->findItems("eacute", Qt::MatchExactly).first());
        editor.useSelectedButton()->click();
        static_cast<QAbstractButton *>(finish)->click();
        result = wizard.result();
        return result;
    };
    auto d = f.dialog();
    d->addButton()->click();
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::ComposeProducesNothing});
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(f.doc().composeSequences().size(), size_t(3));
    // The Shift chosen on the modifier page belongs to the trigger. The binding has modifiers of
    // its own, none were switched on, and so it starts with N.
    QCOMPARE(f.doc().composeSequences()[2].valueText, std::string("N e9@eacute 0@NoSymbol 0@NoSymbol 0@NoSymbol"));
}

QTEST_MAIN(TestComposeDialog)
void TestComposeDialog::whatASequenceProducesIsNeverCut()
{
    // Four long keysym names in a narrow dialog.
    ComposeFixture f("N1E.12=N 1001e9e@U1E9E 7e1@Greek_alpha 7e2@Greek_beta c9@Eacute\n");
    auto d = f.dialog();
    // Too narrow for the four names, so that one of the columns has to give way.
    d->resize(300, 240);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QTreeWidget *list = d->list();
    const QTreeWidgetItem *row = list->topLevelItem(0);
    QCOMPARE(row->text(0), QString("None [A] + [E]"));
    // The characters come from the keysym values, not from kKeysyms, which knows none of the first
    // three. X writes a Unicode character as 0x1000000 plus its code point, so 1001e9e is U+1E9E.
    QCOMPARE(row->text(1), QString::fromUtf8("ẞ α β É"));
    QCOMPARE(row->text(2), QString("U1E9E, Greek_alpha, Greek_beta, Eacute"));
    const QHeaderView *header = list->header();
    const QFontMetrics metrics = list->fontMetrics();
    // The trigger and the characters take their whole width, and the list
    // scrolls far enough to show all of them.
    QVERIFY(header->sectionSize(0) >= metrics.horizontalAdvance(row->text(0)));
    QVERIFY(header->sectionSize(1) >= metrics.horizontalAdvance(row->text(1)));
    // The right edge of the second column must lie within what the viewport shows when scrolled to
    // its far end: the viewport's width plus the scroll bar's maximum.
    QVERIFY(header->sectionPosition(1) + header->sectionSize(1)
            <= list->viewport()->width() + list->horizontalScrollBar()->maximum());
    // Only the names give way, and their tool tip holds them whole.
    QVERIFY(header->sectionSize(2) < metrics.horizontalAdvance(row->text(2)));
    QCOMPARE(row->toolTip(2), row->text(2));
}

#include "tst_compose_dialog.moc"
