// The keysym dialog and its binding editor on a small keysym table: loading
// keys, locating names, Find, drag and drop, and what Apply, OK and Cancel
// do to the key and the document.
#include "bundled_frame.h"
#include "frame_fixture.h"

#include "platform/string_ids.h"
#include "view/editors/binding_editor.h"
#include "view/editors/column_field.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_list.h"
#include "view/editors/keysym_search.h"
#include "view/frame/command_ids.h"
#include "view/frame/modifier_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>

using namespace morva;

namespace {
// Character sets in their sorted order: Greek 0, Latin-1 1, Misc 2.
const char *const kKeysyms = "[main]\nMisc=x\nLatin-1=x\nGreek=x\n"
                             "[Greek]\nGreek_alpha=7e1\nGreek_beta=7e2\n"
                             "[Latin-1]\nA=41\nEacute=c9\na=61\nb=62\neacute=e9\nspace=20\n"
                             "[Misc]\nControl_R=ffe4\nEscape=ff1b\nShift_L=ffe1\nxshx=1234\n";
// Indexes used both for charset() and for the rows of the character set box. [main] names the sets
// in the reverse order, Misc first, so the numbers hold only as long as the table sorts them.
constexpr int kGreek = 0, kLatin1 = 1, kMisc = 2;

// A frame with its keysym dialog open on the A key, which holds "a" and "A" in columns 1 and 2 and
// has Repeat set. The steps of the constructor depend on each other: the table must be loaded
// before the dialog opens, and a key must be selected for the dialog to load.
struct DialogFixture : test::FrameFixture {
    DialogFixture()
    {
        app.app.m_keysyms.loadBytes(kKeysyms);
        // The search state is reached without a frame or a dialog, so it is reset here; otherwise
        // a Find could go on from where an earlier test stopped.
        keysymDialogSearch() = KeysymSearchState();
        // The second number is the X keycode, which is the scan code plus 8: 38 - 8 = 30 = 0x1E,
        // the scan code keyA() looks up.
        press(Qt::Key_A, 38); // select A
        frame->openKeysymDialog();
        // Messages from the set-up are dropped, so that a test can compare the whole list with
        // what its own steps caused.
        app.messages.shown.clear();
    }
    // Valid only while the frame has a dialog. Once a closed dialog is deleted, this and editor()
    // must wait until another one is opened, and references taken before belong to the old one.
    CKeysymDlg &dialog() { return *frame->keysymDialog(); }
    CBindingEditor &editor() { return *dialog().editor(); }
    const CKeyW &keyA() { return *doc().keyOfScanCode(0x1E); }
    // An item can be current without being selected, as after clearSelection(), so both are asked.
    // The empty string means that nothing is selected.
    QString selectedName() { return editor().keysymList()->currentItem() && editor().keysymList()->currentItem()->isSelected()
                                        ? editor().keysymList()->currentItem()->text() : QString(); }
    // Replaces the whole text and starts no search; the test clicks Find or presses Enter itself.
    void typeSearch(const QString &text) { editor().searchField()->setText(text); }
    // Finds the name in the set the list shows now, not in the whole table. The match must respect
    // letter case, because Latin-1 holds both "A" and "a", and both "Eacute" and "eacute".
    void selectInList(const QString &name)
    {
        auto found = editor().keysymList()->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY(!found.isEmpty());
        editor().keysymList()->setCurrentItem(found.first());
    }
};

// Fills in the four names and leaves the rest of the binding as constructed, so what the dialog
// shows for such a key has to come from the names.
CXsym bindingWithNames(const std::array<std::string, 4> &names)
{
    CXsym b;
    for (size_t i = 0; i < 4; ++i)
        b.m_keysymName[i] = names[i];
    return b;
}
} // namespace

