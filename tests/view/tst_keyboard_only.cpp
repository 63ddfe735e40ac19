// The editor from the keyboard alone and through assistive technology: the
// keys the keyboard view shares with the window, the shortcuts and why a
// command is off, the status bar, and the controls of the dialogs whichever
// way they are set.
#include "frame_fixture.h"

#include "platform/string_ids.h"
#include "view/compose/compose_dialog.h"
#include "view/editors/binding_editor.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_list.h"
#include "view/editors/column_field.h"
#include "view/editors/keysym_page.h"
#include "view/editors/modifier_page.h"
#include "view/frame/command_ids.h"
#include "macros/macro_chooser_record.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/editors/key_capture_dialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QWizard>

using namespace morva;

// An internal function that QtGui exports and Qt Test itself uses for key events. It offers a key
// to the shortcuts and returns true if one takes it. The declaration has to stay outside a
// namespace and match Qt's signature, or the test does not link.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

// Two character sets in the form loadBytes() reads, with the values in hex. Tests below depend on
// the contents and the order: Latin-1 is the set shown first, eacute is found in it, and Escape is
// the first entry of Misc.
const char *const kKeysyms = "[main]\nLatin-1=x\nMisc=x\n"
                             "[Latin-1]\nA=41\nEacute=c9\na=61\neacute=e9\n"
                             "[Misc]\nEscape=ff1b\n";

// A key pressed as the window gets it: the shortcuts first, then the
// focused control.
void type(int qtKey, quint32 xKeycode, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The Qt key and the modifiers decide about a shortcut. The X keycode matters further down,
    // for a key that goes on to the control.
    if (qt_sendShortcutOverrideEvent(focus, 0, qtKey, mods, QString(), false, 1)) {
        // A shortcut took it; its command runs from the event loop.
        QCoreApplication::processEvents();
        // A key taken as a shortcut is not sent to the control as well, or Ctrl+K would also reach
        // the keyboard view as the key K.
        return;
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, xKeycode, 0, 0);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, xKeycode, 0, 0);
    // The press may have moved the focus, as Ctrl+Tab does, so the release goes to the widget that
    // has it now, and to the old one if none has.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : focus, &release);
}

// A frame ready for key presses: keysyms loaded, window active and the focus in the keyboard view.
// Dialogs that come through answerDialog are rejected at once and their names noted in opened.
struct KeyboardFixture : test::FrameFixture {
    KeyboardFixture()
    {
        app.app.m_keysyms.loadBytes(kKeysyms);
        frame->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and type() needs it.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        view().setFocus();
        answerDialog = [this](QDialog &d) {
            // Object name and class name are joined, so a test compares the beginning of the text
            // with the object name it expects.
            opened << d.objectName() + d.metaObject()->className();
            return int(QDialog::Rejected);
        };
    }
    ~KeyboardFixture()
    {
        // Menus opened by F10 or a mnemonic are still open when a test ends. They are closed one
        // by one here, before the base class takes the frame down.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    QString text(int id) { return QString::fromLocal8Bit(app.app.text(id)); }
    QString status() { return frame->statusBar()->currentMessage(); }
    QStringList opened;
};

// The checkable control's toggle action, as a screen reader runs it.
void toggleThroughAccessibility(QWidget *control)
{
    // Goes through the accessible interface alone, with no click and no key, so a control that
    // reacts just to those is found out. The action has to be among those offered before it is
    // run.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

} // namespace

class TestKeyboardOnly : public QObject {
    Q_OBJECT
private slots:
    void keysInTheViewFollowTheRule_data();
    void keysInTheViewFollowTheRule();
    void shortcutsWorkOrSayWhyTheyAreOff_data();
    void shortcutsWorkOrSayWhyTheyAreOff();
    void aCommandThatIsOffSaysWhyInItsToolTip();
    void undoAndRedoKeysWorkInTheView_data();
    void undoAndRedoKeysWorkInTheView();
    void designModeBindsNoKeyOfAShortcut();
    void theStatusBarReadsOutWhatWasDone();
    void layoutKeysMoveAndResizeTheSelectedOutline_data();
    void layoutKeysMoveAndResizeTheSelectedOutline();
    void tabSelectsOutlinesInRowOrder_data();
    void tabSelectsOutlinesInRowOrder();
    void withoutArrowMoveTabAndDeleteAreKeysToBind();
    void deleteKeyDeletesAfterTheQuestion();
    void ctrlDDuplicatesTheSelectedOutline();
    void everyRadioTakesEffectHoweverItIsChecked_data();
    void everyRadioTakesEffectHoweverItIsChecked();
    void modifierBoxesEnableApplyThroughAccessibility();
    void theCaptureWindowHasAWayOutThatIsNoKey();
    void aModifierIsCapturedAloneNotWithAnotherKey();
    void enterOnTheTriggerPageGoesToNext();
    void applyLeavesTheFocusWithTheColumns();
    void theMacroFieldTakesNoTyping();
    void theCharacterSetBoxIsNamedByItsLabel();
    void aCharacterSetIsChosenFromTheOpenListsEntry();
    void aKeysymSelectedThroughAccessibilityIsTheOneUsed();
    void aColumnSetThroughTheTextInterfaceIsTaken_data();
    void aColumnSetThroughTheTextInterfaceIsTaken();
    void keysymItemsDescribeTheirCharacter();
};

// The X keycode is the scan code plus 8: 38 gives 0x1E, the cap of A. The small layout has no cap
// for Tab or F6, so they select nothing, yet the focus must stay in the view because they are keys
// of the keyboard.
void TestKeyboardOnly::keysInTheViewFollowTheRule_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("xKeycode");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("selectedScan"); // the cap selected after, 0 none
    QTest::addColumn<bool>("keepsFocus");
    QTest::addColumn<QString>("menu"); // the menu that opened, empty none
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    QTest::newRow("a letter selects its cap") << int(Qt::Key_A) << 38 << none << 0x1E << true << "";
    QTest::newRow("Tab is a key of the keyboard") << int(Qt::Key_Tab) << 23 << none << 0 << true << "";
    QTest::newRow("Escape is a key of the keyboard") << int(Qt::Key_Escape) << 9 << none << 0x01 << true << "";
    QTest::newRow("F6 is a key of the keyboard") << int(Qt::Key_F6) << 72 << none << 0 << true << "";
    QTest::newRow("Ctrl+Tab leaves the view") << int(Qt::Key_Tab) << 23 << ctrl << 0 << false << "";
    // Qt reports Tab with Shift as Key_Backtab, so the row sends that with both modifiers set.
    QTest::newRow("Ctrl+Shift+Tab leaves backwards") << int(Qt::Key_Backtab) << 23 << (ctrl | int(Qt::ShiftModifier)) << 0
                                                     << false << "";
    QTest::newRow("F10 opens the first menu") << int(Qt::Key_F10) << 76 << none << 0 << true << "&File";
    QTest::newRow("Alt+K opens the Keyboard menu") << int(Qt::Key_K) << 45 << alt << 0 << true << "&Keyboard";
    QTest::newRow("Alt+A is no mnemonic: A is selected") << int(Qt::Key_A) << 38 << alt << 0x1E << true << "";
    QTest::newRow("Ctrl+A is no shortcut: A is selected") << int(Qt::Key_A) << 38 << ctrl << 0x1E << true << "";
}

