// File › Install for the Desktop and Uninstall from the Desktop in the
// editor: the layout's name and description asked, prefilled from the
// keyboard and refused in the dialog when they cannot be installed, before
// anything is written; what the desktop would not get said; every layout
// Morva installed listed to remove one. The user's XKB folder is a fresh
// temporary one ($XDG_CONFIG_HOME/xkb).
#include "bundled_frame.h"

#include "keymap/desktop_layouts.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "keymap/xkb_install.h"
#include "platform/string_ids.h"
#include "view/dialogs/desktop_layout_dialog.h"
#include "view/dialogs/install_dialogs.h"
#include "view/dialogs/layout_dialogs.h"
#include "view/frame/command_ids.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace morva;

namespace {

// A file that cannot be opened reads as empty text, so a check on its contents fails instead of
// stopping the test.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so no layout
// installed by one is there for the next.
class TestInstallForDesktop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void installAsksForTheNameAndDescription();
    void aLayoutThatCannotBeInstalledIsRefusedInTheDialog_data();
    void aLayoutThatCannotBeInstalledIsRefusedInTheDialog();
    void aKeyboardMadeFromADesktopLayoutIsOfferedItsNames();
    void whatTheDesktopWouldNotGetIsSaid();
    void aSecondGroupInstalledIsSaid();
    void uninstallListsEveryLayoutMorvaInstalled();

private:
    // Just the path is built here. The folder itself is absent until something is installed, and
    // the Cancel case relies on that.
    QString folder() const { return m_config->filePath("xkb"); }
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestInstallForDesktop::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    // The variable has to be set before userXkbFolder() is asked. The comparison after it fails if
    // the user's folder is not the temporary one, and Qt Test then skips the test function, so
    // nothing is written into the real folder.
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    QCOMPARE(QString::fromStdString(userXkbFolder()), folder());
}

// Destroying the QTemporaryDir deletes the folder with what was installed; the variable keeps the
// old path until the next init sets it.
void TestInstallForDesktop::cleanup() { m_config.reset(); }

void TestInstallForDesktop::installAsksForTheNameAndDescription()
{
    test::BundledFrame f("de.kbf");
    QVERIFY(f.opened);
    QString name, description;
    // One handler serves both runs: with ok false it reads the fields and cancels, with ok true it
    // also presses the dialog's own button.
    bool ok = false;
    f.answerDialog = [&](QDialog &d) {
        auto &install = static_cast<CInstallDialog &>(d);
        name = install.nameField()->text();
        description = install.descriptionField()->text();
        if (!ok)
            return int(QDialog::Rejected);
        // Clicking runs the dialog's own checks, and result() then passes on whether they let it
        // close as accepted.
        install.okButton()->click();
        return install.result();
    };
    // Prefilled from the keyboard; Cancel writes nothing.
    QVERIFY(f.frame->commands().trigger(cmd::InstallForDesktop));
    QCOMPARE(name, QString("morva_de"));
    QCOMPARE(description, QString("German keyboard, 105 keys"));
    QVERIFY(!QFileInfo::exists(folder()));
    QVERIFY(f.app.messages.shown.empty());

    ok = true;
    QVERIFY(f.frame->commands().trigger(cmd::InstallForDesktop));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::XkbInstalled});
    QCOMPARE(f.app.messages.shown.back().args, (std::vector<std::string>{"morva_de", folder().toStdString()}));
    QVERIFY(readText(folder() + "/rules/evdev.xml").contains("<description>German keyboard, 105 keys</description>"));
}

// The message column holds the string id of the one message expected for the input. Blanks count
// as empty in both fields.
void TestInstallForDesktop::aLayoutThatCannotBeInstalledIsRefusedInTheDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("message");
    QTest::newRow("no name") << "" << "German" << int(sid::InstallNameEmpty);
    QTest::newRow("blanks for a name") << "   " << "German" << int(sid::InstallNameEmpty);
    // The desktop's list would show an empty row.
    QTest::newRow("no description") << "morva_de" << " " << int(sid::InstallDescriptionEmpty);
    QTest::newRow("not a layout name") << "Mein Deutsch" << "German" << int(sid::XkbLayoutNameInvalid);
    QTest::newRow("the desktop's own") << "de" << "German" << int(sid::XkbLayoutNameTaken);
}

