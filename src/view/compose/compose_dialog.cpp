/*
 * Lists the document's compose sequences and carries out the user's changes to them. A row's
 * number is also the index of its sequence in the document, so each change to the document is
 * followed by a matching change to the list. Adding and modifying go through the wizard, then
 * commit its binding, store it and rebuild all rows; deleting asks first and takes out a single
 * row. Modify and Delete are enabled only while a row is selected.
 */
#include "compose_dialog.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "binding/xsym.h"
#include "compose/compose_list.h"
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "view/editors/binding_editor.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/keysym_page.h"
#include "keymap/keysym_names.h"
#include "view/editors/keysym_search.h"
#include "view/editors/modifier_page.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/list_dialog_layout.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/modifier_words.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace morva {

namespace {
// The order must match the header labels set in the constructor.
enum SequenceListColumn { SequenceColumn, ProducesColumn, KeysymsColumn };
} // namespace

CCompDlg::CCompDlg(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent) : QDialog(parent), m_app(app), m_doc(doc)
{
    setObjectName("composeDialog");
    setWindowTitle(local(app.text(sid::ComposeDialogTitle)));
    runWizard = [](CPropSh &wizard) { return wizard.exec(); };
    m_list = new QTreeWidget(this);
    m_list->setObjectName("composeList");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHeaderLabels({local(app.text(sid::ComposeSequenceColumn)), local(app.text(sid::ComposeProducesColumn)),
                             local(app.text(sid::ComposeKeysymsColumn))});
    // What a sequence produces is never cut: the trigger and the characters
    // take their whole width (the list scrolls sideways when they do not
    // fit), and only the keysym names are elided.
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(SequenceColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(ProducesColumn, QHeaderView::ResizeToContents);
    // Measured in the list's own font, so the narrowest column still holds four wide letters at
    // any font size.
    m_list->header()->setMinimumSectionSize(m_list->fontMetrics().horizontalAdvance("MMMM"));
    ListDialogButtons b = layOutListDialog(*this, m_list, local(app.text(sid::ComposeListLabel)),
                                           local(app.text(sid::AddButton)), local(app.text(sid::ModifyButton)),
                                           local(app.text(sid::DeleteButton)));
    m_add = b.add;
    m_modify = b.modify;
    m_delete = b.remove;
    m_help = b.help;
    resize(640, 360);

    connect(m_add, &QPushButton::clicked, this, &CCompDlg::add);
    connect(m_modify, &QPushButton::clicked, this, &CCompDlg::modify);
    connect(m_delete, &QPushButton::clicked, this, &CCompDlg::remove);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CCompDlg::selectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CCompDlg::modify);
    connect(m_help, &QPushButton::clicked, this, [this] { m_app.WinHelp(kDialogHelpBase + did::ComposeDialog); });

    // Filling with false selects no row, so Modify and Delete start out disabled.
    fillList(false);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
}

// Puts a space after each character, so two keysyms giving "a" and "b" yield "a b "; fillList
// trims the end. A keysym without a glyph is left out. When the text cannot be parsed, the result
// is what was gathered so far, which is nothing if the binding itself could not be built.
std::string CCompDlg::sequenceCharacters(size_t index) const
{
    std::string out;
    try {
        CXsym binding(m_doc.composeSequences()[index].valueText);
        for (size_t c = 0; c < binding.m_keysymName.size(); ++c) {
            // The table's value for its names, else the value the file gives.
            const CSymbDefinition *d = m_app.m_keysyms.find(binding.m_keysymName[c]);
            const QString glyph = keysymGlyph(d ? d->m_value : keysymValue(binding.m_valueText[c]));
            if (!glyph.isEmpty())
                out += glyph.toLocal8Bit().toStdString() + " ";
        }
    } catch (const BindingTextError &) {
    }
    return out;
}

// Modifier words come first, separated by spaces, then the keysym names, separated by commas. An
// empty name becomes "-" so the later ones keep their place: "a", "" and "b" read "a, -, b". Text
// that cannot be parsed is shown as it stands, so the row still tells which sequence it is.
QString CCompDlg::sequenceKeysyms(size_t index) const
{
    QStringList words;
    try {
        CXsym binding(m_doc.composeSequences()[index].valueText);
        for (int m = ModRepeat; m < kModifierCount; ++m) {
            if (binding.isSet(m))
                words << modifierWord(m_app, m);
        }
        QStringList names;
        for (const std::string &name : binding.m_keysymName)
            names << (name.empty() ? QStringLiteral("-") : local(name));
        words << names.join(", ");
    } catch (const BindingTextError &) {
        words << local(m_doc.composeSequences()[index].valueText);
    }
    return words.join(' ');
}

