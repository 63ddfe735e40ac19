/*
 * Tests the dialogs for layout templates, grid steps, keyboard settings and layout names by
 * typing, clicking and accepting as a user would, then reading widgets and result fields. Tests of
 * a dialog alone build it on a TestApp, whose recorded messages and help requests they can
 * inspect. Tests of a command's effect on the document use a FrameFixture: the command opens the
 * dialog, and the answerDialog callback fills it in and returns its result. The tests build their
 * own fixture, so none depends on what another left behind.
 */
#include "frame_fixture.h"

#include "view/frame/command_ids.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/dialogs/layout_name_dialog.h"
#include "app/help_request.h"
#include "platform/help_file.h"
#include "platform/string_ids.h"
#include "view/widgets/mnemonic_text.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace morva;

// Qt Test runs the private slots by itself. A slot ending in _data supplies the rows for the slot
// of the same name without that ending, so the two must be renamed together.
class TestLayoutDialogs : public QObject {
    Q_OBJECT
private slots:
    void templatesListLayoutFilesByBaseName();
    void aTemplateSelectedThroughAccessibilityIsChosen();
    void gridStepsOutsideFiveToTwentyAreRefused_data();
    void gridStepsOutsideFiveToTwentyAreRefused();
    void gridCommandKeepsGridPositions();
    void settingsLockKeysExcludeEachOther();
    void settingsCommandMarksOnlyChanges();
    void settingsShowTheDescriptionWhole();
    void settingsLockBoxesSayWhatTheyDo_data();
    void settingsLockBoxesSayWhatTheyDo();
    void layoutNameFilterAndLength();
    void layoutNameInUseIsRefused();
    void helpButtonsAskForTheirDialog_data();
    void helpButtonsAskForTheirDialog();
};

void TestLayoutDialogs::templatesListLayoutFilesByBaseName()
{
    test::TestApp t;
    // The names cover the cases of the listing: an extension in capitals still counts and the name
    // comes out in lower case, only the last extension is cut (us.intl.kbt gives us.intl), and
    // other extensions are left out.
    for (const char *f : {"PC105.KBT", "us.intl.kbt", "notes.txt", "small.kbf"})
        t.write(f, "x");
    QCOMPARE(CAvtempl::templateNames(QString::fromStdString(t.dir())), (QStringList{"pc105", "us.intl"}));
    CAvtempl dialog(t.app);
    QVERIFY(!dialog.okButton()->isEnabled());
    dialog.templateList()->setCurrentRow(1);
    QVERIFY(dialog.okButton()->isEnabled());
    dialog.accept();
    QCOMPARE(dialog.m_chosen, std::string("us.intl"));
}

void TestLayoutDialogs::aTemplateSelectedThroughAccessibilityIsChosen()
{
    // A screen reader selects a line through its Toggle action; the current
    // line stays where it was.
    test::TestApp t;
    for (const char *f : {"pc105.kbt", "us.intl.kbt"})
        t.write(f, "x");
    CAvtempl dialog(t.app);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Child 1 is the second line, counted from 0. The query can return null, so the pointer is
    // tested before use.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(dialog.templateList());
    QAccessibleInterface *usIntl = list ? list->child(1) : nullptr;
    QVERIFY(usIntl && usIntl->actionInterface());
    QCOMPARE(usIntl->text(QAccessible::Name), QString("us.intl"));
    usIntl->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(dialog.templateList()->item(1)->isSelected());
    // With the current row elsewhere, accept() can only find us.intl through the selection;
    // reading the current row would give a wrong name or none.
    QVERIFY(dialog.templateList()->currentRow() != 1);
    QVERIFY(dialog.okButton()->isEnabled());
    dialog.accept();
    QCOMPARE(dialog.m_chosen, std::string("us.intl"));
}

void TestLayoutDialogs::gridStepsOutsideFiveToTwentyAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The rows take each limit and its neighbour outside: 4 and 21 are refused, 5 and 20 accepted.
    QTest::newRow("4") << "4" << false;
    QTest::newRow("21") << "21" << false;
    QTest::newRow("5") << "5" << true;
    QTest::newRow("20") << "20" << true;
    // The field holds two characters, so 123 stays 12, which lies within the limits.
    QTest::newRow("a third digit cannot be typed") << "123" << true;
}

