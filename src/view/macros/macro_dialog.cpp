/*
 * Lists the document's macro bindings, one to a row, and changes them through CRecordKey. A row is
 * tied to its binding by the key text that fillRow() stores in it, not by its place in the list;
 * bindingOfRow() turns that text back into an index. add() and modify() share one order: set up
 * the binding dialog, give it its settings, initialize and run it, then change the document and
 * fill the row from it. Changes reach the document as each step is accepted, so closing the list
 * takes nothing back.
 */
#include "macro_dialog.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "macros/macro_descr.h"
#include "macros/macro_store.h"
#include "platform/string_ids.h"
#include "view/macros/macro_binding_dialog.h"
#include "view/macros/macro_chooser.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/list_dialog_layout.h"
#include "view/widgets/sortable_list.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/macros/macro_key_words.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

namespace morva {

namespace {
constexpr int kNameColumnWidth = 200;
// Where a row keeps the key text of its binding, which no two bindings share.
constexpr int kKeyTextRole = Qt::UserRole + 1;

// The key's name inside a display text "Shift [A]".
std::string keyNameOfDisplayText(const std::string &display)
{
    // The first "[" and the last "]" are used so that a bracket key can be named: in "Shift []]"
    // they are at 6 and 8, which leaves "]".
    const size_t open = display.find('['), close = display.rfind(']');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : display.substr(open + 1, close - open - 1);
}
} // namespace

CMacroDialog::CMacroDialog(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent) : QDialog(parent), m_app(app), m_doc(doc)
{
    setObjectName("macroDialog");
    setWindowTitle(local(app.text(sid::MacroDialogTitle)));
    runBindingDialog = [](CRecordKey &d) { return d.exec(); };
    m_list = new CListCtrlEx(this);
    m_list->setObjectName("macroBindingList");
    m_list->setHeaderLabels({local(app.text(sid::MacroColumn)), local(app.text(sid::ModifierColumn)),
                             local(app.text(sid::KeyColumn))});
    ListDialogButtons b = layOutListDialog(*this, m_list, local(app.text(sid::MacroBindingListLabel)),
                                           local(app.text(sid::AddButton)), local(app.text(sid::ModifyButton)),
                                           local(app.text(sid::DeleteButton)));
    m_add = b.add;
    m_modify = b.modify;
    m_delete = b.remove;
    m_help = b.help;
    resize(600, 360);

    // Column widths: the macro name 200, the other two share the rest of
    // the list's width at the dialog's starting size.
    const int listWidth = width() - m_add->sizeHint().width() - 40;
    // With a dialog 600 wide, an Add button of 80 and a scroll bar of 16, the list gets 480 and
    // rest is 264, so the modifier column becomes 132. The floor of 60 holds if little is left.
    int rest = listWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - kNameColumnWidth;
    m_list->setColumnWidth(0, kNameColumnWidth);
    m_list->setColumnWidth(1, std::max(60, rest / 2));

    connect(m_add, &QPushButton::clicked, this, &CMacroDialog::add);
    connect(m_modify, &QPushButton::clicked, this, &CMacroDialog::modify);
    connect(m_delete, &QPushButton::clicked, this, &CMacroDialog::remove);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CMacroDialog::selectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CMacroDialog::modify);
    connect(m_help, &QPushButton::clicked, this, [this] { m_app.WinHelp(kDialogHelpBase + did::MacroDialog); });

    // The lower-cased summaries are what modify() later hands to CRecordKey, which is why its
    // preset compares without regard to case.
    m_doc.lowerCaseMacroSummaries();
    for (size_t i = 0; i < m_doc.macroBindings().size(); ++i)
        fillRow(new QTreeWidgetItem(m_list), i);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
}

