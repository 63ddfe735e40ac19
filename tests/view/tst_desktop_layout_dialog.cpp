// New from Desktop Layout: libxkbregistry's list, searched in the dialog,
// and the chosen layout bound onto a layout template through the frame.
#include "frame_fixture.h"

#include "keymap/desktop_layouts.h"
#include "platform/string_ids.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/frame/command_ids.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <dlfcn.h>

using namespace morva;

namespace {

// Hidden rows still count in topLevelItemCount(), so each row is asked isHidden() to get only what
// the search left. The texts are column 0, in list order.
QStringList shownDescriptions(CDesktopLayoutDialog &d)
{
    QStringList shown;
    for (int i = 0; i < d.layoutList()->topLevelItemCount(); ++i)
        if (!d.layoutList()->topLevelItem(i)->isHidden())
            shown << d.layoutList()->topLevelItem(i)->text(0);
    return shown;
}

// Both names must match exactly: "de" with "" finds the plain layout and not "nodeadkeys". The
// pointer leads into the caller's vector, so that vector must outlive it and not change meanwhile;
// passing a temporary would leave it dangling. Returns null when there is no such pair.
const DesktopLayout *find(const std::vector<DesktopLayout> &layouts, const std::string &layout, const std::string &variant)
{
    for (const DesktopLayout &l : layouts)
        if (l.layout == layout && l.variant == variant)
            return &l;
    return nullptr;
}

} // namespace

class TestDesktopLayoutDialog : public QObject {
    Q_OBJECT
private slots:
    // Keep this slot first: Qt Test runs the slots in declaration order in one process, and a
    // listing made by an earlier test would already have loaded the library.
    void theRegistryIsOpenedWhenFirstListed();
    void theRegistryListsLayoutsAndVariants();
    void searchKeepsTheRowsWithEveryWord();
    void aLayoutSelectedThroughAccessibilityIsChosen();
    void theChosenLayoutBecomesTheNewKeyboard();
    void theTemplateTheLayoutNeedsIsOfferedFirst();
    void descriptionsAreInTheInterfacesLanguage();
    void aLayoutThatDoesNotCompileChangesNothing();
};

