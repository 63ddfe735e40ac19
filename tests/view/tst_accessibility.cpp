// What assistive technology sees of the editor: a named button per key cap
// and per outline, with a press action that selects like a click; named
// read-out fields; no control without a name; selection announced.
#include "frame_fixture.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/dialogs/export_picture_dialog.h"
#include "view/dialogs/install_dialogs.h"
#include "view/dialogs/print_preview_dialog.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/editors/dead_keys_dialog.h"
#include "view/editors/find_character_dialog.h"
#include "view/editors/go_to_key_dialog.h"
#include "view/editors/try_keyboard_dialog.h"
#include "view/editors/keysym_file_editor.h"

#include "platform/string_ids.h"
#include "view/frame/command_ids.h"
#include "view/editors/binding_editor.h"
#include "view/editors/column_field.h"
#include "view/editors/keysym_dialog.h"
#include "view/frame/modifier_views.h"
#include "view/keyboard/keyboard_accessible.h"

#include <QAccessible>
#include <algorithm>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QPrinter>

using namespace morva;

namespace {

QStringList childNames(QAccessibleInterface *parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

void press(QAccessibleInterface *part)
{
    QAccessibleActionInterface *actions = part->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
}

// Every interface below root that a user can see, with the path to it. A
// closed menu's entries count too: a screen reader lists them all.
void collect(QAccessibleInterface *node, const QString &path, QList<QPair<QString, QAccessibleInterface *>> &out,
             bool closedMenu = false)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || (child->state().invisible && !closedMenu))
            continue;
        const QString here = path + "/" + QString::number(child->role(), 16) + ":" + child->text(QAccessible::Name);
        out << qMakePair(here, child);
        collect(child, here, out, closedMenu);
    }
}

// Recorded accessibility events: (type, name of the object it concerns).
QList<QPair<QAccessible::Event, QString>> g_events;
void recordEvent(QAccessibleEvent *event)
{
    if (QAccessibleInterface *iface = event->accessibleInterface())
        g_events << qMakePair(event->type(), iface->text(QAccessible::Name));
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void mappingModeListsANamedButtonPerKey();
    void designModeListsAnObjectPerOutline();
    void selectionIsAnnounced();
    void noVisibleControlIsUnnamed();
    void noControlOfADialogIsUnnamed_data();
    void noControlOfADialogIsUnnamed();
    void keysymsAreReadAsTheyAreSeen_data();
    void keysymsAreReadAsTheyAreSeen();
    void eachToolbarButtonIsListedOnce();
    void aMenuEntryThatOpensADialogAnswersAtOnce_data();
    void aMenuEntryThatOpensADialogAnswersAtOnce();
};

void TestAccessibility::mappingModeListsANamedButtonPerKey()
{
    test::FrameFixture f;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&f.view());
    QVERIFY(view);
    QCOMPARE(view->text(QAccessible::Name), QString("Keyboard"));
    // What each key types (a letter by its capital), else the key's name;
    // with the desktop's labels on the caps, the labels from morva.ini
    // ("Alpha"), else the key's name; names in the interface's words.
    QCOMPARE(childNames(view), (QStringList{"Esc", "A", "Right Ctrl", "Print Screen"}));
    QVERIFY(f.frame->commands().trigger(cmd::KeyLabelsOnCaps));
    QCOMPARE(childNames(view), (QStringList{"Esc", "Alpha", "Right Ctrl", "Print Screen"}));
    QVERIFY(f.frame->commands().trigger(cmd::KeyLabelsOnCaps));
    QAccessibleInterface *a = view->child(1);
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(view->indexOfChild(a), 1);
    QCOMPARE(a->parent(), view);
    QVERIFY(!a->state().selected);
    QCOMPARE(a->rect().size(), f.itemWithScanCode(0x1E)->m_rect.size());
    QCOMPARE(view->childAt(a->rect().center().x(), a->rect().center().y()), a);
    // The desktop's label, then the binding as the read-out shows it.
    QCOMPARE(a->text(QAccessible::Description),
             QString("Key label on the desktop: Alpha; Column 1: a; Column 2: A; Column 3: NoSymbol; Column 4: NoSymbol; "
                     "Modifiers: Repeat"));

    press(a);
    QCOMPARE(f.view().selectedItem(), f.itemWithScanCode(0x1E));
    QVERIFY(a->state().selected);
    QVERIFY(!view->child(0)->state().selected);
    // The read-out fields are named by their headings and read their values.
    CModx *readout = f.frame->findChild<CModx *>();
    QAccessibleInterface *column1 = QAccessible::queryAccessibleInterface(readout->fieldLabel(1019));
    QCOMPARE(column1->text(QAccessible::Name), QString("Column 1"));
    QCOMPARE(column1->text(QAccessible::Description), QString("a"));
}

