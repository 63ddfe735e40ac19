/*
 * Two dialogs around the desktop's installed layouts: one collects a name and a description and
 * runs the installation itself, the other picks an installed layout for its caller to remove.
 * CInstallDialog calls its install callback from accept() while it is still open, so a refused
 * name can be corrected in place; the outcome is left in m_outcome. CUninstallDialog changes
 * nothing on disk: it leaves the picked name in m_chosen when it is accepted.
 */
#include "install_dialogs.h"

#include "app/keysym_table.h"
#include "app/morva_app.h"
#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "keymap/compose_export.h"
#include "platform/message_service.h"
#include "platform/string_ids.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morva {

namespace {
QString trimmed(const std::string &text) { return QString::fromLocal8Bit(text).trimmed(); }

// What of the keyboard the desktop would not get from its layout: the
// compose sequences, those the compose export leaves out, and those that
// produce nothing.
QString composeWarnings(CMorvaApp &app, const CMorvaDoc &doc)
{
    // Up to three paragraphs are built here. Without sequences the result is empty, which makes
    // the constructor hide the label.
    const ComposeList &sequences = doc.composeSequences();
    if (sequences.empty())
        return QString();
    // The string table works on text in the local 8-bit encoding, so inserts go in and the
    // sentence comes out in that encoding.
    auto text = [&app](int id, const std::string &insert) {
        return QString::fromLocal8Bit(app.services().strings->format(id, {insert}));
    };
    QStringList said{text(sid::InstallComposeNotInLayout, std::to_string(sequences.size()))};
    const ComposeExport exported = xcomposeSequences(doc, composeLocale());
    if (!exported.notExpressed.empty()) {
        std::string leftOut;
        // Two reasons "a" and "b" become "a; b".
        for (const std::string &why : exported.notExpressed)
            leftOut += (leftOut.empty() ? "" : "; ") + why;
        said << text(sid::InstallComposeLeftOut, leftOut);
    }
    QStringList nothing;
    for (const ComposeList::Entry &entry : sequences) {
        try {
            const CXsym result(entry.valueText);
            // One value with a known keysym is enough to leave the sequence out of this list. A
            // result without values is listed too, since all_of is true for an empty range.
            if (std::all_of(result.m_valueText.begin(), result.m_valueText.end(),
                            [](const std::string &value) { return keysymValue(value) == 0; }))
                nothing << sequenceWords(app, entry.keyText, entry.record);
        } catch (const BindingTextError &) {
            // Kept as it was read; the compose export says why it cannot write it.
        }
    }
    if (!nothing.isEmpty())
        said << text(sid::InstallComposeEmpty, nothing.join(", ").toLocal8Bit().toStdString());
    return said.join("\n\n");
}
} // namespace