// Each test builds its own frame, so edits to the document do not carry over. A slot ending in
// _data supplies the rows for the slot of the same name, which runs once per row.
class TestKeysymDialog : public QObject {
    Q_OBJECT
private slots:
    void openingLoadsTheSelectedKey();
    void loadingShowsTheFirstNamedColumn_data();
    void loadingShowsTheFirstNamedColumn();
    void choosingAColumnRefillsOnlyForAnotherSet();
    void findWalksAllCharacterSets_data();
    void findWalksAllCharacterSets();
    void findContinuesThenEndsWithoutAMessage();
    void dropOnAColumnFieldWritesIt();
    void applyOkAndCancel_data();
    void applyOkAndCancel();
    void applyShowsTheReadOutOnce();
    void modifiersCommitWithTheNoneRule_data();
    void modifiersCommitWithTheNoneRule();
    void anotherSelectedKeyIsLoaded();
    void fileCommandsWaitForTheDialog();
    void anEditedKeySavesAndReadsBack();
    void worksFromTheKeyboard();
    void typedEntriesBecomeKeysyms_data();
    void typedEntriesBecomeKeysyms();
    void keysymsOutsideTheTableKeepTheirValues_data();
    void keysymsOutsideTheTableKeepTheirValues();
    void theListFollowsTheCurrentColumnTypedInto();
};

void TestKeysymDialog::openingLoadsTheSelectedKey()
{
    DialogFixture f;
    QCOMPARE(f.dialog().windowTitle(), QString("Key A (scan code 0x1e)"));
    QCOMPARE(f.dialog().keyLabel()->text(), QString("Alpha"));
    // A screen reader reads the big label as it stands.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.dialog().keyLabel())->text(QAccessible::Name), QString("Alpha"));
    // Columns count from 1 in the editor but from 0 in the key's arrays: columnText(2) shows
    // m_keysymName[1].
    QCOMPARE(f.editor().columnText(1), QString("a"));
    QCOMPARE(f.editor().columnText(2), QString("A"));
    QVERIFY(f.editor().modifierBox(ModRepeat)->isChecked());
    QVERIFY(!f.editor().modifierBox(ModShift)->isChecked());
    // Loading a key fills the fields but is no edit, so there is nothing to apply yet.
    QVERIFY(!f.dialog().applyButton()->isEnabled());
    QVERIFY(f.frame->commands().action(cmd::KeysymDialog)->isEnabled());
    f.dialog().helpButton()->click();
    QCOMPARE(f.app.help.requests.back().second, uint32_t(CKeysymDlg::kHelpContext) + 1000000);
}

// The column expected is the first one with a real name, and the set is the one that lists this
// name: with only Shift_L in column 4, that is column 4 and Misc. With no usable name at all it is
// column 1 and Latin-1.
void TestKeysymDialog::loadingShowsTheFirstNamedColumn_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("missing"); // the name message 61213 reports
    QTest::newRow("name in column 1") << QStringList{"a", "A", "", ""} << 1 << kLatin1 << "a" << "";
    QTest::newRow("only column 4") << QStringList{"", "", "", "Shift_L"} << 4 << kMisc << "Shift_L" << "";
    QTest::newRow("no names: Latin-1, first name") << QStringList{"", "", "", ""} << 1 << kLatin1 << "A" << "";
    QTest::newRow("a name no one knows") << QStringList{"", "Zcaronx", "", ""} << 2 << 13 << "" << "Zcaronx";
    // A keysym X knows that the table does not list is no error: the list stays.
    QTest::newRow("a name only X knows") << QStringList{"", "Zcaron", "", ""} << 2 << kLatin1 << "" << "";
    // NoSymbol marks an empty column: no message, the default set is shown.
    QTest::newRow("a new key: NoSymbol everywhere")
        << QStringList{"NoSymbol", "NoSymbol", "NoSymbol", "NoSymbol"} << 1 << kLatin1 << "" << "";
}

// Loads a key made here directly, without selecting it in the view, so that each row can have
// names the keyboard file does not contain.
void TestKeysymDialog::loadingShowsTheFirstNamedColumn()
{
    QFETCH(QStringList, names);
    QFETCH(int, column);
    QFETCH(int, charset);
    QFETCH(QString, selected);
    QFETCH(QString, missing);
    DialogFixture f;
    CKeyW key(9, 0x30, "B");
    key.m_binding = bindingWithNames({names[0].toStdString(), names[1].toStdString(), names[2].toStdString(),
                                      names[3].toStdString()});
    f.dialog().LoadKey(&key);
    QCOMPARE(f.editor().column(), column);
    QVERIFY(f.editor().columnRadio(column)->isChecked());
    QCOMPARE(f.editor().charset(), charset);
    // The box has three rows, 0 to 2. A set number beyond them, such as the 13 of the unknown
    // name, leaves the box with no row chosen.
    QCOMPARE(f.editor().charsetBox()->currentIndex(), charset < 3 ? charset : -1);
    QCOMPARE(f.selectedName(), selected);
    if (missing.isEmpty()) {
        QVERIFY(f.app.messages.shown.empty());
    } else {
        // Exactly one message, with the unknown name as its argument, even though the other
        // columns are empty: empty columns are not reported.
        QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::KeysymNotInTable});
        QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{missing.toStdString()});
        QCOMPARE(f.app.messages.shown[0].icon, MessageIcon::Error);
    }
    QCOMPARE(f.dialog().keyLabel()->text(), QString("B"));
}