// Refused with a message, the dialog stays open for another try; nothing
// is written.
void TestInstallForDesktop::aLayoutThatCannotBeInstalledIsRefusedInTheDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(int, message);
    test::BundledFrame f("de.kbf");
    QVERIFY(f.opened);
    // -1 is neither Rejected nor Accepted, so it would show that the handler never ran.
    int result = -1;
    f.answerDialog = [&](QDialog &d) {
        auto &install = static_cast<CInstallDialog &>(d);
        install.nameField()->setText(name);
        install.descriptionField()->setText(description);
        install.okButton()->click();
        // Read before the handler ends the dialog: still Rejected here means the click did not
        // accept it.
        result = install.result();
        return int(QDialog::Rejected);
    };
    QVERIFY(f.frame->commands().trigger(cmd::InstallForDesktop));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{message});
    QCOMPARE(result, int(QDialog::Rejected));
    // A folder that does not exist lists as empty too, so this holds whether it was never made or
    // holds nothing.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A keyboard made with New from Desktop Layout is no "morva_untitled" of a
// blank description.
void TestInstallForDesktop::aKeyboardMadeFromADesktopLayoutIsOfferedItsNames()
{
    test::BundledFrame f("us.kbf");
    QVERIFY(f.opened);
    QString name, description;
    // Three dialogs come through this handler. New from Desktop Layout asks for the layout and the
    // template, which are accepted; the install dialog after them is read and then rejected.
    f.answerDialog = [&](QDialog &d) {
        if (auto *layouts = qobject_cast<CDesktopLayoutDialog *>(&d)) {
            layouts->searchField()->setText("German");
            if (!layouts->selectDescription("German (no dead keys)"))
                return int(QDialog::Rejected);
        } else if (auto *templates = qobject_cast<CAvtempl *>(&d)) {
            templates->templateList()->setCurrentRow(0);
        } else {
            auto &install = static_cast<CInstallDialog &>(d);
            name = install.nameField()->text();
            description = install.descriptionField()->text();
            return int(QDialog::Rejected);
        }
        d.accept();
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::NewFromDesktopLayout));
    QVERIFY(f.frame->commands().trigger(cmd::InstallForDesktop));
    // The name is made of layout de and variant nodeadkeys, with an underscore after the variant
    // as well as between them.
    QCOMPARE(name, QString("morva_de_nodeadkeys_"));
    QCOMPARE(description, QString("German (no dead keys)"));
}

// The layout holds the keys; compose sequences go to the desktop by the
// compose export, which leaves some out; a sequence that produces nothing
// produces nothing anywhere.
void TestInstallForDesktop::whatTheDesktopWouldNotGetIsSaid()
{
    test::BundledFrame plain("de.kbf");
    {
        // Nothing is left out for this keyboard, so the warning text stays empty. The block
        // destroys this dialog before the next frame is built.
        CInstallDialog dialog(plain.app.app, plain.doc(), folder().toStdString());
        QVERIFY(dialog.warnings()->text().isEmpty());
        QVERIFY(dialog.warnings()->isHidden());
    }
    test::BundledFrame f("us-compose.kbf");
    QVERIFY(f.opened);
    // Keys 1E and 12 are A and E. With NoSymbol in its four columns the sequence produces nothing,
    // which brings the third warning; it also counts in the number the first one names.
    f.doc().addComposeSequence("N1E.12", "N 0@NoSymbol 0@NoSymbol 0@NoSymbol 0@NoSymbol");
    CInstallDialog dialog(f.app.app, f.doc(), folder().toStdString());
    const QString said = dialog.warnings()->text();
    QVERIFY2(said.contains(QString("The keyboard's %1 compose sequences are no part of a desktop layout")
                               .arg(f.doc().composeSequences().size())),
             qPrintable(said));
    QVERIFY2(said.contains("Export Compose File leaves out: "), qPrintable(said));
    QVERIFY2(said.contains("These compose sequences produce nothing: None [A] + [E]"), qPrintable(said));
}