void TestKeyboardOnly::keysInTheViewFollowTheRule()
{
    QFETCH(int, qtKey);
    QFETCH(int, xKeycode);
    QFETCH(int, mods);
    QFETCH(int, selectedScan);
    QFETCH(bool, keepsFocus);
    QFETCH(QString, menu);
    KeyboardFixture f;
    type(qtKey, quint32(xKeycode), Qt::KeyboardModifiers(mods));
    CItemW *selected = f.view().selectedItem();
    QCOMPARE(selected ? selected->m_scanCode : 0, selectedScan);
    // An open menu may hold the focus itself, and that does not count as having left the view.
    QCOMPARE(f.view().hasFocus() || QApplication::activePopupWidget(), keepsFocus);
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(popup ? popup->title() : QString(), menu);
    // Inside the view F6 is a key like the others, as its row shows. Outside it the same key is
    // the way back, which is tested in the rows where the focus has left.
    if (!keepsFocus) {
        // F6 comes back from wherever the focus went.
        QVERIFY(QApplication::focusWidget());
        type(Qt::Key_F6, 72);
        QVERIFY(f.view().hasFocus());
    }
}

// A row expects either a dialog, given by the start of its name, or a reason in the status bar,
// never both.
void TestKeyboardOnly::shortcutsWorkOrSayWhyTheyAreOff_data()
{
    QTest::addColumn<bool>("design");
    QTest::addColumn<bool>("selectA");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("opened"); // the dialog that opened, empty none
    QTest::addColumn<int>("whyOff");     // the reason the status bar gives, 0 none
    const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+K: keysym dialog") << false << true << int(Qt::Key_K) << ctrl << "keysymDialog" << 0;
    QTest::newRow("Ctrl+K without a key") << false << false << int(Qt::Key_K) << ctrl << "" << int(sid::OffNoKeySelected);
    QTest::newRow("Ctrl+K in design mode") << true << false << int(Qt::Key_K) << ctrl << "" << int(sid::OffInDesignMode);
    QTest::newRow("Ctrl+Shift+C: compose sequences") << false << false << int(Qt::Key_C) << ctrlShift << "composeDialog" << 0;
    QTest::newRow("Ctrl+M: macro bindings") << false << false << int(Qt::Key_M) << ctrl << "macroDialog" << 0;
    QTest::newRow("Ctrl+M in design mode") << true << false << int(Qt::Key_M) << ctrl << "" << int(sid::OffInDesignMode);
    QTest::newRow("Ctrl+S in design mode") << true << false << int(Qt::Key_S) << ctrl << "" << int(sid::OffInDesignMode);
    QTest::newRow("Ctrl+S with nothing to save") << false << false << int(Qt::Key_S) << ctrl << "" << int(sid::OffNothingToSave);
    QTest::newRow("Ctrl+O in design mode") << true << false << int(Qt::Key_O) << ctrl << "" << int(sid::OffInDesignMode);
    QTest::newRow("Ctrl+G in mapping mode") << false << false << int(Qt::Key_G) << ctrl << "" << int(sid::OffInMappingMode);
}

void TestKeyboardOnly::shortcutsWorkOrSayWhyTheyAreOff()
{
    QFETCH(bool, design);
    QFETCH(bool, selectA);
    QFETCH(int, qtKey);
    QFETCH(int, mods);
    QFETCH(QString, opened);
    QFETCH(int, whyOff);
    KeyboardFixture f;
    if (selectA)
        type(Qt::Key_A, 38);
    if (design)
        f.frame->commands().trigger(cmd::DesignMode);
    f.view().setFocus();
    // onIdle brings the commands up to date with the mode and the selection. The bar is cleared
    // after it, so the text read later comes from the key press.
    f.frame->onIdle();
    f.frame->statusBar()->clearMessage();
    // Keycode 0 will do, since these keys are meant to be taken as shortcuts before the view sees
    // them.
    type(qtKey, 0, Qt::KeyboardModifiers(mods));
    QString seen = f.opened.join(",");
    // The keysym dialog is kept by the frame and stays open after the command, so it is looked up
    // there and not in opened.
    if (f.frame->keysymDialog())
        seen = f.frame->keysymDialog()->objectName();
    QVERIFY2(opened.isEmpty() ? seen.isEmpty() : seen.startsWith(opened), qPrintable(seen));
    QCOMPARE(f.status(), whyOff ? f.text(whyOff) : QString());
    // A key of a shortcut is no key to bind, nor a reason for a message box.
    QVERIFY(f.app.messages.shown.empty());
}

// When a command goes off, the reason takes the place of its tool tip and fills its status tip.
// When it comes on again, the old tool tip is back and the status tip is empty.
void TestKeyboardOnly::aCommandThatIsOffSaysWhyInItsToolTip()
{
    KeyboardFixture f;
    QAction *save = f.frame->commands().action(cmd::FileSave);
    // Save is off for an unchanged keyboard, so a change is needed before its normal tool tip can
    // be read.
    f.doc().SetModifiedFlag();
    f.frame->onIdle();
    QVERIFY(save->isEnabled());
    const QString onTip = save->toolTip();
    f.frame->commands().trigger(cmd::DesignMode);
    f.frame->onIdle();
    QVERIFY(!save->isEnabled());
    QCOMPARE(save->toolTip(), f.text(sid::OffInDesignMode));
    QCOMPARE(save->statusTip(), f.text(sid::OffInDesignMode));
    f.frame->commands().trigger(cmd::MappingMode);
    f.frame->onIdle();
    QCOMPARE(save->toolTip(), onTip);
    QVERIFY(save->statusTip().isEmpty());
}