void CMacroDialog::fillRow(QTreeWidgetItem *row, size_t binding)
{
    const MacroBindingList::Entry &entry = m_doc.macroBindings()[binding];
    // The scan code leads to the key's word; only if that gives nothing is the name in the display
    // text used.
    QString key = macroKeyWord(m_app, m_doc, macroBindingScanCode(entry.keyText));
    if (key.isEmpty())
        key = keyWord(m_app, keyNameOfDisplayText(entry.record.m_displayText));
    row->setText(0, local(entry.macroName));
    row->setText(1, keyTextModifierWord(m_app, entry.keyText));
    row->setText(2, "[" + key + "]");
    // Has to be renewed whenever the binding's key text changes, or bindingOfRow() would search
    // for the old text.
    row->setData(0, kKeyTextRole, local(entry.keyText));
}

int CMacroDialog::bindingOfRow(const QTreeWidgetItem *row) const
{
    if (!row)
        return -1;
    return m_doc.macroBindings().find(localBytes(row->data(0, kKeyTextRole).toString()));
}

void CMacroDialog::selectionChanged()
{
    bool selected = !m_list->selectedItems().isEmpty();
    m_modify->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void CMacroDialog::setUpBindingDialog(CRecordKey &dialog)
{
    // The hook refers to the dialog that owns it, so it must not be copied to anything that lives
    // longer. A store is made for each opening of the chooser. The value of exec() is not needed,
    // as the record itself tells whether a macro was chosen.
    dialog.chooseMacro = [this, &dialog](MacroChooserRecord &record) {
        MacroStore store(m_doc.profile(), m_doc.macroStorePath());
        CMacroChooser chooser(m_app, store, record, &dialog);
        chooser.exec();
    };
}

void CMacroDialog::add()
{
    CRecordKey dialog(m_app, m_doc, this);
    setUpBindingDialog(dialog);
    // m_presetText is still empty here, so the dialog starts as a new binding with no key to
    // choose until a macro is picked.
    dialog.initialize();
    if (runBindingDialog(dialog) == QDialog::Accepted) {
        m_doc.appendMacroBinding(dialog.m_bindingKeyText, dialog.m_macroName, dialog.m_keyName);
        auto *row = new QTreeWidgetItem(m_list);
        // Relies on the document putting the appended binding last.
        fillRow(row, m_doc.macroBindings().size() - 1);
        m_list->clearSelection();
        m_list->setCurrentItem(row);
        m_list->scrollToItem(row);
    }
    // Runs after a cancel too, to match the buttons to the selection as it is.
    selectionChanged();
}

void CMacroDialog::modify()
{
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || !row->isSelected())
        return;
    int i = bindingOfRow(row);
    if (i < 0)
        return;
    CRecordKey dialog(m_app, m_doc, this);
    setUpBindingDialog(dialog);
    // These three settings must be in place before initialize(): the summary switches the dialog
    // to editing, and the index lets the binding keep its own key without being refused as a
    // duplicate.
    dialog.m_presetText = m_doc.macroBindings()[static_cast<size_t>(i)].record.m_summary;
    dialog.m_macroName = m_doc.macroBindings()[static_cast<size_t>(i)].macroName;
    dialog.m_editIndex = i;
    dialog.initialize();
    if (runBindingDialog(dialog) != QDialog::Accepted)
        return;
    m_doc.replaceMacroBinding(static_cast<size_t>(i), dialog.m_bindingKeyText, dialog.m_macroName, dialog.m_keyName);
    // Counts on the replaced binding keeping its index.
    fillRow(row, static_cast<size_t>(i));
}

void CMacroDialog::remove()
{
    MessageRequest ask = messageById(sid::DeleteMacroBinding, MessageIcon::Question, {}, MessageButtons::YesNo);
    ask.caption = m_app.text(sid::MacroBindingCaption);
    if (m_app.services().messages->show(ask) != MessageAnswer::Yes)
        return;
    QTreeWidgetItem *row = m_list->currentItem();
    // The index is found before the row is deleted, because bindingOfRow() reads the key text from
    // the row. Deleting a tree item also takes it out of the list.
    int i = row && row->isSelected() ? bindingOfRow(row) : -1;
    delete row;
    m_list->clearSelection();
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    // The Delete button has just been disabled and cannot keep the keyboard focus, so it goes to
    // Add.
    m_add->setFocus();
    if (i >= 0)
        m_doc.deleteMacroBinding(static_cast<size_t>(i));
}

} // namespace morva