void TestKeysymDialog::choosingAColumnRefillsOnlyForAnotherSet()
{
    DialogFixture f; // A: column 1 "a", column 2 "A", both Latin-1
    // The item's address serves as a mark: refilling the list would make new items, so finding the
    // same pointer at row 0 later shows that the list was left alone.
    QListWidgetItem *first = f.editor().keysymList()->item(0);
    f.editor().columnRadio(2)->click();
    QCOMPARE(f.editor().column(), 2);
    QCOMPARE(f.selectedName(), QString("A"));
    QCOMPARE(f.editor().keysymList()->item(0), first); // same set: the list was kept
    f.editor().charsetBox()->setCurrentIndex(kGreek);
    // Setting the index from code does not emit activated(), which Qt sends for a choice by the
    // user, so the test emits it to make the editor switch sets.
    emit f.editor().charsetBox()->activated(kGreek);
    QCOMPARE(f.editor().charset(), kGreek);
    QCOMPARE(f.editor().keysymList()->item(0)->text(), QString("Greek_alpha"));
    // The new set is shown with nothing selected in it, so there is no keysym to put into a
    // column.
    QVERIFY(!f.editor().useSelectedButton()->isEnabled());
    // Column 1 holds "a" from Latin-1 while the list shows Greek, so this time the sets differ and
    // the list has to be filled again before "a" can be selected.
    f.editor().columnRadio(1)->click();
    QCOMPARE(f.editor().charset(), kLatin1);
    QCOMPARE(f.selectedName(), QString("a"));
}

// The length limit includes 32: that many characters are looked for and not found, one more gives
// a different message without a search result. A single character or a code is matched by its
// value, not as the start of a name: é is e9 and gives eacute, U+00C9 is c9 and gives Eacute.
void TestKeysymDialog::findWalksAllCharacterSets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("message");
    QTest::newRow("prefix, letter case ignored") << "sh" << "Shift_L" << 0;
    QTest::newRow("another set first") << "greek_b" << "Greek_beta" << 0;
    QTest::newRow("no match") << "zz" << "" << int(sid::KeysymNotInTable);
    QTest::newRow("32 characters are searched") << QString(32, 'q') << "" << int(sid::KeysymNotInTable);
    QTest::newRow("33 characters are refused") << QString(33, 'q') << "" << int(sid::SearchTooLong);
    QTest::newRow("a character") << QString::fromUtf8("é") << "eacute" << 0;
    QTest::newRow("a code") << "U+00C9" << "Eacute" << 0;
}

void TestKeysymDialog::findWalksAllCharacterSets()
{
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, message);
    DialogFixture f;
    // Opening the dialog selected "a". Without clearing that, a name found selected afterwards
    // would not have to come from Find.
    f.editor().keysymList()->clearSelection();
    f.typeSearch(text);
    QVERIFY(f.editor().findButton()->isEnabled());
    f.editor().findButton()->click();
    if (!selected.isEmpty())
        QCOMPARE(f.selectedName(), selected);
    if (message) {
        QCOMPARE(f.app.messages.ids(), std::vector<int>{message});
        QCOMPARE(f.app.messages.shown[0].icon, MessageIcon::Error);
        // A failed search empties the field, while a successful one leaves the text there for the
        // next click.
        QVERIFY(f.editor().searchField()->text().isEmpty());
        QVERIFY(f.editor().findButton()->isEnabled()); // the dialog keeps Find
    } else {
        QVERIFY(f.app.messages.shown.empty());
    }
}