// The edited column tells which binding key A has after the press: false is the old one, left by
// an undo, and true the changed one, left by a redo. The redo rows undo first so that there is a
// step to redo.
void TestKeyboardOnly::undoAndRedoKeysWorkInTheView_data()
{
    QTest::addColumn<bool>("design");
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("xKeycode");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("edited");
    const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (bool design : {false, true}) {
        const char *mode = design ? " in design mode" : " in mapping mode";
        QTest::addRow("Ctrl+Z undoes%s", mode) << design << false << int(Qt::Key_Z) << 52 << ctrl << false;
        QTest::addRow("Ctrl+Shift+Z redoes%s", mode) << design << true << int(Qt::Key_Z) << 52 << ctrlShift << true;
        QTest::addRow("Ctrl+Y redoes%s", mode) << design << true << int(Qt::Key_Y) << 29 << ctrl << true;
    }
}

void TestKeyboardOnly::undoAndRedoKeysWorkInTheView()
{
    QFETCH(bool, design);
    QFETCH(bool, undoFirst);
    QFETCH(int, qtKey);
    QFETCH(int, xKeycode);
    QFETCH(int, mods);
    QFETCH(bool, edited);
    KeyboardFixture f;
    auto binding = [&f] { return f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(); };
    const std::string before = binding();
    // One edit and so one step of the history, made in mapping mode. The design rows show that it
    // can be undone and redone from the other mode too.
    QVERIFY(f.doc().setKeyBinding(0x1E, CXsym("S 62@b 42@B")));
    const std::string after = binding();
    QVERIFY(after != before);
    if (design)
        f.frame->commands().trigger(cmd::DesignMode);
    if (undoFirst)
        QVERIFY(f.frame->commands().trigger(cmd::EditUndo));
    f.view().setFocus();
    f.frame->onIdle();
    // Counted just before the press, so a key bound by the shortcut's letter would show as one
    // more.
    const size_t keys = f.doc().keys().size();
    type(qtKey, static_cast<quint32>(xKeycode), Qt::KeyboardModifiers(mods));
    QCOMPARE(binding(), edited ? after : before);
    // The letter of the shortcut binds no key in design mode.
    QCOMPARE(f.doc().keys().size(), keys);
    QVERIFY(f.app.messages.shown.empty());
    // The menu names the step that Undo or Redo would take.
    f.frame->onIdle();
    QAction *undo = f.frame->commands().action(cmd::EditUndo);
    QAction *redo = f.frame->commands().action(cmd::EditRedo);
    // With a single step in the history, exactly one of the two commands can be on.
    QCOMPARE(undo->isEnabled(), edited);
    QCOMPARE(redo->isEnabled(), !edited);
    // The menu text has %1 where the name of the step goes, here the name for a change of keysyms.
    QCOMPARE(undo->text(), edited ? f.text(sid::UndoStep).replace("%1", f.text(sid::StepKeysyms)) : f.text(sid::UndoNothing));
    QCOMPARE(redo->text(), edited ? f.text(sid::RedoNothing) : f.text(sid::RedoStep).replace("%1", f.text(sid::StepKeysyms)));
    // Nothing left to take: the key says why it does nothing.
    f.frame->statusBar()->clearMessage();
    // The same direction is tried again: Ctrl+Y after a redo, Ctrl+Z after an undo. The history
    // has no further step that way, so the binding stays as it is and the status bar gives the
    // reason.
    if (edited)
        type(Qt::Key_Y, 29, Qt::ControlModifier);
    else
        type(Qt::Key_Z, 52, Qt::ControlModifier);
    QCOMPARE(binding(), edited ? after : before);
    QCOMPARE(f.status(), f.text(edited ? sid::OffNothingToRedo : sid::OffNothingToUndo));
}

void TestKeyboardOnly::designModeBindsNoKeyOfAShortcut()
{
    KeyboardFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().setFocus();
    const size_t keys = f.doc().keys().size();
    // Right Ctrl is bound already: held for a shortcut it shows no box,
    // the status bar says it; the letter binds nothing.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0, 0);
    // Sent straight to the view, past the shortcuts, because a modifier pressed alone is no
    // shortcut. Keycode 105 is right Ctrl, which has an outline in the small layout.
    QApplication::sendEvent(&f.view(), &ctrl);
    type(Qt::Key_B, 56, Qt::ControlModifier);
    QCOMPARE(f.doc().keys().size(), keys);
    QVERIFY(f.app.messages.shown.empty());
    // F10 binds its key and opens the menus.
    type(Qt::Key_F10, 76);
    QCOMPARE(f.doc().keys().size(), keys + 1);
    QVERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
}

// What the bar shows must also be its accessible description, where a screen reader finds it. This
// is checked twice, after saving and after Apply in the keysym dialog.
void TestKeyboardOnly::theStatusBarReadsOutWhatWasDone()
{
    KeyboardFixture f;
    f.doc().SetModifiedFlag();
    f.frame->onIdle();
    type(Qt::Key_S, 39, Qt::ControlModifier);
    QVERIFY(!f.doc().IsModified());
    QVERIFY2(f.status().contains("small.kbf"), qPrintable(f.status()));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.frame->statusBar());
    QVERIFY(bar);
    QCOMPARE(bar->text(QAccessible::Description), f.status());
    // The keysym dialog's Apply says which key it changed.
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CKeysymDlg &dialog = *f.frame->keysymDialog();
    // Puts a name into column 2, so that apply() has a change to make and to report.
    dialog.editor()->dropName(2, "eacute");
    dialog.apply();
    QCOMPARE(f.status(), QString::fromLocal8Bit(f.app.services.strings->format(sid::StatusKeyApplied, {"A"})));
    QCOMPARE(bar->text(QAccessible::Description), f.status());
}

namespace {
// Tells which window the radio button sits in. The table stores the value as int and the test
// casts it back, so the type needs no meta-type declaration.
enum class Host { KeysymDialog, KeysymPage, ModifierPage, MacroBinding };
}