// Builds all rows anew, in document order, which keeps row numbers equal to sequence indexes. The
// old items are deleted, so no item pointer may be kept across this call. With refill the last row
// becomes the current one; modify then moves back to the row it edited.
void CCompDlg::fillList(bool refill)
{
    m_list->clear();
    for (size_t i = 0; i < m_doc.composeSequences().size(); ++i) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(SequenceColumn, sequenceWords(m_app, m_doc.composeSequences()[i].keyText, m_doc.composeSequences()[i].record));
        item->setText(ProducesColumn, local(sequenceCharacters(i)).trimmed());
        item->setText(KeysymsColumn, sequenceKeysyms(i));
        // The whole names stay readable where the column elides them.
        item->setToolTip(KeysymsColumn, item->text(KeysymsColumn));
    }
    if (refill && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(m_list->topLevelItemCount() - 1));
}

// An item can be current without being selected, as after clearSelection in remove, so both are
// checked; otherwise a row that does not look selected could be modified or deleted.
int CCompDlg::currentRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

// A row outside the list finds no item and leaves the selection as it was.
void CCompDlg::setCurrentRow(int row)
{
    if (QTreeWidgetItem *item = m_list->topLevelItem(row))
        m_list->setCurrentItem(item);
}

void CCompDlg::selectionChanged()
{
    bool selected = !m_list->selectedItems().isEmpty();
    m_modify->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void CCompDlg::add()
{
    CPropSh wizard(m_app, m_doc.composeSequences(), local(m_app.text(sid::ComposeSequenceCaption)), this);
    wizard.m_isNew = true;
    if (runWizard(wizard) == QDialog::Accepted) {
        // The page's binding is committed before its text is read for the document. Cancelling
        // skips the whole block and leaves the document untouched.
        wizard.m_keysymPage->CommitBinding();
        m_doc.addComposeSequence(wizard.m_modifierPage->keyText(), wizard.m_keysymPage->m_bindingText);
        fillList(true);
    }
    // Runs after a cancel too, so the buttons match the selection either way.
    selectionChanged();
}

void CCompDlg::modify()
{
    int s = currentRow();
    if (s < 0)
        return;
    // A copy, so the texts stay valid whatever happens to the document's list while the wizard is
    // open.
    const ComposeList::Entry entry = m_doc.composeSequences()[static_cast<size_t>(s)];
    CPropSh wizard(m_app, m_doc.composeSequences(), local(m_app.text(sid::ComposeSequenceCaption)), this);
    wizard.m_isNew = false;
    wizard.m_editIndex = s;
    wizard.m_modifierPage->presetFromKeyText(entry.keyText);
    try {
        wizard.m_keysymPage->m_binding = CXsym(entry.valueText);
    } catch (const BindingTextError &) {
        // Edited from the default binding; the text is replaced only on Finish.
    }
    if (runWizard(wizard) == QDialog::Accepted) {
        wizard.m_keysymPage->CommitBinding();
        m_doc.replaceComposeSequence(static_cast<size_t>(s), wizard.m_modifierPage->keyText(),
                                     wizard.m_keysymPage->m_bindingText);
        fillList(true);
    }
    // fillList has selected the last row. Editing row 0 of three would leave row 2 selected, so
    // the edited row is selected again; after a cancel this simply keeps it.
    setCurrentRow(s);
}

void CCompDlg::remove()
{
    MessageRequest ask = messageById(sid::DeleteComposeSequence, MessageIcon::Question, {}, MessageButtons::YesNo);
    ask.caption = m_app.text(sid::ComposeSequenceCaption);
    if (m_app.services().messages->show(ask) != MessageAnswer::Yes)
        return;
    // Read once the question has been answered, so the index is that of the row selected at that
    // moment.
    int s = currentRow();
    if (s >= 0) {
        m_doc.deleteComposeSequence(static_cast<size_t>(s));
        // takeTopLevelItem hands the item over, so it must be deleted here. The rows below move up
        // by one: with s = 1, old row 2 becomes row 1, keeping rows in step with the document
        // without a rebuild.
        delete m_list->takeTopLevelItem(s);
    }
    // Qt may make a neighbouring row current once one is taken out. Clearing the selection keeps a
    // second Delete from hitting that neighbour, and the focus goes to Add because the Delete
    // button is now disabled.
    m_list->clearSelection();
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    m_add->setFocus();
}

} // namespace morva