// Traces one text through the sets in order. For "E", Greek has no match, Latin-1 gives Eacute and
// then eacute, and Misc gives Escape. The fourth click finds no more, but since the text had
// matches before, this is an end and not an error: the field is emptied and no message appears.
void TestKeysymDialog::findContinuesThenEndsWithoutAMessage()
{
    DialogFixture f;
    f.typeSearch("E");
    f.editor().findButton()->click();
    QCOMPARE(f.selectedName(), QString("Eacute"));
    QCOMPARE(f.editor().searchField()->text(), QString("E"));
    f.editor().findButton()->click();
    QCOMPARE(f.selectedName(), QString("eacute"));
    f.editor().findButton()->click();
    QCOMPARE(f.selectedName(), QString("Escape"));
    QCOMPARE(f.editor().charset(), kMisc);
    f.editor().findButton()->click(); // nothing further: ends quietly
    QVERIFY(f.app.messages.shown.empty());
    QVERIFY(f.editor().searchField()->text().isEmpty());
    f.typeSearch("a"); // a new text starts again at the first set
    f.editor().findButton()->click();
    // "A" comes before "a" in the Latin-1 list and letter case is ignored, so a search from the
    // beginning stops at "A" although the text typed was "a".
    QCOMPARE(f.selectedName(), QString("A"));
    QCOMPARE(f.editor().charset(), kLatin1);
}

void TestKeysymDialog::dropOnAColumnFieldWritesIt()
{
    DialogFixture f;
    f.dialog().resize(700, 500);
    f.dialog().show();
    // The drag works with real positions, so the dialog must be laid out and on the screen before
    // item rectangles and field centres are taken.
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog()));
    CXlist *list = f.editor().keysymList();
    f.selectInList("b");
    QRect item = list->visualItemRect(list->currentItem());
    // One whole drag, with the state checked after each event: Pressed, Dragging once the mouse
    // has moved by 2 pixels, and Idle after the release.
    auto dragTo = [&](QWidget *target) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(list->dragState(), CXlist::DragState::Pressed);
        QTest::mouseMove(list->viewport(), item.center() + QPoint(2, 0));
        QCOMPARE(list->dragState(), CXlist::DragState::Dragging);
        // The release goes to the list, which had the press, and not to the target. The target's
        // centre is therefore converted through global coordinates into the list's own, where it
        // may lie outside the viewport.
        QPoint over = list->viewport()->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, over);
        QCOMPARE(list->dragState(), CXlist::DragState::Idle);
    };
    dragTo(f.dialog().applyButton()); // outside the four fields: nothing changes
    QCOMPARE(f.editor().columnText(3), QString("NoSymbol"));
    QVERIFY(!f.dialog().applyButton()->isEnabled());
    dragTo(f.editor().columnField(3));
    QCOMPARE(f.editor().columnText(3), QString("b"));
    // The drop also makes its column the current one; no radio button was clicked, and column 1
    // was current until then.
    QCOMPARE(f.editor().column(), 3);
    QVERIFY(f.editor().columnRadio(3)->isChecked());
    QVERIFY(f.dialog().applyButton()->isEnabled());
}

// The expected column 2 is that of the document's key, not of the dialog's field. Applied edits
// survive a later Cancel, and OK without an edit must not mark the document as modified.
void TestKeysymDialog::applyOkAndCancel_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("column2");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("apply") << QStringList{"edit", "apply"} << "eacute" << true << true;
    QTest::newRow("apply, then cancel keeps it") << QStringList{"edit", "apply", "cancel"} << "eacute" << true << false;
    QTest::newRow("cancel drops the edit") << QStringList{"edit", "cancel"} << "A" << false << false;
    QTest::newRow("ok applies") << QStringList{"edit", "ok"} << "eacute" << true << false;
    QTest::newRow("ok unchanged modifies nothing") << QStringList{"ok"} << "A" << false << false;
}

