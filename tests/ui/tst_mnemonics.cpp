// Alt and a letter reach one control: in every window, under both bundles,
// no two controls shown together share a mnemonic. A shared one only moves
// the focus between them and chooses nothing.
#include "app/qt_translations.h"
#include "compose/compose_list.h"
#include "macros/macro_chooser_record.h"
#include "macros/macro_store.h"
#include "platform/string_ids.h"
#include "view/compose/compose_dialog.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/dialogs/layout_name_dialog.h"
#include "view/editors/compose_wizard.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/dialogs/export_picture_dialog.h"
#include "view/dialogs/install_dialogs.h"
#include "view/dialogs/print_preview_dialog.h"
#include "view/editors/dead_keys_dialog.h"
#include "view/editors/find_character_dialog.h"
#include "view/editors/go_to_key_dialog.h"
#include "view/editors/try_keyboard_dialog.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/keysym_file_editor.h"
#include "view/editors/keysym_page.h"
#include "view/editors/modifier_page.h"
#include "view/frame/command_ids.h"
#include "view/frame_fixture.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/macros/macro_chooser.h"
#include "view/macros/macro_dialog.h"
#include "view/editors/key_capture_dialog.h"
#include "view/widgets/local_text.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QWizard>

#include <functional>

using namespace morva;
using namespace morva::test;

namespace {

// Takes the character after the first lone ampersand, lowercased so that "&Save" and "clo&se" meet
// on the same letter. Returns a null QChar when the text has no mnemonic, which callers test with
// isNull().
QChar mnemonicOf(const QString &text)
{
    // The bound leaves room to read text[i + 1], so an ampersand at the very end marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled ampersand is a literal one and both characters are skipped: "Save && &Close"
        // passes over the pair and yields 'c'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Mnemonics shared by controls the window shows at the same time, as
// "letter: text, text".
QStringList collisions(QWidget &window)
{
    // Keyed by the lowercased letter, with the full texts as values, so a failure names the
    // controls that clash.
    QMap<QChar, QStringList> seen;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Visibility is judged relative to the window: the hidden pages of a wizard or tab stay
        // out, as they may reuse letters of the page on show.
        if (!w->isVisibleTo(&window))
            continue;
        QString text;
        // A label counts only with a buddy, since Qt gives its ampersand no shortcut otherwise.
        // Other widgets leave text empty and so add nothing.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            text = label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            text = group->title();
        if (QChar m = mnemonicOf(text); !m.isNull())
            seen[m] << text;
    }
    // One entry per letter held by two or more controls, in letter order because QMap is sorted;
    // "&Open" and "&OK" give "o: &Open, &OK", in the order they were found.
    QStringList shared;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (it.value().size() > 1)
            shared << QString(it.key()) + ": " + it.value().join(", ");
    return shared;
}

// The same check for one level of a menu, or for the menu bar's titles. Hidden entries and
// separators are left out, disabled ones count. It does not enter submenus; noMenuSharesAMnemonic
// walks those.
QStringList menuCollisions(const QList<QAction *> &actions)
{
    QMap<QChar, QStringList> seen;
    for (QAction *a : actions)
        if (QChar m = mnemonicOf(a->text()); !m.isNull() && a->isVisible() && !a->isSeparator())
            seen[m] << a->text();
    QStringList shared;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        if (it.value().size() > 1)
            shared << QString(it.key()) + ": " + it.value().join(", ");
    return shared;
}

// A keysym table of one group with two entries, loaded before the dialogs are built.
const char *const kKeysyms = "[main]\nLatin-1=x\n[Latin-1]\nA=41\na=61\n";

// The accessible names below node, a closed menu's entries too, that still
// read a mnemonic: "(U)" after the words.
void namesWithMnemonics(QAccessibleInterface *node, QStringList &found)
{
    // Exactly one character between the brackets, neither a bracket nor a space: "(U)" matches,
    // "(dead key)" does not. "(&U)" does not match either, so the pattern relies on names that
    // have already lost their ampersand.
    static const QRegularExpression mnemonic(QStringLiteral("\\([^()\\s]\\)"));
    // The null test sits in the loop condition, so callers can pass the result of a query
    // unchecked; a null node adds nothing.
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (name.contains(mnemonic))
            found << name;
        // Depth first, appending to the caller's list, so one list can gather several trees.
        namesWithMnemonics(child, found);
    }
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data". Each run builds
// its own FrameFixture, so no window or selection carries over.
class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void noWindowSharesAMnemonic_data();
    void noWindowSharesAMnemonic();
    void noMenuSharesAMnemonic_data();
    void noMenuSharesAMnemonic();
    void accessibleNamesDropAMnemonicAfterTheWords();
};