void TestLayoutDialogs::gridStepsOutsideFiveToTwentyAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    test::TestApp t;
    CGridSet dialog(t.app, 10, 10);
    dialog.xEdit()->clear();
    QTest::keyClicks(dialog.xEdit(), typed);
    QVERIFY(dialog.xEdit()->text().size() <= 2);
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // A refusal must show a message and an accepted step must show none, so an empty message list
    // goes with acceptance.
    QCOMPARE(t.messages.shown.empty(), accepted);
    if (accepted)
        QCOMPARE(dialog.m_xStep, typed.left(2).toInt());
}

void TestLayoutDialogs::gridCommandKeepsGridPositions()
{
    test::FrameFixture f;
    f.frame->commands().trigger(cmd::DesignMode);
    // Stands in for the user while the command runs. The cast is unchecked, so this callback must
    // be in place only for a command that opens CGridSet.
    f.answerDialog = [](QDialog &d) {
        auto &grid = static_cast<CGridSet &>(d);
        grid.xEdit()->setText("20");
        grid.yEdit()->setText("20");
        grid.accept();
        return grid.result();
    };
    QVERIFY(f.frame->commands().trigger(cmd::GridStep));
    QCOMPARE(f.doc().gridStepX(), 20);
    const CRectTr *a = f.doc().outlineWithKeyIndex(1);
    // A key keeps its place in grid units and its pixels are worked out again from the new step:
    // 6, 1, 10, 5 times 20 gives 120, 20, 200, 100.
    QCOMPARE(a->m_grid, (Rect{6, 1, 10, 5}));
    QCOMPARE(a->m_rect, (Rect{120, 20, 200, 100}));
}

void TestLayoutDialogs::settingsLockKeysExcludeEachOther()
{
    test::TestApp t;
    CSetting dialog(t.app);
    // Both Num Lock values are passed as true, which the rule forbids: Local Num Lock wins, and
    // the other box is cleared and disabled.
    dialog.setValues("n", "d", true, true, false, false);
    QVERIFY(!dialog.unlatchedNumLockBox()->isChecked());
    QVERIFY(!dialog.unlatchedNumLockBox()->isEnabled());
    // Unchecking Local Num Lock frees the other box but does not bring back the check it lost.
    QTest::mouseClick(dialog.localNumLockBox(), Qt::LeftButton);
    QVERIFY(!dialog.localNumLockBox()->isChecked());
    QVERIFY(dialog.unlatchedNumLockBox()->isEnabled());
    QVERIFY(!dialog.unlatchedNumLockBox()->isChecked());
    QTest::mouseClick(dialog.unlatchedNumLockBox(), Qt::LeftButton);
    QVERIFY(!dialog.localNumLockBox()->isEnabled());
    // The rule works in both directions for values set by the program, not just for clicks.
    dialog.setValues("n", "d", false, true, false, false);
    QVERIFY(!dialog.localNumLockBox()->isEnabled());
    // A name of 24 characters fits; a 25th cannot be typed.
    dialog.nameEdit()->clear();
    QTest::keyClicks(dialog.nameEdit(), QString(25, 'n'));
    QCOMPARE(dialog.nameEdit()->text().size(), 24);
}

// A desktop layout's description in French is long: the field shows it whole.
void TestLayoutDialogs::settingsShowTheDescriptionWhole()
{
    test::FrameFixture f("morva.fra.nls");
    CSetting dialog(f.app.app);
    const std::string description = "Français (variante obsolète, touches mortes Sun), du bureau";
    // The literal is UTF-8 while the dialog takes text in the local 8-bit encoding, so it is
    // converted first.
    dialog.setValues("fr", QString::fromUtf8(description.c_str()).toLocal8Bit().toStdString(), false, false, false, false);
    // The field gets its final width from the layout when the dialog is shown; measured earlier,
    // the width would mean nothing.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *field = dialog.descriptionEdit();
    QVERIFY2(field->width() > field->fontMetrics().horizontalAdvance(field->text()),
             qPrintable(QString("%1 for %2").arg(field->width()).arg(field->fontMetrics().horizontalAdvance(field->text()))));
}

void TestLayoutDialogs::settingsLockBoxesSayWhatTheyDo_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("help");
    // Each row pairs a string bundle with the help file of the same language, because the box
    // labels are searched for in the help text.
    QTest::newRow("English") << "MORVA.NLS" << "solden.hlp";
    QTest::newRow("German") << "morva.deu.nls" << "solden.deu.hlp";
    QTest::newRow("French") << "morva.fra.nls" << "solden.fra.hlp";
    QTest::newRow("Spanish") << "morva.esp.nls" << "solden.esp.hlp";
    QTest::newRow("Japanese") << "morva.jpn.nls" << "solden.jpn.hlp";
}