void TestAccessibility::designModeListsAnObjectPerOutline()
{
    test::FrameFixture f;
    QVERIFY(f.frame->commands().trigger(cmd::DesignMode));
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&f.view());
    QCOMPARE(view->childCount(), 5);
    QCOMPARE(childNames(view), (QStringList{"Esc", "Alpha", "Right Ctrl", "Prnt Scrn", "Outline without a key"}));
    QAccessibleInterface *ctrl = view->child(2);
    QCOMPARE(ctrl->text(QAccessible::Description), QString("Scan code 0x11d, at column 11, row 1 of the grid"));
    press(ctrl);
    QCOMPARE(f.view().selectedOutline(), &f.doc().outlines()[2]);
    QVERIFY(ctrl->state().selected);
    // The lower pane follows, as after a click.
    QCOMPARE(f.frame->modcap()->scanCodeText(), QString("0x11d"));

    // Back in mapping mode the same interfaces stand for the key caps.
    QVERIFY(f.frame->commands().trigger(cmd::MappingMode));
    QCOMPARE(view->childCount(), 4);
    QVERIFY(view->child(0)->isValid());
    QCOMPARE(view->child(0)->role(), QAccessible::Button);
}

void TestAccessibility::selectionIsAnnounced()
{
    test::FrameFixture f;
    setAccessibilityEventSink(recordEvent);
    g_events.clear();
    f.view().setFocus();
    f.press(Qt::Key_A, 38);
    QVERIFY2(g_events.contains(qMakePair(QAccessible::Selection, QString("A"))), qPrintable(QString::number(g_events.size())));
    QVERIFY(g_events.contains(qMakePair(QAccessible::Focus, QString("A"))));
    g_events.clear();
    QVERIFY(f.frame->commands().trigger(cmd::DesignMode));
    press(QAccessible::queryAccessibleInterface(&f.view())->child(0));
    QVERIFY(g_events.contains(qMakePair(QAccessible::Selection, QString("Esc"))));
    // A duplicate is a new part, announced as selected; so is it again
    // once resized, and the outline Tab goes to.
    const QString unbound = QString::fromLocal8Bit(f.app.app.text(sid::OutlineWithoutKey));
    auto announced = [](QAccessible::Event type) {
        return std::count_if(g_events.begin(), g_events.end(), [type](const auto &e) { return e.first == type; });
    };
    g_events.clear();
    f.frame->onIdle();
    QVERIFY(f.frame->commands().trigger(cmd::DuplicateOutline));
    QCOMPARE(announced(QAccessible::ObjectReorder), 1);
    QVERIFY(g_events.contains(qMakePair(QAccessible::Selection, unbound)));
    g_events.clear();
    f.view().resizeSelectedOutline(VkDown);
    QVERIFY(g_events.contains(qMakePair(QAccessible::Selection, unbound)));
    g_events.clear();
    f.view().selectNextOutline(false); // the copy is last on its row, after Print Screen
    QVERIFY(g_events.contains(qMakePair(QAccessible::Selection, QString("Prnt Scrn"))));
    setAccessibilityEventSink(nullptr);
}

void TestAccessibility::noVisibleControlIsUnnamed()
{
    test::FrameFixture f;
    f.frame->recentFiles().add(f.app.path("small.kbf"));
    for (bool design : {false, true}) {
        if (design)
            QVERIFY(f.frame->commands().trigger(cmd::DesignMode));
        QCoreApplication::processEvents(); // the toolbar lays out its new buttons
        QList<QPair<QString, QAccessibleInterface *>> all;
        collect(QAccessible::queryAccessibleInterface(f.frame.get()), "", all);
        // The menus' entries too, as a screen reader opens them.
        for (QAction *menu : f.frame->menuBar()->actions())
            collect(QAccessible::queryAccessibleInterface(menu->menu()), menu->text(), all, true);
        QStringList unnamed;
        QStringList toolButtons;
        for (const auto &[path, iface] : all) {
            const QAccessible::Role role = iface->role();
            if (role == QAccessible::Separator || role == QAccessible::Client || role == QAccessible::Grouping
                || role == QAccessible::Pane || role == QAccessible::LayeredPane || role == QAccessible::NoRole)
                continue;
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << path;
            if (iface->parent() && iface->parent()->role() == QAccessible::ToolBar)
                toolButtons << iface->text(QAccessible::Name);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
        // Each button of the toolbar once.
        QCOMPARE(QSet<QString>(toolButtons.begin(), toolButtons.end()).size(), toolButtons.size());
        QVERIFY(!toolButtons.isEmpty());
    }
}

void TestAccessibility::noControlOfADialogIsUnnamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char *w : {"keysym editor", "desktop layouts", "find character", "try the keyboard", "layout templates", "grid",
                          "install for the desktop", "uninstall from the desktop",
                          "keyboard settings", "dead keys", "go to key", "swap keys", "export picture", "print preview"})
        QTest::newRow(w) << QString(w);
}