void TestKeysymDialog::applyOkAndCancel()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, column2);
    QFETCH(bool, modified);
    QFETCH(bool, stillOpen);
    DialogFixture f;
    QVERIFY(!f.doc().IsModified());
    // Runs the steps of the row in order; a step that is not "edit", "apply" or "ok" counts as
    // Cancel.
    for (const QString &step : steps) {
        if (step == "edit") {
            f.editor().columnRadio(2)->click();
            f.selectInList("eacute");
            f.editor().useSelectedButton()->click();
            QVERIFY(f.dialog().applyButton()->isEnabled());
        } else if (step == "apply") {
            f.dialog().applyButton()->click();
            QVERIFY(!f.dialog().applyButton()->isEnabled());
        } else if (step == "ok") {
            f.dialog().accept();
        } else {
            f.dialog().reject();
        }
    }
    QCOMPARE(QString::fromStdString(f.keyA().m_binding.m_keysymName[1]), column2);
    // The value is stored next to the name as hexadecimal text without a prefix, here from the
    // table's entry eacute=e9. A name written without its value would pass the check above but
    // fail this one.
    if (column2 == "eacute")
        QCOMPARE(f.keyA().m_binding.m_valueText[1], std::string("e9"));
    QCOMPARE(f.doc().IsModified(), modified);
    // A closed dialog is deleted later, through a posted event. The test runs no event loop here,
    // so it has that event delivered before it asks whether the dialog is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.frame->hasKeysymDialog(), stillOpen);
}

// Apply is one edit, and the read-out below the keyboard shows it once.
void TestKeysymDialog::applyShowsTheReadOutOnce()
{
    DialogFixture f;
    f.editor().columnRadio(2)->click();
    f.selectInList("eacute");
    f.editor().useSelectedButton()->click();
    // Counted after the edit and just before Apply, so that updates from opening the dialog or
    // choosing a keysym stay out of the difference.
    const int before = f.frame->modx()->updates();
    f.dialog().applyButton()->click();
    QCOMPARE(QString::fromStdString(f.keyA().m_binding.m_keysymName[1]), QString("eacute"));
    QCOMPARE(f.frame->modx()->updates() - before, 1);
}

// The letters are the first word of the binding's text. None has a letter of its own, N, and is
// set exactly when no other modifier is.
void TestKeysymDialog::modifiersCommitWithTheNoneRule_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("letters");
    QTest::newRow("nothing: None") << QList<int>{} << "N";
    QTest::newRow("only Repeat") << QList<int>{ModRepeat} << "R";
    QTest::newRow("Shift and Mod1") << QList<int>{ModShift, ModMod1} << "S1";
}

void TestKeysymDialog::modifiersCommitWithTheNoneRule()
{
    QFETCH(QList<int>, checked);
    QFETCH(QString, letters);
    DialogFixture f;
    // Brings every box to the state of the row, whatever the key had: A starts with Repeat, which
    // the first and the third row take away.
    for (int m : {ModRepeat, ModShift, ModLock, ModControl, ModMod1, ModMod2, ModMod3, ModMod4, ModMod5})
        f.editor().modifierBox(m)->setChecked(checked.contains(m));
    // In the row with only Repeat the boxes end as they were loaded, and Apply must be enabled all
    // the same: a click counts as an edit even if a second one undoes it.
    f.editor().modifierBox(ModLock)->click(); // twice: as it was
    f.editor().modifierBox(ModLock)->click();
    QVERIFY(f.dialog().applyButton()->isEnabled());
    f.dialog().applyButton()->click();
    const CXsym &b = f.keyA().m_binding;
    QCOMPARE(b.isSet(ModNone), checked.isEmpty());
    QCOMPARE(QString::fromStdString(b.bindingText()).section(' ', 0, 0), letters);
}

void TestKeysymDialog::anotherSelectedKeyIsLoaded()
{
    DialogFixture f;
    f.editor().columnRadio(2)->click();
    f.selectInList("eacute");
    f.editor().useSelectedButton()->click(); // not applied
    // Selecting another key in the view loads it into the open dialog. X keycode 9 is scan code 1,
    // as the title then says.
    f.press(Qt::Key_Escape, 9);
    QCOMPARE(f.editor().columnText(1), QString("Escape"));
    QVERIFY(f.dialog().windowTitle().contains("(scan code 0x1)"));
    QVERIFY(!f.dialog().applyButton()->isEnabled());
    f.press(Qt::Key_A, 38);
    QCOMPARE(f.editor().columnText(2), QString("A")); // the edit was dropped
    QCOMPARE(f.keyA().m_binding.m_keysymName[1], std::string("A"));
}

