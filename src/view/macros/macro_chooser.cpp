/*
 * Shows the macro store as a list with a filter and a preview, and lets the user change it.
 * refill() rebuilds the list from the store and ends in selectionChanged(), which sets the preview
 * and the buttons from selectedName(). New and Edit both go through runEditFor(), which repeats
 * the edit dialog until the name is usable or the user cancels; the store is changed after that
 * and the list refilled. The record is written only in accept(). Store and record are held by
 * reference and must outlive the dialog.
 */
#include "macro_chooser.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "macros/macro_chooser_record.h"
#include "macros/macro_store.h"
#include "platform/ini_document.h"
#include "platform/string_ids.h"
#include "view/widgets/local_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

namespace {
// The buddy lets the label's mnemonic move the focus to the field, and the same text without
// mnemonic and colon names the field for assistive technology. The caller still has to put the
// label in a layout.
QLabel *labelFor(CMorvaApp &app, int id, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(local(app.text(id)), parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    return label;
}
} // namespace

CMacroEditDlg::CMacroEditDlg(CMorvaApp &app, QWidget *parent) : QDialog(parent)
{
    setObjectName("macroEditDialog");
    setWindowTitle(local(app.text(sid::MacroEditTitle)));
    m_name = new QLineEdit(this);
    m_name->setObjectName("macroNameField");
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("macroTextField");
    // Tab moves on to the buttons instead of adding a tab character to the macro text.
    m_text->setTabChangesFocus(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *form = new QFormLayout;
    form->addRow(labelFor(app, sid::MacroNameLabel, m_name, this), m_name);
    form->addRow(labelFor(app, sid::MacroTextLabel, m_text, this), m_text);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // OK closes the dialog without looking at the name; runEditFor() checks it afterwards and
    // shows the dialog again if needed.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 260);
}

CMacroChooser::CMacroChooser(CMorvaApp &app, MacroStore &store, MacroChooserRecord &record, QWidget *parent)
    : QDialog(parent), m_app(app), m_store(store), m_record(record)
{
    setObjectName("macroChooser");
    setWindowTitle(local(app.text(sid::MacroChooserTitle)));
    // Calling an empty std::function throws, so there is a default from the start; a caller can
    // replace it after construction.
    runEditor = [](CMacroEditDlg &d) { return d.exec(); };
    m_filter = new QLineEdit(this);
    m_filter->setObjectName("filterField");
    m_filter->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName("macroList");
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName("macroPreview");
    m_preview->setReadOnly(true);
    m_preview->setAccessibleName(withoutMnemonic(local(app.text(sid::MacroTextLabel))).remove(':').trimmed());
    m_new = new QPushButton(local(app.text(sid::NewButton)), this);
    m_edit = new QPushButton(local(app.text(sid::EditButton)), this);
    m_delete = new QPushButton(local(app.text(sid::DeleteButton)), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then set
    // off one of these three instead of OK.
    for (QPushButton *b : {m_new, m_edit, m_delete})
        b->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(labelFor(app, sid::FilterLabel, m_filter, this));
    filterRow->addWidget(m_filter, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_new);
    side->addWidget(m_edit);
    side->addWidget(m_delete);
    side->addStretch(1);
    auto *lists = new QVBoxLayout;
    lists->addWidget(labelFor(app, sid::MacroListLabel, m_list, this));
    lists->addWidget(m_list, 2);
    lists->addWidget(m_preview, 1);
    auto *row = new QHBoxLayout;
    row->addLayout(lists, 1);
    row->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addLayout(row, 1);
    // The suite's other programs read macros.ini: changes land there at
    // once, outside the keyboard's edit history.
    auto *outsideHistory = new QLabel(local(app.text(sid::MacrosNotUndoable)), this);
    outsideHistory->setWordWrap(true);
    outsideHistory->setObjectName("outsideHistory");
    layout->addWidget(outsideHistory);
    layout->addWidget(buttons);
    resize(480, 420);

    // selectedName() returns a copy before refill() clears the list. The selection survives if its
    // macro still passes the filter; otherwise nothing is selected and OK is disabled.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { refill(selectedName()); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CMacroChooser::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CMacroChooser::accept);
    connect(m_new, &QPushButton::clicked, this, &CMacroChooser::newMacro);
    connect(m_edit, &QPushButton::clicked, this, &CMacroChooser::editMacro);
    connect(m_delete, &QPushButton::clicked, this, &CMacroChooser::deleteMacro);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMacroChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes last because refill() uses the list, the preview and the buttons made above. It
    // preselects the macro the record already names, if the store has it.
    refill(record.macroName());
}

// An item can be current without being selected, so both are tested. The name is read back from
// the item's text, which must therefore stay the bare name with nothing added.
std::string CMacroChooser::selectedName() const
{
    QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? localBytes(item->text()) : std::string();
}

void CMacroChooser::refill(const std::string &select)
{
    const QString filter = m_filter->text();
    m_list->clear();
    for (const std::string &name : m_store.names()) {
        QString text = local(m_store.text(name));
        // A macro stays if either its name or its text contains the filter, whatever the case:
        // "sig" keeps a macro "Signature" and also one whose text has "Design" in it.
        if (!filter.isEmpty() && !local(name).contains(filter, Qt::CaseInsensitive)
            && !text.contains(filter, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(local(name), m_list);
        item->setToolTip(text);
        // The comparison is exact. If select is empty or filtered out, no line is selected.
        if (name == select)
            m_list->setCurrentItem(item);
    }
    // Called directly, because no selection signal need come when nothing was selected before or
    // after, and the preview and buttons must still be right.
    selectionChanged();
}

void CMacroChooser::selectionChanged()
{
    std::string name = selectedName();
    m_preview->setPlainText(name.empty() ? QString() : local(m_store.text(name)));
    m_edit->setEnabled(!name.empty());
    m_delete->setEnabled(!name.empty());
    m_ok->setEnabled(!name.empty());
}

// The blank test comes first, so back() is not reached for an empty name. The length limit counts
// bytes of the local encoding, not characters. "=", brackets and line breaks are refused because
// they have a meaning of their own in an ini file.
bool CMacroChooser::nameIsUsable(const std::string &name, const std::string &editing) const
{
    // A name ending in "*" would read back without it: the "*" marks a
    // continuation in the keyboard file.
    if (trimBlanks(name).empty() || name.size() > MacroChooserRecord::kMaxName || name.find_first_of("=[]\r\n") != std::string::npos
        || name.back() == '*')
        return false;
    // While "Sig" is edited, "Sig" passes although the store has it, but the name of another macro
    // does not. For a new macro, editing is empty and any name already in the store is refused.
    return name == editing || !m_store.has(name);
}

// An empty oldName means a new macro. name and text are overwritten in every round and are meant
// for use only when this returns true.
bool CMacroChooser::runEditFor(const std::string &oldName, std::string &name, std::string &text)
{
    CMacroEditDlg editor(m_app, this);
    editor.nameField()->setText(local(oldName));
    editor.textField()->setPlainText(oldName.empty() ? QString() : local(m_store.text(oldName)));
    // The same editor object runs again after a refused name, so what the user typed is still in
    // its fields.
    while (runEditor(editor) == QDialog::Accepted) {
        name = localBytes(editor.nameField()->text().trimmed());
        text = localBytes(editor.textField()->toPlainText());
        if (nameIsUsable(name, oldName))
            return true;
        m_app.services().messages->show(messageById(sid::BadMacroName, MessageIcon::Error));
    }
    return false;
}

void CMacroChooser::newMacro()
{
    std::string name, text;
    if (!runEditFor(std::string(), name, text))
        return;
    if (!m_store.define(name, text)) {
        reportStoreNotWritten();
        return;
    }
    // A leftover filter could hide the new macro. Clearing it may already refill the list with the
    // old selection; the call below then selects the new name.
    m_filter->clear();
    refill(name);
}

void CMacroChooser::reportStoreNotWritten()
{
    const FileTransaction::Failure &failure = m_store.lastFailure();
    // The document words the reason for the failure, so there must be one when this runs.
    m_app.services().messages->show(messageById(sid::FileNotWritten, MessageIcon::Error,
                                                {failure.path, m_app.document()->failureReason(failure)}));
}

// Renaming "Sig" to "Sign" defines "Sign" and then removes "Sig". If the define fails, the remove
// is not tried and the old macro is left alone. With an unchanged name only the define runs.
void CMacroChooser::editMacro()
{
    std::string old = selectedName();
    if (old.empty())
        return;
    std::string name, text;
    if (!runEditFor(old, name, text))
        return;
    // A renamed macro is stored under its new name before the old one goes.
    if (!m_store.define(name, text) || (name != old && !m_store.remove(old)))
        reportStoreNotWritten();
    // Runs after a failure as well, so that the list shows what the store now has.
    refill(name);
}

void CMacroChooser::deleteMacro()
{
    std::string name = selectedName();
    if (name.empty())
        return;
    MessageRequest ask = messageById(sid::DeleteMacro, MessageIcon::Question, {name}, MessageButtons::YesNo);
    if (m_app.services().messages->show(ask) != MessageAnswer::Yes)
        return;
    if (!m_store.remove(name))
        reportStoreNotWritten();
    // An empty name selects nothing, which also disables Edit, Delete and OK until the user picks
    // another macro.
    refill(std::string());
}

// Also reached by a double click on a line. Without a selection the dialog stays open and the
// record untouched.
void CMacroChooser::accept()
{
    std::string name = selectedName();
    if (name.empty())
        return;
    m_record.setChosen(name);
    QDialog::accept();
}

} // namespace morva