// Probes the process for the library before and after one listing, so the listing in between is
// what loaded it.
void TestDesktopLayoutDialog::theRegistryIsOpenedWhenFirstListed()
{
    // A program with the list in it starts without the registry's library
    // (and the XML parser it brings); the first listing opens it.
    QVERIFY(!dlopen("libxkbregistry.so.0", RTLD_LAZY | RTLD_NOLOAD));
    // RTLD_NOLOAD in the probe above loads nothing and gives a handle only for a library already
    // in the process. A null there means not loaded yet, so this call has to come after it.
    QVERIFY(!listDesktopLayouts().empty());
    void *library = dlopen("libxkbregistry.so.0", RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(library);
    // A successful probe adds a reference of its own to the library. This gives back that one and
    // leaves the reference held by the listing.
    dlclose(library);
}

void TestDesktopLayoutDialog::theRegistryListsLayoutsAndVariants()
{
    // Held in a local because find() returns pointers into it.
    const std::vector<DesktopLayout> layouts = listDesktopLayouts();
    const DesktopLayout *german = find(layouts, "de", "nodeadkeys");
    QVERIFY(german);
    QCOMPARE(german->description, std::string("German (no dead keys)"));
    QVERIFY(std::find(german->languages.begin(), german->languages.end(), "deu") != german->languages.end());
    // The first element spells out std::pair because the type of the braced pairs after it can't
    // be deduced from them. An empty second name asks for the layout without a variant.
    for (auto [layout, variant] : {std::pair{"us", ""}, {"de", ""}, {"fr", ""}, {"us", "dvorak"}, {"de", "neo"}, {"ru", ""}})
        QVERIFY2(find(layouts, layout, variant), layout);
}

// Works one dialog through a series of searches, each starting from the rows and current item the
// one before left, so the order of the blocks matters.
void TestDesktopLayoutDialog::searchKeepsTheRowsWithEveryWord()
{
    test::FrameFixture f;
    CDesktopLayoutDialog d(f.app.app, listDesktopLayouts());
    // The layout the desktop uses (us, for the fixture) is chosen to start with.
    QVERIFY(d.okButton()->isEnabled());
    // Column 1 holds the layout and column 2 the variant, which is empty for plain us.
    QCOMPARE(d.layoutList()->currentItem()->text(1), QString("us"));
    QCOMPARE(d.layoutList()->currentItem()->text(2), QString());
    // No event loop runs between this and the next line, so the filter has to be applied by the
    // time setText() returns.
    d.searchField()->setText("German");
    const QStringList german = shownDescriptions(d);
    QVERIFY(german.contains("German (no dead keys)"));
    QVERIFY(!german.contains("English (US)"));
    // Rows match by any column: "Switzerland" is a German layout by its language.
    for (int i = 0; i < d.layoutList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = d.layoutList()->topLevelItem(i);
        if (!row->isHidden())
            QVERIFY2((row->text(0) + row->text(1) + row->text(2) + row->text(3)).contains("german", Qt::CaseInsensitive),
                     qPrintable(row->text(0)));
    }
    QVERIFY(d.okButton()->isEnabled()); // the first row left is current
    // The words are out of order and in lower case: "dead", "german" and "no" each occur somewhere
    // in "German (no dead keys)", which is enough to keep the row.
    d.searchField()->setText("dead german no");
    QVERIFY(shownDescriptions(d).contains("German (no dead keys)"));
    // With no row left there is nothing to choose, so OK must go disabled. The next search has to
    // bring rows back and enable it again for the click below.
    d.searchField()->setText("no such layout at all");
    QVERIFY(shownDescriptions(d).isEmpty());
    QVERIFY(!d.okButton()->isEnabled());
    d.searchField()->setText("German");
    QVERIFY(d.selectDescription("German (no dead keys)"));
    d.okButton()->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // m_chosen is read after the click, when the dialog has been accepted with the row picked by
    // its description.
    QCOMPARE(d.m_chosen.layout, std::string("de"));
    QCOMPARE(d.m_chosen.variant, std::string("nodeadkeys"));
    QVERIFY(test::unnamedControls(d).isEmpty());
}

void TestDesktopLayoutDialog::aLayoutSelectedThroughAccessibilityIsChosen()
{
    // A screen reader selects a row through the list's table interface
    // (AT-SPI's Selection); the current row stays the first one the search
    // left.
    test::FrameFixture f;
    CDesktopLayoutDialog d(f.app.app, listDesktopLayouts());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.searchField()->setText("German");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(d.layoutList());
    QVERIFY(list && list->tableInterface());
    int row = -1;
    // The children are single cells, so the row is found by the name of its description cell. The
    // row number comes from that cell and not from topLevelItem(), since the search hides rows and
    // the two numberings need not agree.
    for (int i = 0; i < list->childCount() && row < 0; ++i) {
        QAccessibleInterface *child = list->child(i);
        if (child && child->text(QAccessible::Name) == "German (no dead keys)" && child->tableCellInterface())
            row = child->tableCellInterface()->rowIndex();
    }
    QVERIFY(row >= 0);
    // The wanted row must not be current already, or the result below could come from the current
    // row and prove nothing about the selection.
    QVERIFY(d.layoutList()->currentItem()->text(0) != "German (no dead keys)");
    // selectedRows() returns a list of its own, so unselecting while looping over it does not
    // disturb the loop. Afterwards the row selected next is the only one.
    for (int selected : list->tableInterface()->selectedRows())
        list->tableInterface()->unselectRow(selected);
    QVERIFY(list->tableInterface()->selectRow(row));
    // Selection and current row now differ: the selection is on the German row, the current item
    // elsewhere. What OK takes therefore shows which of the two counts.
    QVERIFY(d.layoutList()->currentItem()->text(0) != "German (no dead keys)");
    QVERIFY(d.okButton()->isEnabled());
    d.okButton()->click();
    QCOMPARE(d.m_chosen.layout, std::string("de"));
    QCOMPARE(d.m_chosen.variant, std::string("nodeadkeys"));
}

void TestDesktopLayoutDialog::theChosenLayoutBecomesTheNewKeyboard()
{
    test::FrameFixture f;
    QStringList asked;
    // One handler answers both dialogs the command opens and notes their class names in order. The
    // cast in the else branch is unchecked and relies on the template dialog being the only other
    // one; the comparison of asked below confirms that.
    f.answerDialog = [&asked](QDialog &d) {
        asked << d.metaObject()->className();
        if (auto *layouts = qobject_cast<CDesktopLayoutDialog *>(&d)) {
            layouts->searchField()->setText("German");
            if (!layouts->selectDescription("German (no dead keys)"))
                return int(QDialog::Rejected);
        } else {
            static_cast<CAvtempl &>(d).templateList()->setCurrentRow(0);
        }
        d.accept();
        return int(QDialog::Accepted);
    };
    // The enabled state of the commands is read after onIdle(), which brings it up to date.
    f.frame->onIdle();
    QVERIFY(f.frame->commands().action(cmd::NewFromDesktopLayout)->isEnabled()); // no X server wired
    QVERIFY(f.frame->commands().trigger(cmd::NewFromDesktopLayout));
    QCOMPARE(asked, (QStringList{"morva::CDesktopLayoutDialog", "morva::CAvtempl"}));
    QCOMPARE(f.doc().layoutName(), std::string("small.kbt"));
    // A new keyboard has no file until it is saved, so its path is empty although the fixture
    // started with a document that has one.
    QVERIFY(f.doc().GetPathName().empty());
    // Each entry is a keysym in hexadecimal and its name: 61 is a, 41 is A, e6 is ae and c6 is AE.
    // They stand for the plain, Shift, AltGr and Shift+AltGr levels, so the last two show that the
    // German third level was carried over.
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), std::string("R 61@a 41@A e6@ae c6@AE"));
    // Escape has a single symbol: the Shift place is filled with NoSymbol, and the pair is
    // repeated for the AltGr levels.
    QCOMPARE(f.doc().keyOfScanCode(0x1)->m_binding.bindingText(),
             std::string("R ff1b@Escape 0@NoSymbol ff1b@Escape 0@NoSymbol"));
    QCOMPARE(f.view().items().size(), size_t(4));
    // Every key of the template has an X keycode; the layout's keys the
    // small template has no outline for are named.
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::DesktopLayoutKeysNotHeld});
    QCOMPARE(f.app.messages.shown[0].args[1], std::string("small"));
    // Named and described as it was made, with a history of its own.
    QCOMPARE(f.doc().keyboardName(), std::string("de(nodeadkeys)"));
    QCOMPARE(f.doc().keyboardDescription(), std::string("German (no dead keys)"));
    QVERIFY(!f.doc().canUndo());
    // Saved, it keeps them; Save As offers its name; it uses the template's
    // layout file, which stays as it was, and writes no other.
    const std::string layoutBefore = f.app.read("small.kbt");
    f.app.prompt.answer = f.app.path("german.kbf");
    QVERIFY(f.frame->commands().trigger(cmd::FileSaveAs));
    QCOMPARE(f.app.prompt.asked.back().initialName, std::string("de(nodeadkeys).kbf"));
    const std::string saved = f.app.read("german.kbf");
    // The newline at the end of each text makes the match cover the whole value: "small.kbt" with
    // more after it would not be found.
    for (const char *line : {"name=de(nodeadkeys)\n", "desc=German (no dead keys)\n", "KeyboardLayout=small.kbt\n"})
        QVERIFY2(saved.find(line) != std::string::npos, line);
    QVERIFY(f.app.read("small.kbt") == layoutBefore);
    // The message above names the template without its extension; no file may appear under that
    // bare name.
    QVERIFY(!QFile::exists(QString::fromStdString(f.app.path("small"))));
}