// Combines three ways of checking a radio with the columns 2 to 4 and the radios 1 to 7. Column 1
// has no row because the editor starts there, so choosing it would prove nothing.
void TestKeyboardOnly::everyRadioTakesEffectHoweverItIsChecked_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("how");
    const QStringList ways{"toggle action", "setChecked", "mnemonic"};
    for (const QString &how : ways) {
        for (int k = 2; k <= 4; ++k) {
            // The keysym dialog gets no mnemonic rows, so it has six rows where the keysym page
            // has nine.
            if (how != "mnemonic")
                QTest::addRow("keysym dialog, column %d, %s", k, qPrintable(how)) << int(Host::KeysymDialog) << k << how;
            QTest::addRow("keysym page, column %d, %s", k, qPrintable(how)) << int(Host::KeysymPage) << k << how;
        }
        for (int i = 1; i < 8; ++i) {
            QTest::addRow("modifier page, radio %d, %s", i, qPrintable(how)) << int(Host::ModifierPage) << i << how;
            QTest::addRow("macro binding, radio %d, %s", i, qPrintable(how)) << int(Host::MacroBinding) << i << how;
        }
    }
}

void TestKeyboardOnly::everyRadioTakesEffectHoweverItIsChecked()
{
    QFETCH(int, host);
    QFETCH(int, index);
    QFETCH(QString, how);
    KeyboardFixture f;
    // Checks the radio in one of the three ways and waits until it is checked. The window is shown
    // first, and for a mnemonic also activated, because Qt matches a mnemonic in the active
    // window.
    auto check = [&how](QRadioButton *radio, QWidget *window) {
        window->show();
        QVERIFY(radio->isEnabled());
        if (how == "toggle action") {
            toggleThroughAccessibility(radio);
        } else if (how == "setChecked") {
            radio->setChecked(true);
        } else {
            // Its mnemonic: the shortcut the label names, in the window it is in.
            const QString label = radio->text();
            // The mnemonic is the letter after the ampersand: a label "&Shift" would give Alt+S. A
            // label without one fails here, before any key is sent.
            const int amp = label.indexOf('&');
            QVERIFY2(amp >= 0, qPrintable(label));
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(focus, label.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
        }
        // A mnemonic clicks the way the mouse does, a moment later.
        QTRY_VERIFY2(radio->isChecked(), qPrintable(radio->text() + " focus: " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()) + " active: " + (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString()) + " modal: " + (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString())));
    };
    switch (Host(host)) {
    case Host::KeysymDialog:
    case Host::KeysymPage: {
        // Owns the page made below. The keysym dialog belongs to the frame, so in that case this
        // stays empty and nothing is deleted twice.
        std::unique_ptr<QWidget> owner;
        CBindingEditor *editor = nullptr;
        if (Host(host) == Host::KeysymDialog) {
            type(Qt::Key_A, 38);
            f.frame->openKeysymDialog();
            editor = f.frame->keysymDialog()->editor();
            check(editor->columnRadio(index), f.frame->keysymDialog());
        } else {
            auto *page = new CXsymPp(f.app.app);
            owner.reset(page);
            // No wizard runs the page here, so its initialization, which a wizard would do on
            // showing it, is called by hand.
            page->initializePage();
            editor = page->editor();
            check(editor->columnRadio(index), page);
        }
        QCOMPARE(editor->column(), index);
        // The next name goes into that column, not into column 1.
        const QString before = editor->columnText(1);
        // A checked radio is not proof enough. A name is put in to see that the editor really
        // writes to the new column and leaves column 1 as it was.
        editor->keysymList()->setCurrentRow(0);
        editor->useSelected();
        QCOMPARE(editor->columnText(index), editor->keysymList()->item(0)->text());
        QCOMPARE(editor->columnText(1), before);
        break;
    }
    case Host::ModifierPage: {
        ComposeList none;
        CPropSh wizard(f.app.app, none, "Compose");
        CBuildPp &page = *wizard.m_modifierPage;
        wizard.show();
        // The first key, A with scan code 0x1E, is captured before the radio is tried, since
        // check() accepts an enabled radio and no other.
        page.firstKeyButton()->click();
        page.firstKeyDialog()->capture(0x1E);
        check(page.modifierRadio(index), &wizard);
        QCOMPARE(page.m_modifierIndex, index);
        // The name is looked up with the radio's index, so the order of the radios and of
        // kModifierRadioNames must stay in step.
        QCOMPARE(page.m_modifierName, std::string(CBuildPp::kModifierRadioNames[static_cast<size_t>(index)]));
        break;
    }
    case Host::MacroBinding: {
        CRecordKey dialog(f.app.app, f.doc());
        dialog.initialize();
        // Replaces the macro chooser, so no further dialog opens: choose() gets its record back
        // with Greeting as the chosen macro.
        dialog.chooseMacro = [](MacroChooserRecord &record) { record.setChosen("Greeting"); };
        dialog.choose();
        dialog.keyList()->setCurrentRow(1);
        check(dialog.modifierRadio(index), &dialog);
        // By now a macro, a key and a modifier have been chosen, and OK has to be on before
        // accept() is called.
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.accept();
        // The letters stand in the order of the radios: index 1 is S, 2 is C, 3 is the digit 1 and
        // 7 the digit 5. Adding or moving a radio means changing this string too.
        QCOMPARE(dialog.m_modifierLetter, std::string(1, "NSC12345"[index]));
        break;
    }
    }
}

// The Shift box is toggled without a mouse click. Apply still has to come on, and apply() has to
// write Shift into the binding of the key.
void TestKeyboardOnly::modifierBoxesEnableApplyThroughAccessibility()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CKeysymDlg &dialog = *f.frame->keysymDialog();
    QVERIFY(!dialog.applyButton()->isEnabled());
    toggleThroughAccessibility(dialog.editor()->modifierBox(ModShift));
    QVERIFY(dialog.applyButton()->isEnabled());
    dialog.apply();
    QVERIFY(f.doc().keyOfScanCode(0x1E)->m_binding.isSet(ModShift));
    // Loading a key is no edit.
    dialog.LoadKey(f.doc().keyOfScanCode(0x1));
    // Loading sets the boxes from the other key's binding, and that must not turn Apply on as a
    // user's toggle does.
    QVERIFY(!dialog.applyButton()->isEnabled());
}