void TestMnemonics::noWindowSharesAMnemonic_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QString>("window");
    // Each name must match a branch in noWindowSharesAMnemonic; a new window needs an entry here
    // and a branch there.
    const QStringList windows{"keysym dialog", "compose sequences", "compose trigger page", "compose keysym page",
                              "first key capture", "second key capture", "macro bindings", "macro binding",
                              "macro chooser", "macro editor", "layout templates", "grid", "keyboard settings",
                              "layout name", "keysym editor", "desktop layouts", "find character", "try the keyboard",
                              "install for the desktop", "uninstall from the desktop",
                              "dead keys", "go to key", "swap keys", "export picture as PDF", "export picture as PNG",
                              "print preview"};
    // Every bundle is paired with every window, as a translation can clash where another does not.
    // Rows read like "morva.deu.nls, grid".
    for (const char *bundle : {"MORVA.NLS", "morva.deu.nls", "morva.fra.nls", "morva.esp.nls", "morva.jpn.nls"})
        for (const QString &w : windows)
            QTest::addRow("%s, %s", bundle, qPrintable(w)) << QString(bundle) << w;
}

void TestMnemonics::noWindowSharesAMnemonic()
{
    QFETCH(QString, bundle);
    QFETCH(QString, window);
    FrameFixture f(qPrintable(bundle));
    CMorvaApp &app = f.app.app;
    app.m_keysyms.loadBytes(kKeysyms);
    // Runs before any dialog is made, because widgets take their translated texts when they are
    // built. The result is held until the test ends.
    auto translations = installQtTranslations(app.text(sid::BundleLocale));
    CMorvaDoc &doc = f.doc();
    // Shows the window before collecting. A failed QVERIFY2 returns from the lambda only, not from
    // the test, so each branch calls this last.
    auto expectNone = [](QWidget &w) {
        w.show();
        const QStringList shared = collisions(w);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(" | ")));
    };
    ComposeList none;
    if (window == "keysym dialog") {
        // Selects the A key first. An X keycode is the scan code plus 8 here: 0x1E is 30, giving
        // 38.
        f.press(Qt::Key_A, 38);
        f.frame->commands().trigger(cmd::KeysymDialog);
        QVERIFY(f.frame->keysymDialog());
        expectNone(*f.frame->keysymDialog());
    } else if (window == "compose sequences") {
        CCompDlg d(app, doc);
        expectNone(d);
    } else if (window.startsWith("compose ")) {
        // Both wizard pages come here. "compose sequences" has the same prefix, so its branch has
        // to stand before this one.
        CPropSh wizard(app, none, "Compose");
        // QWizard enters its start page when first shown, and next() needs a current page to move
        // on from.
        wizard.show();
        if (window == "compose keysym page") {
            // The keysym page is reached as a user would: both trigger keys are captured on the
            // first page, then Next.
            CBuildPp &page = *wizard.m_modifierPage;
            page.firstKeyButton()->click();
            page.firstKeyDialog()->capture(0x1E);
            page.secondKeyButton()->click();
            page.secondKeyDialog()->capture(0x12);
            wizard.next();
            // Without this check a refused next() would leave the trigger page up, and it would be
            // tested twice under two names. The cast gives QCOMPARE two operands of one type.
            QCOMPARE(wizard.currentPage(), static_cast<QWizardPage *>(wizard.m_keysymPage));
        }
        expectNone(wizard);
    } else if (window == "first key capture") {
        CFirstKey d(app, f.frame.get());
        expectNone(d);
    } else if (window == "second key capture") {
        CSecKey d(app, f.frame.get());
        expectNone(d);
    } else if (window == "macro bindings") {
        CMacroDialog d(app, doc);
        expectNone(d);
    } else if (window == "macro binding") {
        CRecordKey d(app, doc);
        d.initialize();
        expectNone(d);
    } else if (window == "macro chooser") {
        // The store and the record are declared before the dialog that receives them, so they are
        // destroyed after it.
        MacroStore store(doc.profile(), doc.macroStorePath());
        MacroChooserRecord record(app.text(sid::MacroBindingCaption), doc.keyboardPath(), "");
        CMacroChooser d(app, store, record);
        expectNone(d);
    } else if (window == "macro editor") {
        CMacroEditDlg d(app);
        expectNone(d);
    } else if (window == "layout templates") {
        CAvtempl d(app);
        expectNone(d);
    } else if (window == "grid") {
        CGridSet d(app, 10, 10);
        expectNone(d);
    } else if (window == "keyboard settings") {
        CSetting d(app);
        expectNone(d);
    } else if (window == "layout name") {
        CLdirDlg d(app);
        expectNone(d);
    } else if (window == "keysym editor") {
        CKeysymFileEditor d(app, app.keysymFilePath());
        // The file is loaded before the window is shown; a failed load ends the row here.
        QVERIFY(d.load());
        expectNone(d);
    } else if (window == "install for the desktop") {
        CInstallDialog d(app, doc, "/nowhere/xkb");
        expectNone(d);
    } else if (window == "uninstall from the desktop") {
        // One installed layout, whose first field is also the last argument.
        CUninstallDialog d(app, {{"morva_small", "Small", "small.kbf"}}, "/nowhere/xkb", "morva_small");
        expectNone(d);
    } else if (window == "desktop layouts") {
        CDesktopLayoutDialog d(app, {});
        expectNone(d);
    } else if (window == "find character") {
        CFindCharDlg d(app, doc, f.view());
        expectNone(d);
    } else if (window == "try the keyboard") {
        CTryKeyboardDlg d(app, doc);
        expectNone(d);
    } else if (window == "dead keys") {
        CDeadKeysDlg d(app, doc, f.view(), "en_US.UTF-8");
        expectNone(d);
    } else if (window == "go to key") {
        CGoToKeyDlg d(app, f.view());
        expectNone(d);
    } else if (window.startsWith("export picture as ")) {
        // The format follows the end of the row's name, so the PDF and the PNG form are checked
        // separately.
        CExportPictureDlg d(app, window.endsWith("PDF") ? PictureFormat::Pdf : PictureFormat::Png);
        expectNone(d);
    } else if (window == "swap keys") {
        // As for the keysym dialog, a key is selected before the dialog is built.
        f.press(Qt::Key_A, 38);
        CSwapKeysDlg d(app, f.view());
        expectNone(d);
    } else if (window == "print preview") {
        QPrinter printer;
        // The paint callback draws nothing; only the window's controls matter here.
        CPrintPreviewDlg d(app, printer, [](QPrinter &) {});
        expectNone(d);
    } else {
        // A misspelt or unhandled name fails instead of passing with nothing checked.
        QFAIL(qPrintable("no such window: " + window));
    }
}