// New, Open and the keysym editor are disabled while the dialog is open and come back once it has
// been closed and deleted.
void TestKeysymDialog::fileCommandsWaitForTheDialog()
{
    DialogFixture f;
    f.frame->commands().update();
    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::KeysymEditor})
        QVERIFY2(!f.frame->commands().action(id)->isEnabled(), qPrintable(QString::number(id)));
    f.dialog().reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.frame->commands().update();
    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::KeysymEditor})
        QVERIFY(f.frame->commands().action(id)->isEnabled());
    // A double click on a key cap opens it again, on that key.
    CItemW *esc = f.itemWithScanCode(0x1);
    QTest::mouseDClick(&f.view(), Qt::LeftButton, {}, esc->m_rect.center());
    QVERIFY(f.frame->hasKeysymDialog());
    // This is the editor of the newly opened dialog; the one used above was deleted with its
    // dialog.
    QCOMPARE(f.editor().columnText(1), QString("Escape"));
}

// Takes an edit the whole way: dialog, key, file, and back through two readers, the document and
// the command-line tool.
void TestKeysymDialog::anEditedKeySavesAndReadsBack()
{
    DialogFixture f;
    f.editor().columnRadio(2)->click();
    f.selectInList("eacute");
    f.editor().useSelectedButton()->click();
    f.editor().modifierBox(ModShift)->click();
    f.dialog().accept();
    QVERIFY(f.doc().OnFileSave());
    // The line breaks on both sides make this the complete line of the key: scan code, modifier
    // letters R and S, then four columns of value@name, with 0@NoSymbol for an empty one.
    QVERIFY(f.app.read("small.kbf").find("\n1E=RS 61@a e9@eacute 0@NoSymbol 0@NoSymbol\n") != std::string::npos);
    CMorvaDoc &d = f.doc();
    QVERIFY(d.OnOpenDocument(f.app.path("small.kbf")));
    // The key is looked up again after the file is opened, because opening replaces what the
    // document held.
    QCOMPARE(d.keyOfScanCode(0x1E)->m_binding.m_keysymName[1], std::string("eacute"));

    // The command-line tool reads the key back the same way.
    QProcess tool;
    // The tool runs as a separate process, so it gets a configuration directory inside the test's
    // own folder instead of the user's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(f.app.path("config")));
    tool.setProcessEnvironment(env);
    tool.start(MORVA_RUNTIME_DIR "/morva-kbf",
               {"--keyboard-dir", QString::fromStdString(f.app.dir()), "dump", QString::fromStdString(f.app.path("small.kbf"))});
    // False if the tool does not start or takes longer than 30 seconds, so the exit code below is
    // that of a finished run.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(tool.readAllStandardOutput().contains("\t1E\tA\tAlpha\tRS 61@a e9@eacute 0@NoSymbol 0@NoSymbol\n"));
}

void TestKeysymDialog::worksFromTheKeyboard()
{
    DialogFixture f;
    f.dialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog()));
    // Every control a user can reach has a name for assistive technology.
    QCOMPARE(test::unnamedControls(f.dialog()), QStringList());
    // Enter in the search field runs Find and leaves the dialog open.
    f.editor().searchField()->setFocus();
    QTest::keyClicks(f.editor().searchField(), "greek_a");
    QTest::keyClick(f.editor().searchField(), Qt::Key_Return);
    QCOMPARE(f.selectedName(), QString("Greek_alpha"));
    QVERIFY(f.dialog().isVisible());
    QVERIFY(f.dialog().m_open);
    // Alt+2, the mnemonic of column 2, makes column 2 current and touches
    // no modifier: the next keysym goes into column 2, column 1 keeps its own.
    const QString column1 = f.editor().columnText(1);
    // Shortcuts such as Alt+2 work in the active window, and being visible is not enough for that.
    f.dialog().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog()));
    QVERIFY(f.editor().columnRadio(1)->isChecked());
    // The key is sent to the widget that has the focus, as a real key press would be, or to the
    // dialog itself if none has it.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &f.dialog();
    QTest::keyClick(focus, Qt::Key_2, Qt::AltModifier);
    QTRY_VERIFY(f.editor().columnRadio(2)->isChecked());
    QCOMPARE(f.editor().column(), 2);
    // Starts at ModShift because A has Repeat checked. A modifier may have no box in the editor,
    // so the pointer is tested before it is used.
    for (int m = ModShift; m < kModifierCount; ++m)
        QVERIFY2(!f.editor().modifierBox(m) || !f.editor().modifierBox(m)->isChecked(), kModifierNames[size_t(m)].name);
    // A successful Find leaves its text in the field; without clearing it the new letters would be
    // added to "greek_a" and match nothing.
    f.editor().searchField()->clear();
    QTest::keyClicks(f.editor().searchField(), "greek_b");
    QTest::keyClick(f.editor().searchField(), Qt::Key_Return);
    f.editor().useSelectedButton()->click();
    QCOMPARE(f.editor().columnText(2), QString("Greek_beta"));
    QCOMPARE(f.editor().columnText(1), column1);
}