void TestKeyboardOnly::theCaptureWindowHasAWayOutThatIsNoKey()
{
    KeyboardFixture f;
    CFirstKey capture(f.app.app, f.frame.get());
    int reports = 0;
    // Counts the captures reported, so that leaving the window can be shown to report none.
    connect(&capture, &CKeyCaptureDlg::captured, [&] { ++reports; });
    // The window says how to leave it.
    QLabel *wayOut = capture.findChild<QLabel *>("captureWayOut");
    QVERIFY(wayOut);
    QCOMPARE(wayOut->text(), f.text(sid::CaptureWayOut));
    // Ctrl held with Escape cancels.
    capture.openCapture();
    // Ctrl must not be reported as the captured key at its press, since Escape may still follow.
    // The count is 0 after both presses.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 37, 0, 0);
    QApplication::sendEvent(&capture, &ctrl);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier, 9, 0, 0);
    QApplication::sendEvent(&capture, &escape);
    QCOMPARE(reports, 0);
    QVERIFY(!capture.m_open);
    QVERIFY(!capture.isVisible());
    // Escape alone is a key.
    capture.openCapture();
    // The same Escape without Ctrl is captured as a key and raises the count to 1.
    QKeyEvent plainEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    QApplication::sendEvent(&capture, &plainEscape);
    QCOMPARE(reports, 1);
    // The Cancel button, for the mouse and assistive technology, never
    // takes the focus: no key of the keyboard presses it.
    capture.openCapture();
    auto *cancel = capture.findChild<QPushButton *>("captureCancel");
    QVERIFY(cancel);
    QCOMPARE(cancel->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(cancel);
    // Pressed through its accessible action, Cancel closes the window without a report: the count
    // stays at the 1 left by the plain Escape.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!capture.m_open);
    QCOMPARE(reports, 1);
}

void TestKeyboardOnly::aModifierIsCapturedAloneNotWithAnotherKey()
{
    KeyboardFixture f;
    CFirstKey capture(f.app.app, f.frame.get());
    // -1 is no scan code, so it remains as long as nothing has been reported.
    int seen = -1;
    connect(&capture, &CKeyCaptureDlg::captured, [&] { seen = capture.m_scanCode; });
    // Shift held with A: A is the key.
    capture.openCapture();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
    QApplication::sendEvent(&capture, &shift);
    // The press of Shift reports nothing, because another key may follow while it is held. Here A
    // follows, and its keycode 38 gives 0x1E.
    QCOMPARE(seen, -1);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38, 0, 0);
    QApplication::sendEvent(&capture, &a);
    QCOMPARE(seen, 0x1E);
}

void TestKeyboardOnly::enterOnTheTriggerPageGoesToNext()
{
    KeyboardFixture f;
    ComposeList none;
    CPropSh wizard(f.app.app, none, "Compose");
    wizard.show();
    CBuildPp &page = *wizard.m_modifierPage;
    // Both trigger keys are captured first, A (0x1E) and E (0x12), so the page has what it needs
    // before Enter is tried.
    page.firstKeyButton()->click();
    page.firstKeyDialog()->capture(0x1E);
    page.secondKeyButton()->click();
    page.secondKeyDialog()->capture(0x12);
    wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&wizard));
    // The focus is put on the second key's button on purpose. Enter there must go on to the next
    // page and not press the button, which would open the capture window again.
    page.secondKeyButton()->setFocus();
    QTest::keyClick(page.secondKeyButton(), Qt::Key_Return);
    QVERIFY(!page.secondKeyDialog()->m_open);
    QCOMPARE(wizard.currentPage(), static_cast<QWizardPage *>(wizard.m_keysymPage));
}

void TestKeyboardOnly::applyLeavesTheFocusWithTheColumns()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CKeysymDlg &dialog = *f.frame->keysymDialog();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    toggleThroughAccessibility(dialog.editor()->columnRadio(2));
    dialog.editor()->dropName(2, "eacute");
    // Space presses Apply while it has the focus. When a focused button is disabled, Qt passes the
    // focus on to the next widget, which could be Help. The focus is expected back at the radio of
    // the column being edited.
    dialog.applyButton()->setFocus();
    QTest::keyClick(dialog.applyButton(), Qt::Key_Space);
    // The array counts from 0, so index 1 is column 2.
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.m_keysymName[1], std::string("eacute"));
    QWidget *focus = dialog.focusWidget();
    QVERIFY(focus);
    QVERIFY2(focus != dialog.helpButton(), "the focus went on to Help");
    QCOMPARE(focus, static_cast<QWidget *>(dialog.editor()->columnRadio(2)));
}

void TestKeyboardOnly::theMacroFieldTakesNoTyping()
{
    KeyboardFixture f;
    CRecordKey dialog(f.app.app, f.doc());
    dialog.initialize();
    QVERIFY(dialog.macroField()->isReadOnly());
    // Keys are sent to the field although it is read-only, because the macro comes from the
    // chooser and typing must not put a name there.
    QTest::keyClicks(dialog.macroField(), "Greeting");
    QVERIFY(dialog.macroField()->text().isEmpty());
    // It does not look like a field to type into: the window's colour, not
    // the one editable fields have, is behind its text.
    const QColor behind = dialog.macroField()->palette().color(QPalette::Active, QPalette::Base);
    // The field's Base has to equal the dialog's Window colour, and the check after it makes sure
    // that this differs from what an ordinary line edit shows.
    QCOMPARE(behind, dialog.palette().color(QPalette::Active, QPalette::Window));
    QVERIFY(behind != QApplication::palette("QLineEdit").color(QPalette::Active, QPalette::Base));
}

void TestKeyboardOnly::theCharacterSetBoxIsNamedByItsLabel()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    QComboBox *box = f.frame->keysymDialog()->editor()->charsetBox();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // The ampersand marks the mnemonic and the colon leads to the box. Neither belongs in a spoken
    // name, so both are taken off before comparing.
    QCOMPARE(iface->text(QAccessible::Name), f.text(sid::CharacterSetLabel).remove('&').remove(':'));
    QCOMPARE(iface->text(QAccessible::Value), QString("Latin-1"));
    // Read before the list was ever opened: its entry of the choice is selected.
    QAccessibleInterface *list = iface->child(0);
    // The first child is the drop-down's list, which has to have its entries before it is shown
    // for the first time.
    QVERIFY(list && list->childCount() > 0);
    QStringList selected;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->state().selected)
            selected << list->child(i)->text(QAccessible::Name);
    QCOMPARE(selected, QStringList{"Latin-1"});
}