void TestMnemonics::noMenuSharesAMnemonic_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<bool>("design");
    // Two rows per bundle, ten in all, because the mode changes what the menus offer.
    for (const char *bundle : {"MORVA.NLS", "morva.deu.nls", "morva.fra.nls", "morva.esp.nls", "morva.jpn.nls"}) {
        QTest::addRow("%s, mapping mode", bundle) << QString(bundle) << false;
        QTest::addRow("%s, design mode", bundle) << QString(bundle) << true;
    }
}

void TestMnemonics::noMenuSharesAMnemonic()
{
    QFETCH(QString, bundle);
    QFETCH(bool, design);
    FrameFixture f(qPrintable(bundle));
    // The fixture starts in mapping mode, so only the design rows switch, and they do so before
    // the menus are read.
    if (design)
        f.frame->commands().trigger(cmd::DesignMode);
    const QList<QAction *> menus = f.frame->menuBar()->actions();
    // An empty menu bar would otherwise pass with nothing compared.
    QVERIFY(!menus.isEmpty());
    QStringList shared = menuCollisions(menus);
    // Each menu and each of its submenus (View > Show Layer).
    std::function<void(QMenu *)> check = [&](QMenu *menu) {
        // Each menu is compared within itself, since only one level takes the letter at a time:
        // the same letter in two menus is no clash. The lambda is a std::function so that it can
        // call itself for submenus.
        shared << menuCollisions(menu->actions());
        for (QAction *a : menu->actions())
            if (a->menu())
                check(a->menu());
    };
    for (QAction *m : menus)
        check(m->menu());
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(" | ")));
}