// A keyboard made from us,ru with grp:alt_shift_toggle: its columns 3 and
// 4 are a second group, which the layout brings only as the desktop's only
// layout, and the user is told so.
void TestInstallForDesktop::aSecondGroupInstalledIsSaid()
{
    test::BundledFrame f("us.kbf");
    QVERIFY(f.opened);
    XKeyboardState state;
    std::string error;
    // Both layouts are compiled into one state as two groups, and the keys of a fresh pc105
    // keyboard are then bound from it.
    QVERIFY2(compileDesktopLayout({"us,ru", "", "grp:alt_shift_toggle"}, state, error), error.c_str());
    QVERIFY(f.doc().newFromLayoutTemplate("pc105"));
    bindKeysFromState(f.doc(), state, [](uint32_t) { return std::string(); });
    f.doc().SetPathName(f.app.path("usru.kbf"));
    f.answerDialog = [](QDialog &d) {
        auto &install = static_cast<CInstallDialog &>(d);
        // The name is left as offered, so it has to pass the dialog's checks as it stands.
        install.descriptionField()->setText("English and Russian");
        install.okButton()->click();
        return install.result();
    };
    QVERIFY(f.frame->commands().trigger(cmd::InstallForDesktop));
    // The remark on the second group comes before the success message, and the layout is installed
    // all the same.
    QCOMPARE(f.app.messages.ids(), (std::vector<int>{sid::XkbSecondGroupInstalled, sid::XkbInstalled}));
}

void TestInstallForDesktop::uninstallListsEveryLayoutMorvaInstalled()
{
    test::BundledFrame f("de.kbf");
    // This frame just lends its document, so that a second layout can be installed.
    test::BundledFrame other("fr.kbf");
    QVERIFY(f.opened && other.opened);
    int asked = 0;
    f.answerDialog = [&asked](QDialog &) {
        ++asked;
        return int(QDialog::Rejected);
    };
    // Nothing of Morva's there: said so, no list.
    QVERIFY(f.frame->commands().trigger(cmd::UninstallFromDesktop));
    QCOMPARE(asked, 0);
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::UninstallNoneInstalled});

    QVERIFY(installXkbLayout(f.doc(), folder().toStdString(), "morva_de", "German keyboard, 105 keys").ok());
    QVERIFY(installXkbLayout(other.doc(), folder().toStdString(), "morva_fr", "Mon français").ok());
    QStringList rows;
    QString current;
    f.answerDialog = [&](QDialog &d) {
        auto &uninstall = static_cast<CUninstallDialog &>(d);
        QTreeWidget *list = uninstall.layoutList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
        // The current row is read before the handler moves to the second one, morva_fr, which is
        // not the open keyboard's layout.
        current = list->currentItem() ? list->currentItem()->text(0) : QString();
        list->setCurrentItem(list->topLevelItem(1));
        uninstall.okButton()->click();
        return uninstall.result();
    };
    // ids() lists what shown holds, so the message of the first attempt has to go.
    f.app.messages.shown.clear();
    QVERIFY(f.frame->commands().trigger(cmd::UninstallFromDesktop));
    QCOMPARE(rows, (QStringList{"morva_de | German keyboard, 105 keys", QString::fromUtf8("morva_fr | Mon français")}));
    QCOMPARE(current, QString("morva_de")); // this keyboard's own comes first
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::XkbUninstalled});
    QCOMPARE(f.app.messages.shown.back().args, (std::vector<std::string>{"morva_fr", folder().toStdString()}));
    // Reading the folder again shows that one layout is gone and the other still stands.
    const std::vector<InstalledXkbLayout> left = installedXkbLayouts(folder().toStdString());
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(left[0].name, std::string("morva_de"));
}

QTEST_MAIN(TestInstallForDesktop)
#include "tst_install_for_desktop.moc"