void TestDesktopLayoutDialog::theTemplateTheLayoutNeedsIsOfferedFirst()
{
    // Japanese needs the JIS template: it is selected in the template
    // list, a note above the list says why, and the keyboard made on it
    // has the Ro and Yen keys.
    test::FrameFixture f;
    // Copies the shipped templates next to the fixture's own, so the dialog has several to choose
    // from and the preselection means something.
    for (const char *name : {"pc105.kbt", "jp106.kbt"}) {
        QFile kbt(QString(MORVA_DATA_DIR "/") + name);
        QVERIFY(kbt.open(QIODevice::ReadOnly));
        f.app.write(name, kbt.readAll().toStdString());
    }
    QString note, selected, accessibleDescription;
    f.answerDialog = [&](QDialog &d) {
        if (auto *layouts = qobject_cast<CDesktopLayoutDialog *>(&d)) {
            // Sets the choice directly and leaves out d.accept(), so the result does not depend on
            // a row of the list.
            layouts->m_chosen = {"jp", "", ""};
            return int(QDialog::Accepted);
        }
        auto &templates = static_cast<CAvtempl &>(d);
        // isVisibleTo() asks whether the note would show if the dialog did, so it works without
        // the dialog being on screen. A hidden note is recorded as empty text.
        note = templates.note()->isVisibleTo(&templates) ? templates.note()->text() : QString();
        accessibleDescription = templates.templateList()->accessibleDescription();
        // The handler only reads the selection. The template accepted below is the one the dialog
        // preselected, and the layoutName() check rests on that.
        if (!templates.templateList()->selectedItems().isEmpty())
            selected = templates.templateList()->selectedItems().first()->text();
        if (!templates.okButton()->isEnabled())
            return int(QDialog::Rejected);
        d.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::NewFromDesktopLayout));
    QCOMPARE(selected, QString("jp106"));
    QCOMPARE(note, QString("The layout jp needs the layout template jp106: its outlines hold the keys of the layout."));
    QCOMPARE(accessibleDescription, note);
    QCOMPARE(f.doc().layoutName(), std::string("jp106.kbt"));
    QCOMPARE(f.doc().keyOfScanCode(0x73)->m_binding.bindingText(),
             std::string("R 5c@backslash 5f@underscore 5c@backslash 5f@underscore"));
    QVERIFY(f.doc().keyOfScanCode(0x7D));
    // No message about keys without an outline, unlike a German layout on the small template:
    // jp106 holds them all.
    QVERIFY(f.app.messages.shown.empty());
}