// Each lock box says in its tool tip what it does, and the dialog's help
// topic names Local Num Lock and Unlatched Caps Lock as the boxes do; the
// rule between the two Num Lock boxes holds however a box is checked.
void TestLayoutDialogs::settingsLockBoxesSayWhatTheyDo()
{
    QFETCH(QString, bundle);
    QFETCH(QString, help);
    test::FrameFixture f(qPrintable(bundle));
    CSetting dialog(f.app.app);
    QStringList tips;
    // The boxes stand in the same order as the string ids they are compared with below.
    for (QCheckBox *box : {dialog.localNumLockBox(), dialog.unlatchedNumLockBox(), dialog.unlatchedScrollLockBox(),
                           dialog.unlatchedCapsLockBox()})
        tips << box->toolTip();
    QCOMPARE(tips, (QStringList{QString::fromLocal8Bit(f.app.app.text(sid::LocalNumLockTip)),
                                QString::fromLocal8Bit(f.app.app.text(sid::UnlatchedNumLockTip)),
                                QString::fromLocal8Bit(f.app.app.text(sid::UnlatchedScrollLockTip)),
                                QString::fromLocal8Bit(f.app.app.text(sid::UnlatchedCapsLockTip))}));
    // Four different tips are required; a text missing for several boxes would otherwise pass the
    // comparison above as equal empty strings.
    QCOMPARE(QSet<QString>(tips.begin(), tips.end()).size(), 4);
    HelpFile file;
    QVERIFY(file.load(MORVA_RUNTIME_DIR "/" + help.toStdString()));
    const HelpTopic *topic = file.topic(kDialogHelpBase + 148 + 1000000);
    QVERIFY(topic);
    const QString html = QString::fromUtf8(topic->html);
    for (QCheckBox *box : {dialog.localNumLockBox(), dialog.unlatchedCapsLockBox()}) {
        // The mnemonic marker is taken out of the label, as it would keep the words from matching
        // the help text.
        const QString words = withoutMnemonic(box->text());
        QVERIFY2(html.contains(words), qPrintable(words));
    }
    // Local Num Lock through assistive technology's toggle turns the other off.
    dialog.setValues("n", "d", false, false, false, false);
    QAccessibleInterface *local = QAccessible::queryAccessibleInterface(dialog.localNumLockBox());
    local->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(dialog.localNumLockBox()->isChecked());
    QVERIFY(!dialog.unlatchedNumLockBox()->isEnabled());
}

void TestLayoutDialogs::settingsCommandMarksOnlyChanges()
{
    test::FrameFixture f;
    // Accepts the dialog untouched: the command has to compare values, since OK alone must not
    // mark the document as modified.
    f.answerDialog = [](QDialog &d) { static_cast<CSetting &>(d).accept(); return int(QDialog::Accepted); };
    QVERIFY(f.frame->commands().trigger(cmd::KeyboardSettings));
    QVERIFY(!f.doc().IsModified());
    f.answerDialog = [](QDialog &d) {
        auto &s = static_cast<CSetting &>(d);
        s.nameEdit()->setText("Renamed");
        s.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::KeyboardSettings));
    QVERIFY(f.doc().IsModified());
    QCOMPARE(f.doc().keyboardName(), std::string("Renamed"));
}

void TestLayoutDialogs::layoutNameFilterAndLength()
{
    test::TestApp t;
    CLdirDlg dialog(t.app);
    QVERIFY(!dialog.okButton()->isEnabled());
    // Space, dot and hyphen are dropped one by one and the rest is kept, so the typing gives abc1.
    QTest::keyClicks(dialog.nameEdit(), "a b.c-1");
    QCOMPARE(dialog.nameEdit()->text(), QString("abc1"));
    QVERIFY(dialog.okButton()->isEnabled());
    // Four characters are there already and the limit is eight, so 2345 goes in and 67 is lost.
    QTest::keyClicks(dialog.nameEdit(), "234567");
    QCOMPARE(dialog.nameEdit()->text(), QString("abc12345"));
    // A full field must still accept deletion.
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Backspace);
    QCOMPARE(dialog.nameEdit()->text(), QString("abc1234"));

    // Pasting and dropping insert text the same way; the rule holds for them.
    dialog.nameEdit()->clear();
    dialog.nameEdit()->insert("../../tm");
    QCOMPARE(dialog.nameEdit()->text(), QString("tm"));
    // Filtering comes before the length limit: xykbt99999 is left after filtering, and the six
    // free places take xykbt9. Cutting first would spend places on the slash, the space and the
    // dot.
    dialog.nameEdit()->insert("/x y.kbt99999");
    QCOMPARE(dialog.nameEdit()->text(), QString("tmxykbt9"));
    dialog.nameEdit()->setText("../up");
    QCOMPARE(dialog.nameEdit()->text(), QString("up"));
}