// The dialogs a screen reader reaches from the menus: every control that
// can take a value or an action has a name, a drop-down list its label's.
void TestAccessibility::noControlOfADialogIsUnnamed()
{
    QFETCH(QString, window);
    test::FrameFixture f;
    CMorvaApp &app = f.app.app;
    QPrinter printer;
    std::unique_ptr<QDialog> dialog;
    if (window == "keysym editor") {
        auto *editor = new CKeysymFileEditor(app, app.keysymFilePath());
        QVERIFY(editor->load());
        dialog.reset(editor);
    } else if (window == "install for the desktop") {
        dialog = std::make_unique<CInstallDialog>(app, f.doc(), "/nowhere/xkb");
    } else if (window == "uninstall from the desktop") {
        dialog = std::make_unique<CUninstallDialog>(app, std::vector<InstalledXkbLayout>{{"morva_small", "Small", "small.kbf"}},
                                                    "/nowhere/xkb", "morva_small");
    } else if (window == "desktop layouts") {
        dialog = std::make_unique<CDesktopLayoutDialog>(app, std::vector<DesktopLayout>{});
    } else if (window == "try the keyboard") {
        dialog = std::make_unique<CTryKeyboardDlg>(app, f.doc());
    } else if (window == "layout templates") {
        dialog = std::make_unique<CAvtempl>(app);
    } else if (window == "grid") {
        dialog = std::make_unique<CGridSet>(app, 8, 8);
    } else if (window == "keyboard settings") {
        dialog = std::make_unique<CSetting>(app);
    } else if (window == "dead keys") {
        dialog = std::make_unique<CDeadKeysDlg>(app, f.doc(), f.view(), "en_US.UTF-8");
    } else if (window == "go to key") {
        dialog = std::make_unique<CGoToKeyDlg>(app, f.view());
    } else if (window == "export picture") {
        dialog = std::make_unique<CExportPictureDlg>(app, PictureFormat::Pdf);
    } else if (window == "swap keys") {
        f.press(Qt::Key_A, 38);
        dialog = std::make_unique<CSwapKeysDlg>(app, f.view());
    } else if (window == "print preview") {
        dialog = std::make_unique<CPrintPreviewDlg>(app, printer, [](QPrinter &) {});
    } else {
        dialog = std::make_unique<CFindCharDlg>(app, f.doc(), f.view());
    }
    dialog->show();
    QCoreApplication::processEvents();
    QList<QPair<QString, QAccessibleInterface *>> all;
    collect(QAccessible::queryAccessibleInterface(dialog.get()), "", all);
    QStringList unnamed;
    int controls = 0;
    for (const auto &[path, iface] : all) {
        const QAccessible::Role role = iface->role();
        const bool control = role == QAccessible::PushButton || role == QAccessible::EditableText
                             || role == QAccessible::ComboBox || role == QAccessible::List
                             || role == QAccessible::Table || role == QAccessible::Tree
                             || role == QAccessible::RadioButton || role == QAccessible::CheckBox
                             || role == QAccessible::SpinBox;
        controls += control;
        if (control && iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << path;
        // A drop-down list is named by its label, not by its choice.
        if (role == QAccessible::ComboBox && iface->text(QAccessible::Name) == iface->text(QAccessible::Value))
            unnamed << path + " (named by its value)";
    }
    QVERIFY(controls >= 3); // the dialog's field, list and buttons were reached
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
}

void TestAccessibility::keysymsAreReadAsTheyAreSeen_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QStringList>("spoken"); // columns 1 to 4
    QTest::newRow("English") << "MORVA.NLS"
                             << QStringList{QString::fromUtf8("ſ"), "macron below (dead key)", "~", "space"};
    QTest::newRow("German") << "morva.deu.nls"
                            << QStringList{QString::fromUtf8("ſ"), "Makron unten (Tottaste)", "~", "space"};
}