// Japanese texts mark the mnemonic after the words ("元に戻す(&U)"): a screen
// reader reads the words alone, in the menus, the toolbar and the dialogs.
void TestMnemonics::accessibleNamesDropAMnemonicAfterTheWords()
{
    FrameFixture f("morva.jpn.nls");
    CMorvaApp &app = f.app.app;
    app.m_keysyms.loadBytes(kKeysyms);
    QStringList found;
    // Design mode comes first so that the loop ends in mapping mode, where the key press and the
    // binding below apply.
    for (int mode : {cmd::DesignMode, cmd::MappingMode}) {
        QVERIFY(f.frame->commands().trigger(mode));
        // Lets the toolbar lay out the new mode's buttons before its names are read.
        QCoreApplication::processEvents();
        namesWithMnemonics(QAccessible::queryAccessibleInterface(f.frame.get()), found);
        // Each menu is queried by itself, so its entries are read although it is closed.
        for (QAction *menu : f.frame->menuBar()->actions())
            namesWithMnemonics(QAccessible::queryAccessibleInterface(menu->menu()), found);
    }
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.frame->toolBar());
    QStringList tools;
    for (int i = 0; i < bar->childCount(); ++i)
        tools << bar->child(i)->text(QAccessible::Name);
    // Proves that real names were read: an empty list of findings alone would also come from a
    // tree without names.
    QVERIFY2(tools.contains(QString::fromUtf8("元に戻す")), qPrintable(tools.join(", ")));
    // A step's name runs on into the words, as Japanese writes it.
    f.press(Qt::Key_A, 38);
    // Changing a binding creates an undo step, which puts its name into the Undo text compared
    // below.
    QVERIFY(f.view().storeBindingIntoSelectedKey(CXsym("R 62@b 42@B 0@NoSymbol 0@NoSymbol")));
    f.frame->onIdle();
    // The action's own text keeps "(&U)", so the shortcut still works; only the accessible name
    // loses it.
    QCOMPARE(f.frame->commands().action(cmd::EditUndo)->text(), QString::fromUtf8("キーシムの変更を元に戻す(&U)"));
    QVERIFY(f.frame->commands().trigger(cmd::KeysymDialog));
    CCompDlg compose(app, f.doc());
    CSetting settings(app);
    // The list type is spelled out because the three pointers have different classes and none
    // could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{f.frame->keysymDialog(), &compose, &settings}) {
        w->show();
        namesWithMnemonics(QAccessible::queryAccessibleInterface(w), found);
    }
    // Judges everything gathered since the start: both modes, the menus and the three dialogs.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(" | ")));
}

// Supplies main() with the application object widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