void TestLayoutDialogs::layoutNameInUseIsRefused()
{
    test::TestApp t;
    // The wording of the refusal is compared below, so the real strings are loaded. The services
    // point into the table held by t.app.
    t.app.m_resources.loadFile("MORVA.NLS", {MORVA_RUNTIME_DIR});
    t.services.strings = &t.app.m_resources.strings();
    t.write("a.kbf", "[main]\nKeyboardLayout=PC105.kbt\n");
    t.write("b.kbf", "[main]\nKeyboardLayout=us.kbt\n");
    // A keyboard file that names no layout is still listed, with a single space in place of the
    // name.
    t.write("c.kbf", "[keys]\n");
    CLdirDlg dialog(t.app);
    QCOMPARE(dialog.keyboardList()->count(), 3);
    // A line is the layout name in lower case without its extension, a tab, then the keyboard
    // file: PC105.kbt in a.kbf gives pc105 and a.kbf.
    QCOMPARE(dialog.keyboardList()->item(0)->text(), QString("pc105\ta.kbf"));
    QCOMPARE(dialog.keyboardList()->item(2)->text(), QString(" \tc.kbf"));
    QTest::keyClicks(dialog.nameEdit(), "us");
    // A refused name leaves the dialog unaccepted, shows the reason, disables OK and marks the
    // line that uses the name, here b.kbf in row 1.
    dialog.accept();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(dialog.messageText(), QString("The layout name us is already used by another keyboard file."));
    QVERIFY(!dialog.okButton()->isEnabled());
    QCOMPARE(dialog.keyboardList()->currentRow(), 1);
    // Any edit of the name withdraws the refusal: us becomes us2, the message and the marked line
    // go, and OK works again.
    QTest::keyClicks(dialog.nameEdit(), "2");
    QVERIFY(dialog.okButton()->isEnabled());
    QVERIFY(dialog.messageText().isEmpty());
    QCOMPARE(dialog.keyboardList()->currentRow(), -1);
    // Capitals are another name: the listed names are lower case.
    dialog.nameEdit()->setText("US");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_newName, std::string("US"));

    // A keyboard of a folder of its own names the layouts of that folder.
    QTemporaryDir own;
    QVERIFY(writeFileAtomically(own.filePath("mine.kbf").toStdString(), "[main]\nKeyboardLayout=lay7.kbt\n"));
    CLdirDlg ownFolder(t.app, nullptr, own.path().toStdString());
    // One line shows that the given folder replaces the application's own, which holds three
    // keyboards.
    QCOMPARE(ownFolder.keyboardList()->count(), 1);
    QCOMPARE(ownFolder.keyboardList()->item(0)->text(), QString("lay7\tmine.kbf"));
}

void TestLayoutDialogs::helpButtonsAskForTheirDialog_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<uint>("context");
    // The context is 0x20000 plus the dialog's number plus 1000000; for the templates, 147 is
    // 0x93, hence 0x20093.
    QTest::newRow("templates") << 147 << 0x20093u + 1000000u;
    QTest::newRow("grid") << 144 << 0x20090u + 1000000u;
    QTest::newRow("settings") << 148 << 0x20094u + 1000000u;
    QTest::newRow("layout name") << 149 << 0x20095u + 1000000u;
}

void TestLayoutDialogs::helpButtonsAskForTheirDialog()
{
    QFETCH(int, dialog);
    QFETCH(uint, context);
    test::TestApp t;
    std::unique_ptr<HelpedDialog> d;
    switch (dialog) {
    case 147: d = std::make_unique<CAvtempl>(t.app); break;
    case 144: d = std::make_unique<CGridSet>(t.app, 10, 10); break;
    case 148: d = std::make_unique<CSetting>(t.app); break;
    // Takes 149, the one row without a case of its own; a new row needs a case, or it would test
    // CLdirDlg.
    default: d = std::make_unique<CLdirDlg>(t.app); break;
    }
    QTest::mouseClick(d->helpButton(), Qt::LeftButton);
    QTest::keyClick(d.get(), Qt::Key_F1);
    // A failed comparison leaves the function, so the two requests are read only when both exist.
    // The button makes the first and F1 the second.
    QCOMPARE(t.help.requests.size(), size_t(2));
    QCOMPARE(t.help.requests[0].second, context);
    QCOMPARE(t.help.requests[1].second, context);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestLayoutDialogs)
#include "tst_layout_dialogs.moc"