// As a screen reader finds it: the drop-down's list is its child and the
// list's entries are the sets; the entry selected is chosen.
void TestKeyboardOnly::aCharacterSetIsChosenFromTheOpenListsEntry()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CBindingEditor *editor = f.frame->keysymDialog()->editor();
    QComboBox *box = editor->charsetBox();
    // Qt emits activated for a choice made by the user and not for setCurrentIndex(). A count of 1
    // therefore shows that the entry was chosen as a user chooses it, and just once.
    int activated = 0;
    connect(box, &QComboBox::activated, box, [&activated] { ++activated; });
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // The list may appear a moment after the action, so the test waits for it, and later in the
    // same way for its closing.
    QTRY_VERIFY(box->view()->isVisible());
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *list = iface->child(0);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), iface->text(QAccessible::Name));
    QCOMPARE(iface->indexOfChild(list), 0);
    QAccessibleInterface *misc = nullptr;
    QStringList entries;
    for (int i = 0; i < list->childCount(); ++i) {
        entries << list->child(i)->text(QAccessible::Name);
        if (entries.last() == "Misc")
            misc = list->child(i);
    }
    QCOMPARE(entries, (QStringList{"Latin-1", "Misc"}));
    QVERIFY(misc->actionInterface());
    // Runs the first action that the entry offers, which has to choose the set and close the list.
    misc->actionInterface()->doAction(misc->actionInterface()->actionNames().first());
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(activated, 1);
    QCOMPARE(iface->text(QAccessible::Value), QString("Misc"));
    QCOMPARE(iface->text(QAccessible::Name), f.text(sid::CharacterSetLabel).remove('&').remove(':'));
    // The keysym list has followed the choice: Escape is the first entry of Misc.
    QCOMPARE(editor->keysymList()->item(0)->text(), QString("Escape"));
}

// A screen reader's toggle selects a keysym without making it current:
// Use Selected puts the selected one.
void TestKeyboardOnly::aKeysymSelectedThroughAccessibilityIsTheOneUsed()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CBindingEditor *editor = f.frame->keysymDialog()->editor();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(editor->keysymList());
    QAccessibleInterface *eacute = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        if (list->child(i)->text(QAccessible::Name) == "eacute")
            eacute = list->child(i);
    }
    QVERIFY(eacute && eacute->actionInterface());
    eacute->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(eacute->state().selected);
    QVERIFY(editor->useSelectedButton()->isEnabled());
    editor->useSelectedButton()->click();
    // No column was chosen in this test, so the name goes into column 1, where the editor starts.
    QCOMPARE(editor->columnText(1), QString("eacute"));
}

// A character is turned into its keysym name, é into eacute, while the field reads out the
// character. Text that names no keysym leaves column 2 of key A at A, which it held before.
void TestKeyboardOnly::aColumnSetThroughTheTextInterfaceIsTaken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keysym");      // what column 2 holds after
    QTest::addColumn<QString>("description"); // what its field reads out
    QTest::addColumn<bool>("refused");
    QTest::newRow("a character") << QString::fromUtf8("é") << "eacute" << QString::fromUtf8("é") << false;
    QTest::newRow("a keysym name") << "Escape" << "Escape" << "Escape" << false;
    QTest::newRow("no keysym") << "bogus!" << "A" << "A" << true;
}

// A screen reader or voice control sets the field's text through its text
// interface, with no Enter and no focus change: the entry is taken at once,
// as typed text is when it ends, and a refused one is said once.
void TestKeyboardOnly::aColumnSetThroughTheTextInterfaceIsTaken()
{
    QFETCH(QString, text);
    QFETCH(QString, keysym);
    QFETCH(QString, description);
    QFETCH(bool, refused);
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CKeysymDlg *dialog = f.frame->keysymDialog();
    CBindingEditor *editor = dialog->editor();
    QVERIFY(!dialog->applyButton()->isEnabled());
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(editor->columnField(2));
    QVERIFY(field->editableTextInterface());
    // Replaces the whole text, from position 0 to its length, so nothing of the old entry is left
    // to mix with the new one.
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(), text);
    QTRY_COMPARE(editor->columnText(2), keysym);
    // Lets pending events run before the messages are counted, so that a refusal said a second
    // time would be noticed.
    QCoreApplication::processEvents();
    // The binding behind the field must have taken the name as well, not just the text on the
    // screen.
    QCOMPARE(QString::fromStdString(editor->binding().m_keysymName[1]), keysym);
    QCOMPARE(field->text(QAccessible::Description), description);
    // A refused entry changes nothing, so Apply stays off and one message is shown. An accepted
    // one turns Apply on and shows none.
    QCOMPARE(dialog->applyButton()->isEnabled(), !refused);
    QCOMPARE(f.app.messages.shown.size(), size_t(refused ? 1 : 0));
}

void TestKeyboardOnly::keysymItemsDescribeTheirCharacter()
{
    KeyboardFixture f;
    type(Qt::Key_A, 38);
    f.frame->openKeysymDialog();
    CXlist *list = f.frame->keysymDialog()->editor()->keysymList();
    // Matches the whole name with its case, so Eacute from the same set is not taken for it.
    auto found = list->findItems("eacute", Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QCOMPARE(found.first()->data(Qt::AccessibleDescriptionRole).toString(), QString::fromUtf8("é"));
}

namespace {

// Design mode with the outline of the key index selected and arrow-move on.
void selectForLayoutKeys(test::FrameFixture &f, int keyIndex)
{
    f.frame->commands().trigger(cmd::DesignMode);
    // Room below the small layout: the view's size is the area outlines may
    // be moved in, and design mode fits the window to the keyboard.
    f.frame->resize(f.frame->width(), 700);
    // The new size may reach the view a moment later, so this waits for it. A height of 200 is
    // enough for the lowest rectangle in the table of moves, whose bottom is at 130.
    QTRY_VERIFY(f.view().height() >= 200);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(keyIndex));
    f.frame->onIdle();
    // Arrow-move is switched on last, after an outline is selected and onIdle has brought the
    // commands up to date. The key tests depend on it, so both the trigger and the resulting state
    // are checked.
    QVERIFY(f.frame->commands().trigger(cmd::ArrowMove));
    QVERIFY(viewState().arrowMove);
    f.view().setFocus();
}

} // namespace