CInstallDialog::CInstallDialog(CMorvaApp &app, const CMorvaDoc &doc, const std::string &folder, QWidget *parent)
    : HelpedDialog(app, did::InstallForDesktop, parent)
{
    setObjectName("installDialog");
    setWindowTitle(local(app.text(sid::InstallTitle)));
    // Prefilled from the keyboard: its file's layout name, its description
    // (else its name).
    m_name = new QLineEdit(QString::fromStdString(defaultXkbLayoutName(xkbInstallSource(doc))), this);
    m_name->setObjectName("layoutNameField");
    m_name->setToolTip(local(app.text(sid::InstallNameHint)));
    // Trimmed before the test, so a description made of spaces alone also gives way to the
    // keyboard's name.
    const QString description = trimmed(doc.keyboardDescription());
    m_description = new QLineEdit(description.isEmpty() ? trimmed(doc.keyboardName()) : description, this);
    m_description->setObjectName("layoutDescriptionField");
    auto *form = new QFormLayout;
    auto field = [this, form](int label, QLineEdit *edit) {
        auto *l = new QLabel(local(m_app.text(label)), this);
        l->setBuddy(edit);
        // The accessible name is the label without its mnemonic mark and colon: "&Name:" is read
        // as "Name".
        edit->setAccessibleName(withoutMnemonic(l->text()).remove(':').trimmed());
        form->addRow(l, edit);
    };
    field(sid::InstallNameLabel, m_name);
    field(sid::SettingsDescriptionLabel, m_description);
    auto *where = new QLabel(QString::fromLocal8Bit(app.services().strings->format(sid::InstallWhere, {folder})), this);
    where->setWordWrap(true);
    m_warnings = new QLabel(composeWarnings(app, doc), this);
    m_warnings->setObjectName("installWarnings");
    m_warnings->setWordWrap(true);
    // An empty label would still take up a gap in the layout, so it is hidden.
    m_warnings->setVisible(!m_warnings->text().isEmpty());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(where);
    layout->addWidget(m_warnings);
    layout->addWidget(m_buttons);
    // The wrapped labels have no natural width of their own; 60 average characters, 420 pixels at
    // 7 each, keep them from becoming tall and narrow.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

// Leaves the dialog open with the whole field selected, so that typing replaces the refused text.
void CInstallDialog::refuse(int id, const std::vector<std::string> &inserts, QLineEdit *field)
{
    m_app.services().messages->show(messageById(id, MessageIcon::Error, inserts));
    field->setFocus();
    field->selectAll();
}

void CInstallDialog::accept()
{
    // Both texts are trimmed first, so one made of spaces alone is refused as empty, and the
    // callback gets them without outer spaces.
    const std::string name = m_name->text().trimmed().toLocal8Bit().toStdString();
    const std::string description = m_description->text().trimmed().toLocal8Bit().toStdString();
    if (name.empty())
        return refuse(sid::InstallNameEmpty, {}, m_name);
    if (description.empty())
        return refuse(sid::InstallDescriptionEmpty, {}, m_description);
    // The owner must set install before showing the dialog; without it OK does nothing and the
    // dialog stays open.
    if (!install)
        return;
    XkbInstallOutcome outcome = install(name, description);
    // A name the folder cannot take is refused before anything is written:
    // the dialog stays for another.
    if (outcome.messageId == sid::XkbLayoutNameInvalid || outcome.messageId == sid::XkbLayoutNameTaken
        || outcome.messageId == sid::XkbLayoutTakenByKeyboard)
        return refuse(outcome.messageId, outcome.inserts, m_name);
    // Reached for every outcome other than the three name refusals, so an accepted dialog does not
    // by itself mean success: the caller has to look at m_outcome.
    m_chosenName = name;
    m_outcome = std::move(outcome);
    HelpedDialog::accept();
}

CUninstallDialog::CUninstallDialog(CMorvaApp &app, const std::vector<InstalledXkbLayout> &layouts,
                                   const std::string &folder, const std::string &preselected, QWidget *parent)
    : HelpedDialog(app, did::UninstallFromDesktop, parent)
{
    setObjectName("uninstallDialog");
    setWindowTitle(local(app.text(sid::UninstallTitle)));
    auto *label = new QLabel(local(app.text(sid::UninstallListLabel)), this);
    auto *where = new QLabel(QString::fromLocal8Bit(app.services().strings->format(sid::InstallWhere, {folder})), this);
    where->setWordWrap(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("installedLayouts");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({local(app.text(sid::DesktopLayoutName)), local(app.text(sid::DesktopLayoutDescription))});
    m_list->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    label->setBuddy(m_list);
    for (const InstalledXkbLayout &l : layouts) {
        auto *row = new QTreeWidgetItem(m_list, {QString::fromStdString(l.name), QString::fromUtf8(l.description.c_str())});
        // The tool tip sits on the description column and tells where the layout came from.
        row->setToolTip(1, QString::fromLocal8Bit(l.source));
        // When no layout has this name, no row is made current here.
        if (l.name == preselected)
            m_list->setCurrentItem(row);
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(where);
    layout->addWidget(m_buttons);
    resize(560, 320);
    // Set by hand once, because a preselected row was made current before the signals below were
    // connected.
    okButton()->setEnabled(chosenRow());
    // The selected row counts, however it was selected.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { okButton()->setEnabled(chosenRow()); });
    // Current row and selection can change separately, and chosenRow() depends on both, so OK
    // follows both signals.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { okButton()->setEnabled(chosenRow()); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { accept(); });
    // The name is copied from column 0 when the dialog is accepted, before exec() returns, so
    // m_chosen stays empty after a cancel.
    connect(this, &QDialog::accepted, this, [this] {
        if (const QTreeWidgetItem *row = chosenRow())
            m_chosen = row->text(0).toStdString();
    });
}

QTreeWidgetItem *CUninstallDialog::chosenRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Null when nothing is selected and no row is current; OK is disabled then.
    return selected.isEmpty() ? m_list->currentItem() : selected.first();
}

} // namespace morva