// A sighted user sees the characters a key types, and a dead key's accent:
// the cap, the read-out and the keysym dialog read those, not keysym names;
// a keysym whose character is not heard (space) is read by its name.
void TestAccessibility::keysymsAreReadAsTheyAreSeen()
{
    QFETCH(QString, bundle);
    QFETCH(QStringList, spoken);
    test::FrameFixture f(qPrintable(bundle));
    f.press(Qt::Key_A, 38);
    QVERIFY(f.view().storeBindingIntoSelectedKey(CXsym("R 100017f@U017F fe68@dead_belowmacron 7e@asciitilde 20@space")));
    f.frame->updateAllViews();
    QAccessibleInterface *cap = QAccessible::queryAccessibleInterface(&f.view())->child(1);
    // After what the desktop calls the key, each column as it is seen.
    QStringList parts{QString::fromLocal8Bit(f.app.services.strings->format(sid::CapDesktopLabel, {"Alpha"}))};
    for (int c = 0; c < 4; ++c)
        parts << QString::fromLocal8Bit(f.app.app.text(sid::ReadoutColumn1 + c)) + ": " + spoken[c];
    QVERIFY2(cap->text(QAccessible::Description).startsWith(parts.join("; ") + "; "),
             qPrintable(cap->text(QAccessible::Description)));
    CModx *readout = f.frame->findChild<CModx *>();
    QVERIFY(f.frame->commands().trigger(cmd::KeysymDialog));
    const int fields[] = {FieldColumn1, FieldColumn2, FieldColumn3, FieldColumn4};
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(QAccessible::queryAccessibleInterface(readout->fieldLabel(fields[c - 1]))->text(QAccessible::Description),
                 spoken[c - 1]);
        QCOMPARE(QAccessible::queryAccessibleInterface(f.frame->keysymDialog()->editor()->columnField(c))
                     ->text(QAccessible::Description),
                 spoken[c - 1]);
    }
}

// A mode switch gives the toolbar the other mode's buttons: the old ones
// leave the tree at once, hidden ones included, as a screen reader lists
// them all.
void TestAccessibility::eachToolbarButtonIsListedOnce()
{
    test::FrameFixture f;
    for (int mode : {cmd::DesignMode, cmd::MappingMode}) {
        QVERIFY(f.frame->commands().trigger(mode));
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.frame->toolBar());
        QStringList buttons;
        for (int i = 0; i < bar->childCount(); ++i) {
            const QString name = bar->child(i)->text(QAccessible::Name);
            if (!name.isEmpty()) // separators have none
                buttons << name;
        }
        QVERIFY(buttons.contains("Undo"));
        QVERIFY2(QSet<QString>(buttons.begin(), buttons.end()).size() == buttons.size(), qPrintable(buttons.join(", ")));
    }
}

void TestAccessibility::aMenuEntryThatOpensADialogAnswersAtOnce_data()
{
    QTest::addColumn<int>("command");
    const std::pair<const char *, int> commands[] = {
        {"Open", cmd::FileOpen}, {"Compose Sequences", cmd::ComposeSequences}, {"Macros", cmd::Macros},
        {"Keyboard Settings", cmd::KeyboardSettings}, {"Find Character", cmd::FindCharacter},
        {"New from Desktop Layout", cmd::NewFromDesktopLayout}, {"Keysym Editor", cmd::KeysymEditor},
        {"Install for the Desktop", cmd::InstallForDesktop}, {"Uninstall from the Desktop", cmd::UninstallFromDesktop},
        {"About", cmd::AppAbout}, {"Exit with changes", cmd::AppExit}};
    for (const auto &[name, id] : commands)
        QTest::newRow(name) << id;
}

// A screen reader presses a menu entry and waits for the answer: the
// entry's dialog (or question, or file prompt) runs only once the call has
// returned, from the event loop.
void TestAccessibility::aMenuEntryThatOpensADialogAnswersAtOnce()
{
    QFETCH(int, command);
    test::FrameFixture f;
    f.doc().SetModifiedFlag(true); // Exit asks
    QStringList asked;
    f.answerDialog = [&asked](QDialog &d) {
        asked << d.metaObject()->className();
        return int(QDialog::Rejected);
    };
    f.frame->commands().update();
    QAction *action = f.frame->commands().action(command);
    QAccessibleInterface *entry = nullptr;
    for (QAction *menu : f.frame->menuBar()->actions()) {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu->menu());
        for (int i = 0; list && i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == QString(action->text()).remove('&'))
                entry = list->child(i);
        }
    }
    QVERIFY2(entry && entry->actionInterface(), qPrintable(action->text()));
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto anything = [&] {
        return asked.size() + int(f.app.messages.shown.size()) + int(f.app.prompt.asked.size());
    };
    QCOMPARE(anything(), 0);
    QTRY_VERIFY(anything() > 0);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