// Lets a Rect be a column of the table; the declaration has to come before the first use as one.
Q_DECLARE_METATYPE(morva::Rect)

void TestKeyboardOnly::layoutKeysMoveAndResizeTheSelectedOutline_data()
{
    // The small layout: Esc (10,10)-(50,50) index 0, A (60,10)-(100,50) 1,
    // Right Ctrl 2, Print Screen (180,10)-(220,50) 3, an empty outline
    // (10,60)-(50,100) 4; a grid step of 10.
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("times");
    QTest::addColumn<Rect>("rect");
    QTest::addColumn<int>("refused"); // the status text of the last press, 0 none
    QTest::addColumn<int>("steps");   // to undo
    const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, ctrlShift = shift | ctrl;
    // One press moves the right edge by one grid step: 50 + 10 = 60.
    QTest::newRow("Shift+Right widens") << 4 << int(Qt::Key_Right) << shift << 1 << Rect{10, 60, 60, 100} << 0 << 1;
    QTest::newRow("Shift+Down heightens") << 3 << int(Qt::Key_Down) << shift << 2 << Rect{180, 10, 220, 70} << 0 << 1;
    // From a width of 40, three presses give 30, 20 and 10. The fourth would leave no width and is
    // refused, so the right edge stays at 20.
    QTest::newRow("Shift+Left stops at one step") << 4 << int(Qt::Key_Left) << shift << 4 << Rect{10, 60, 20, 100}
                                                  << int(sid::RefusedTooSmall) << 1;
    QTest::newRow("Shift+Up stops at one step") << 0 << int(Qt::Key_Up) << shift << 4 << Rect{10, 10, 50, 20}
                                                << int(sid::RefusedTooSmall) << 1;
    // The first press brings the right edge to 60, where A begins. Edges may touch, but the second
    // press would overlap A and is refused.
    QTest::newRow("Shift+Right stops at the next outline") << 0 << int(Qt::Key_Right) << shift << 2 << Rect{10, 10, 60, 50}
                                                           << int(sid::RefusedOverlap) << 1;
    // With Ctrl held an overlap is allowed: 50 + 2 * 10 = 70 reaches 10 into A.
    QTest::newRow("Ctrl+Shift+Right covers it") << 0 << int(Qt::Key_Right) << ctrlShift << 2 << Rect{10, 10, 70, 50} << 0 << 1;
    QTest::newRow("Right stops at the next outline") << 0 << int(Qt::Key_Right) << 0 << 2 << Rect{20, 10, 60, 50}
                                                     << int(sid::RefusedOverlap) << 1;
    QTest::newRow("Ctrl+Right moves over it") << 0 << int(Qt::Key_Right) << ctrl << 2 << Rect{30, 10, 70, 50} << 0 << 1;
    // Up would put the top at 0, less than a step from the edge. The refused press changes
    // nothing, so there is no step to undo.
    QTest::newRow("Up keeps a step from the edge") << 0 << int(Qt::Key_Up) << 0 << 1 << Rect{10, 10, 50, 50}
                                                   << int(sid::RefusedOutOfArea) << 0;
    QTest::newRow("Down") << 4 << int(Qt::Key_Down) << 0 << 3 << Rect{10, 90, 50, 130} << 0 << 1;
}

void TestKeyboardOnly::layoutKeysMoveAndResizeTheSelectedOutline()
{
    QFETCH(int, keyIndex);
    QFETCH(int, qtKey);
    QFETCH(int, mods);
    QFETCH(int, times);
    QFETCH(Rect, rect);
    QFETCH(int, refused);
    QFETCH(int, steps);
    KeyboardFixture f;
    selectForLayoutKeys(f, keyIndex);
    const size_t keys = f.doc().keys().size();
    const Rect before = f.doc().outlineWithKeyIndex(keyIndex)->m_rect;
    const quint32 xKey = qtKey == Qt::Key_Left ? 113 : qtKey == Qt::Key_Right ? 114 : qtKey == Qt::Key_Up ? 111 : 116;
    // The bar is cleared before each press, so the status compared below belongs to the last one.
    for (int i = 0; i < times; ++i) {
        f.frame->statusBar()->clearMessage();
        type(qtKey, xKey, Qt::KeyboardModifiers(mods));
    }
    QCOMPARE(f.doc().outlineWithKeyIndex(keyIndex)->m_rect, rect);
    QCOMPARE(f.status(), refused ? f.text(refused) : QString());
    // The outline stays selected, no key was bound and no box shown.
    QCOMPARE(f.view().selectedOutline(), f.doc().outlineWithKeyIndex(keyIndex));
    QCOMPARE(f.doc().keys().size(), keys);
    QVERIFY(f.app.messages.shown.empty());
    // The presses of one outline are one step to undo.
    for (int i = 0; i < steps; ++i)
        QVERIFY(f.doc().undo());
    // After those steps the history is empty, which shows that neither switching to design mode
    // nor selecting the outline added a step of its own.
    QVERIFY(!f.doc().canUndo());
    QCOMPARE(f.doc().outlineWithKeyIndex(keyIndex)->m_rect, before);
}

void TestKeyboardOnly::tabSelectsOutlinesInRowOrder_data()
{
    // -1 is an outline added last at the end of the first row: the order
    // is the rows', not the list's.
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("back");
    QTest::addColumn<int>("to");
    QTest::newRow("Tab along the row") << 1 << false << 2;
    QTest::newRow("Tab to the outline added last") << 3 << false << -1;
    QTest::newRow("Tab to the next row") << -1 << false << 4;
    QTest::newRow("Tab from the last wraps") << 4 << false << 0;
    QTest::newRow("Shift+Tab along the row") << 2 << true << 1;
    QTest::newRow("Shift+Tab to the row above") << 4 << true << -1;
    QTest::newRow("Shift+Tab from the first wraps") << 0 << true << 4;
}