// In the interface's language: the descriptions are xkeyboard-config's
// translations (Debian's xkb-data), found by their English words too, and
// the new keyboard is described so.
void TestDesktopLayoutDialog::descriptionsAreInTheInterfacesLanguage()
{
    test::FrameFixture f("morva.deu.nls");
    QString shown, chosen;
    f.answerDialog = [&](QDialog &d) {
        if (auto *layouts = qobject_cast<CDesktopLayoutDialog *>(&d)) {
            // English words typed against translated descriptions: the row must stay even though
            // its shown text is German.
            layouts->searchField()->setText("German no dead");
            for (int i = 0; i < layouts->layoutList()->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = layouts->layoutList()->topLevelItem(i);
                // The row is recognised by its layout and variant, which are not translated; the
                // exact wording of the description is not fixed by this test.
                if (!row->isHidden() && row->text(1) == "de" && row->text(2) == "nodeadkeys") {
                    shown = row->text(0);
                    layouts->layoutList()->setCurrentItem(row);
                }
            }
        } else {
            static_cast<CAvtempl &>(d).templateList()->setCurrentRow(0);
        }
        d.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::NewFromDesktopLayout));
    // If the search had hidden the row, shown would still be empty and fail here.
    QVERIFY2(shown.startsWith("Deutsch"), qPrintable(shown));
    // The document keeps the description as bytes in the local encoding, so it is converted before
    // it is compared with the text of the row.
    QCOMPARE(QString::fromLocal8Bit(f.doc().keyboardDescription()), shown);
}

void TestDesktopLayoutDialog::aLayoutThatDoesNotCompileChangesNothing()
{
    test::FrameFixture f;
    const std::string before = f.doc().keyOfScanCode(0x1E)->m_binding.bindingText();
    const std::string layoutBefore = f.doc().layoutName();
    int templatesAsked = 0;
    f.answerDialog = [&templatesAsked](QDialog &d) {
        if (auto *layouts = qobject_cast<CDesktopLayoutDialog *>(&d)) {
            // No row of the list carries this name, so it is put into m_chosen directly to reach
            // the failure that follows the dialog.
            layouts->m_chosen = {"no-such-layout", "", ""};
            return int(QDialog::Accepted);
        }
        ++templatesAsked;
        static_cast<CAvtempl &>(d).templateList()->setCurrentRow(0);
        d.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::NewFromDesktopLayout));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::DesktopLayoutFailed});
    QCOMPARE(f.doc().keyOfScanCode(0x1E)->m_binding.bindingText(), before);
    QCOMPARE(f.doc().layoutName(), layoutBefore);
    // A new keyboard would have an empty path, so a path that is still there shows the open
    // document was not replaced.
    QVERIFY(!f.doc().GetPathName().empty());
    // The failure may be found before or after the template is asked for; both are accepted, but
    // the question must not come twice.
    QVERIFY(templatesAsked <= 1);
}

QTEST_MAIN(TestDesktopLayoutDialog)
#include "tst_desktop_layout_dialog.moc"