// Latin-1 characters have their code as keysym value, é being e9. Characters X has no older keysym
// for get 1000000 hex plus the code: U+017F gives 100017f, and 1F600 gives 101f600. The euro sign
// has a keysym of its own, 20ac. Refused entries differ in their message: a single word without a
// keysym is unknown, while two words or an emoji made of two code points cannot be an entry at
// all.
void TestKeysymDialog::typedEntriesBecomeKeysyms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // column 2 as the key stores it; empty: refused
    QTest::addColumn<QString>("selected"); // where the list locates it
    QTest::addColumn<int>("message");
    QTest::newRow("a character in the table") << QString::fromUtf8("é") << "e9@eacute" << "eacute" << 0;
    QTest::newRow("a character X names by code") << QString::fromUtf8("ſ") << "100017f@U017F" << "" << 0;
    QTest::newRow("a character the table lacks") << QString::fromUtf8("€") << "20ac@EuroSign" << "" << 0;
    QTest::newRow("a code") << "U+1E9E" << "1001e9e@U1E9E" << "" << 0;
    QTest::newRow("a code in small letters") << "u+00c9" << "c9@Eacute" << "Eacute" << 0;
    QTest::newRow("a name in the table") << "eacute" << "e9@eacute" << "eacute" << 0;
    QTest::newRow("a name in another set") << "Greek_beta" << "7e2@Greek_beta" << "Greek_beta" << 0;
    QTest::newRow("a name only X knows") << "dead_acute" << "fe51@dead_acute" << "" << 0;
    QTest::newRow("an emoji") << QString::fromUtf8("😀") << "101f600@U0001F600" << "" << 0;
    QTest::newRow("two letters") << "ab" << "" << "" << int(sid::UnknownKeysymEntry);
    QTest::newRow("an unknown name") << "notakeysym" << "" << "" << int(sid::UnknownKeysymEntry);
    QTest::newRow("an emoji of two characters") << QString::fromUtf8("👍🏽") << "" << "" << int(sid::NotAKeysymEntry);
    QTest::newRow("two words") << "e acute" << "" << "" << int(sid::NotAKeysymEntry);
}

void TestKeysymDialog::typedEntriesBecomeKeysyms()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(int, message);
    DialogFixture f; // A: column 2 holds "A"
    CXEdit *field = f.editor().columnField(2);
    field->setFocus();
    field->selectAll();
    field->insert(typed); // as a paste does
    // Typing alone enables Apply, before Enter has turned the text into a keysym.
    QVERIFY(f.dialog().applyButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(f.dialog().m_open);
    // The refused entries: the field, the current column and the key must all be as they were, and
    // Apply afterwards writes the old binding again.
    if (stored.isEmpty()) {
        // Said once, though the field then loses the focus.
        f.editor().noSymbolButton()->setFocus();
        QCOMPARE(f.app.messages.ids(), std::vector<int>{message});
        QCOMPARE(f.app.messages.shown[0].args, std::vector<std::string>{typed.toStdString()});
        QCOMPARE(f.editor().columnText(2), QString("A")); // the field keeps its keysym
        QCOMPARE(f.editor().column(), 1);
        f.dialog().applyButton()->click();
        QCOMPARE(f.keyA().m_binding.bindingText(), std::string("R 61@a 41@A 0@NoSymbol 0@NoSymbol"));
        return;
    }
    QVERIFY(f.app.messages.shown.empty());
    // The part after the @ is what the field shows: "e9@eacute" is stored, "eacute" displayed.
    QCOMPARE(f.editor().columnText(2), stored.section('@', 1));
    QCOMPARE(f.editor().column(), 2);
    QVERIFY(f.editor().columnRadio(2)->isChecked());
    // For a keysym the table lacks, this is empty: the list must not keep another name selected,
    // which Use Selected would then put into the column.
    QCOMPARE(f.selectedName(), selected);
    f.dialog().applyButton()->click();
    QCOMPARE(QString::fromStdString(f.keyA().m_binding.bindingText()),
             "R 61@a " + stored + " 0@NoSymbol 0@NoSymbol");
    QVERIFY(f.app.messages.shown.empty());
}