void TestKeyboardOnly::tabSelectsOutlinesInRowOrder()
{
    QFETCH(int, from);
    QFETCH(bool, back);
    QFETCH(int, to);
    KeyboardFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // The new outline comes last in the document's list, but its place at 230, 10 puts it in the
    // first row, right of Print Screen. The order by rows is therefore 0, 1, 2, 3, the new one, 4.
    const int late = f.doc().newOutlineAt(230, 10)->m_keyIndex;
    QCOMPARE(f.doc().outlineWithKeyIndex(late)->m_rect.top, 10);
    // The key index of the added outline is known once it exists, so the table's -1 is exchanged
    // for it here and in the expected value.
    selectForLayoutKeys(f, from == -1 ? late : from);
    const int expected = to == -1 ? late : to;
    const size_t keys = f.doc().keys().size();
    if (back)
        type(Qt::Key_Backtab, 23, Qt::ShiftModifier);
    else
        type(Qt::Key_Tab, 23);
    QCOMPARE(f.view().selectedOutline()->m_keyIndex, expected);
    // With arrow-move on, Tab selects and must not be bound as a key; the test after this one
    // shows the opposite with it off.
    QCOMPARE(f.doc().keys().size(), keys);
    QVERIFY(f.app.messages.shown.empty());
    QVERIFY(f.view().hasFocus());
    // Assistive technology sees the selected outline as selected.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&f.view());
    QVERIFY(view);
    const auto &outlines = f.doc().outlines();
    // The accessible children follow the document's list and not the order by rows, so child i
    // belongs to outline i. Just the expected one may be reported as selected.
    QCOMPARE(view->childCount(), int(outlines.size()));
    for (int i = 0; i < view->childCount(); ++i)
        QCOMPARE(view->child(i)->state().selected, outlines[static_cast<size_t>(i)].m_keyIndex == expected);
}

void TestKeyboardOnly::withoutArrowMoveTabAndDeleteAreKeysToBind()
{
    KeyboardFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // Outline 4 is the empty one, so the next key pressed is bound to it.
    f.view().selectOutline(f.doc().outlineWithKeyIndex(4));
    f.view().setFocus();
    type(Qt::Key_Tab, 23);
    // Keycode 23 less 8 is 0x0F, the scan code of Tab.
    const CKeyW *tab = f.doc().keyOfScanCode(0x0F);
    QVERIFY(tab);
    QCOMPARE(tab->m_keyIndex, 4);
    QVERIFY(f.view().hasFocus());
    // Delete binds to a new outline: none is left unbound.
    type(Qt::Key_Delete, 119);
    QVERIFY(f.doc().keyOfScanCode(0x153));
    // The small layout has five outlines. Delete, with the extended scan code 0x153, brings its
    // own and makes six.
    QCOMPARE(f.doc().outlines().size(), size_t(6));
}

void TestKeyboardOnly::deleteKeyDeletesAfterTheQuestion()
{
    KeyboardFixture f;
    selectForLayoutKeys(f, 1);
    // Outline 1 belongs to key A, so deleting it asks first. No keeps the outline; after Yes the
    // outline and its key are gone together.
    f.app.messages.answers[sid::DeleteOutlineOfKey] = MessageAnswer::No;
    type(Qt::Key_Delete, 119);
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::DeleteOutlineOfKey});
    QVERIFY(f.doc().outlineWithKeyIndex(1));
    f.app.messages.answers[sid::DeleteOutlineOfKey] = MessageAnswer::Yes;
    type(Qt::Key_Delete, 119);
    QVERIFY(!f.doc().outlineWithKeyIndex(1));
    QVERIFY(!f.doc().keyOfScanCode(0x1E));
    QVERIFY(!f.doc().keyOfScanCode(0x153)); // Delete itself was not bound
}

void TestKeyboardOnly::ctrlDDuplicatesTheSelectedOutline()
{
    KeyboardFixture f;
    // Off in mapping mode, and it says why.
    f.frame->onIdle();
    type(Qt::Key_D, 40, Qt::ControlModifier);
    QCOMPARE(f.status(), f.text(sid::OffInMappingMode));
    f.frame->commands().trigger(cmd::DesignMode);
    f.view().selectOutline(f.doc().outlineWithKeyIndex(2)); // Right Ctrl, 60 wide
    f.view().setFocus();
    f.frame->onIdle();
    const size_t keys = f.doc().keys().size(), outlines = f.doc().outlines().size();
    type(Qt::Key_D, 40, Qt::ControlModifier);
    QCOMPARE(f.doc().outlines().size(), outlines + 1);
    QCOMPARE(f.doc().keys().size(), keys); // D was not bound
    const CRectTr *copy = f.view().selectedOutline();
    // The copy is the last in the document's list and also the selected one. It keeps the width of
    // 60 and starts where Print Screen ends, so it runs from 220 to 280.
    QCOMPARE(copy, &f.doc().outlines().back());
    // Right of Right Ctrl is Print Screen; the copy goes past it.
    QCOMPARE(copy->m_rect, (Rect{220, 10, 280, 50}));
    // No key belongs to the copy yet, which is why the key pressed at the end of the test can be
    // bound to it.
    QCOMPARE(copy->m_assigned, 0);
    QCOMPARE(f.doc().undoNameId(), int(sid::StepDuplicateOutline));
    // Assistive technology finds the copy, selected.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&f.view());
    QCOMPARE(view->childCount(), int(outlines + 1));
    // Children count from 0, so the number of outlines before the copy is the index of the copy.
    QAccessibleInterface *last = view->child(int(outlines));
    QVERIFY(last->state().selected);
    QCOMPARE(last->rect().size(), trueRect(*copy).size());
    // The menu item sits in the Edit menu of design mode.
    QAction *duplicate = f.frame->commands().action(cmd::DuplicateOutline);
    QCOMPARE(duplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Finds the menu that holds the command and requires Undo in the same menu, which identifies
    // the Edit menu without relying on its title.
    bool inEdit = false;
    for (QAction *menu : f.frame->menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(duplicate))
            inEdit = menu->menu()->actions().contains(f.frame->commands().action(cmd::EditUndo));
    QVERIFY(inEdit);
    // Then bound by pressing a key no outline has.
    f.view().setFocus();
    type(Qt::Key_B, 56);
    // Keycode 56 less 8 is 0x30, the scan code of B. It has to land on the selected copy and not
    // on another outline.
    QCOMPARE(f.doc().keyOfScanCode(0x30)->m_keyIndex, copy->m_keyIndex);
}

QTEST_MAIN(TestKeyboardOnly)
#include "tst_keyboard_only.moc"