// The X keycodes again are the scan codes plus 8: 25 - 8 = 17 = 0x11 for W, and 39 - 8 = 31 = 0x1F
// for S, the numbers the lines begin with.
void TestKeysymDialog::keysymsOutsideTheTableKeepTheirValues_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("xKeycode");
    QTest::addColumn<QString>("line"); // the key's line in the bundled de.kbf
    QTest::newRow("W: U017F in column 3") << int(Qt::Key_W) << 25 << "11=R 77@w 57@W 100017f@U017F a7@section";
    QTest::newRow("S: U017F and U1E9E") << int(Qt::Key_S) << 39 << "1F=R 73@s 53@S 100017f@U017F 1001e9e@U1E9E";
}

void TestKeysymDialog::keysymsOutsideTheTableKeepTheirValues()
{
    QFETCH(int, qtKey);
    QFETCH(int, xKeycode);
    QFETCH(QString, line);
    test::BundledFrame f;
    QVERIFY(f.opened);
    // Makes sure first that the bundled file holds this very line; the comparison at the end is
    // built from it.
    QVERIFY(f.original.find(line.toStdString() + "\n") != std::string::npos);
    f.press(qtKey, quint32(xKeycode));
    f.frame->openKeysymDialog();
    f.app.messages.shown.clear();
    CKeysymDlg &dialog = *f.frame->keysymDialog();
    // Choosing the column of a keysym X knows but the table lacks is no error.
    dialog.editor()->columnRadio(3)->click();
    QCOMPARE(dialog.editor()->columnText(3), QString("U017F"));
    QVERIFY(f.app.messages.shown.empty());
    dialog.editor()->modifierBox(ModRepeat)->click(); // the one change
    dialog.applyButton()->click();
    QVERIFY(f.doc().OnFileSave());
    QString changed = line;
    // Repeat was the only modifier, so clicking it off leaves None, and the one letter after the
    // equals sign turns from R to N: "11=R 77@w" becomes "11=N 77@w". The four columns stay as
    // they are.
    changed.replace(line.indexOf('=') + 1, 1, "N");
    // Exactly one changed line in the whole file: saving must keep every other key as it was, as
    // well as the values of this one that are not in the table.
    QCOMPARE(f.changedLines(), QStringList{line + " => " + changed});
    QVERIFY(f.app.messages.shown.empty());
}

// Typed into the column that is current already, the column's new keysym
// is the one the list shows: Use Selected puts it, not the old one, back.
void TestKeysymDialog::theListFollowsTheCurrentColumnTypedInto()
{
    // Column 1 stays current throughout, so no change of column can move the list here; the entry
    // itself has to make the list locate the new keysym.
    DialogFixture f; // A: column 1 holds "a" and is current
    QCOMPARE(f.editor().column(), 1);
    QCOMPARE(f.selectedName(), QString("a"));
    CXEdit *field = f.editor().columnField(1);
    field->setFocus();
    field->selectAll();
    field->insert(QString::fromUtf8("é")); // as typing or a paste does
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(f.editor().columnText(1), QString("eacute"));
    QCOMPARE(f.selectedName(), QString("eacute"));
    f.editor().useSelectedButton()->click();
    QCOMPARE(f.editor().columnText(1), QString("eacute"));
}

QTEST_MAIN(TestKeysymDialog)
#include "tst_keysym_dialog.moc"
