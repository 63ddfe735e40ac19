/*
 * Edits a keysym definition file in memory and writes it back only on Save. load reads the file
 * into m_file and fillSets shows its sets; choosing a set makes fillKeysyms show its keysyms. An
 * edit changes m_file first; once that is accepted, changed marks it as unsaved and the widgets
 * are filled again from m_file, so they hold no state of their own worth keeping. Rows are matched
 * to sets by index, which is why the list and the move box are rebuilt together. save and reject
 * are the two ways out.
 */
#include "keysym_file_editor.h"
#include "view/widgets/mnemonic_text.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "keymap/keysym_names.h"
#include "platform/string_ids.h"
#include "view/editors/keysym_search.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/keysym_words.h"
#include "view/widgets/labelled_combo.h"
#include "view/widgets/local_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace morva {

namespace {

// The lookup given to m_file, so that the file's checks and resolve take their values from the
// same source. It is empty for a name that is not known.
std::optional<uint32_t> xkbValueOf(const std::string &name) { return xkbKeysymFromName(name); }

// The value as the bundled file writes it: hexadecimal, no prefix.
std::string valueTextOf(uint32_t value)
{
    // A 32-bit value needs at most eight hex digits and the terminator, so 16 bytes are enough.
    // The value 0x20AC becomes "20ac".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

QString characterText(uint32_t value)
{
    // Control characters below 0x20 and 0x7F have nothing to show and leave the column empty; 0x41
    // gives "A".
    char32_t c = keysymCharacter(value);
    return c >= 0x20 && c != 0x7F ? QString::fromUcs4(&c, 1) : QString();
}

} // namespace

// Builds and connects the widgets only. The lists stay empty until load is called.
CKeysymFileEditor::CKeysymFileEditor(CMorvaApp &app, std::string path, QWidget *parent)
    : QDialog(parent), m_app(app), m_path(std::move(path)), m_file(xkbValueOf)
{
    setObjectName("keysymEditor");
    setWindowTitle(local(text(sid::KeysymEditorTitle)));

    auto button = [this](int id, const char *name) {
        auto *b = new QPushButton(local(text(id)), this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // field could then click one of them.
        b->setAutoDefault(false);
        return b;
    };
    auto labelFor = [this](int id, QWidget *buddy) {
        auto *label = new QLabel(local(text(id)), this);
        label->setBuddy(buddy);
        // Screen readers get the label's words without the mnemonic mark and the colon: a label
        // "Name:" gives the field the accessible name "Name".
        buddy->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
        return label;
    };

    m_sets = new QListWidget(this);
    m_sets->setObjectName("setList");
    m_setName = new QLineEdit(this);
    m_setName->setObjectName("setNameField");
    // One character more than the limit can be typed, so a name that is too long reaches addSet or
    // renameSet as too long rather than being cut unnoticed to one that fits.
    m_setName->setMaxLength(static_cast<int>(KeysymFile::kMaxSetName) + 1);
    QPushButton *addSet = button(sid::KeysymEditorAddSet, "addSetButton");
    QPushButton *renameSet = button(sid::KeysymEditorRenameSet, "renameSetButton");
    QPushButton *removeSet = button(sid::KeysymEditorRemoveSet, "removeSetButton");

    m_keysyms = new QTreeWidget(this);
    m_keysyms->setObjectName("keysymTable");
    m_keysyms->setRootIsDecorated(false);
    m_keysyms->setUniformRowHeights(true);
    m_keysyms->setHeaderLabels({local(text(sid::KeysymEditorNameColumn)), local(text(sid::KeysymEditorValueColumn)),
                                local(text(sid::KeysymEditorCharacterColumn))});
    // The names are what the user reads: their column takes the room, the
    // value and the one character as much as they need.
    QHeaderView *header = m_keysyms->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_newKeysym = new QLineEdit(this);
    m_newKeysym->setObjectName("newKeysymField");
    QPushButton *addKeysym = button(sid::KeysymEditorAddKeysym, "addKeysymButton");
    QPushButton *removeKeysym = button(sid::KeysymEditorRemoveKeysym, "removeKeysymButton");
    m_moveTarget = new CLabelledCombo(this);
    m_moveTarget->setObjectName("moveTargetBox");
    QPushButton *move = button(sid::KeysymEditorMoveKeysym, "moveKeysymButton");

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttons->button(QDialogButtonBox::Save)->setAutoDefault(false);

    auto *sets = new QVBoxLayout;
    sets->addWidget(labelFor(sid::KeysymEditorSetsLabel, m_sets));
    sets->addWidget(m_sets, 1);
    sets->addWidget(labelFor(sid::KeysymEditorSetNameLabel, m_setName));
    sets->addWidget(m_setName);
    auto *setButtons = new QHBoxLayout;
    for (QPushButton *b : {addSet, renameSet, removeSet})
        setButtons->addWidget(b);
    sets->addLayout(setButtons);

    auto *keysyms = new QVBoxLayout;
    keysyms->addWidget(labelFor(sid::KeysymEditorKeysymsLabel, m_keysyms));
    keysyms->addWidget(m_keysyms, 1);
    auto *edit = new QGridLayout;
    edit->addWidget(labelFor(sid::KeysymEditorNewKeysymLabel, m_newKeysym), 0, 0);
    edit->addWidget(m_newKeysym, 0, 1);
    edit->addWidget(addKeysym, 0, 2);
    edit->addWidget(labelFor(sid::KeysymEditorMoveLabel, m_moveTarget), 1, 0);
    edit->addWidget(m_moveTarget, 1, 1);
    edit->addWidget(move, 1, 2);
    edit->addWidget(removeKeysym, 2, 2);
    keysyms->addLayout(edit);

    auto *columns = new QHBoxLayout;
    columns->addLayout(sets, 1);
    columns->addLayout(keysyms, 2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addWidget(m_buttons);
    resize(720, 480);

    // Runs when the user moves to another set. fillSets blocks this signal and does the same two
    // steps itself, so a change here usually belongs there too.
    connect(m_sets, &QListWidget::currentRowChanged, this, [this] {
        fillKeysyms();
        if (QListWidgetItem *item = m_sets->currentItem())
            m_setName->setText(item->data(Qt::UserRole).toString());
    });
    // A set chosen through assistive technology is selected, not made
    // current: the selection leads.
    connect(m_sets, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_sets->selectedItems();
        // Making the item current raises currentRowChanged, which fills the table. The comparison
        // stops the two handlers from calling each other without end.
        if (!selected.isEmpty() && m_sets->row(selected.first()) != m_sets->currentRow())
            m_sets->setCurrentItem(selected.first());
    });
    connect(m_keysyms, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_keysyms->selectedItems();
        // currentKeysym reads the current item, so a row that is merely selected has to become
        // current before Remove or Move can act on it.
        if (!selected.isEmpty() && selected.first() != m_keysyms->currentItem())
            m_keysyms->setCurrentItem(selected.first());
    });
    connect(addSet, &QPushButton::clicked, this, &CKeysymFileEditor::addSet);
    connect(renameSet, &QPushButton::clicked, this, &CKeysymFileEditor::renameSet);
    connect(removeSet, &QPushButton::clicked, this, &CKeysymFileEditor::removeSet);
    connect(addKeysym, &QPushButton::clicked, this, &CKeysymFileEditor::addKeysym);
    // The line edit sends returnPressed before the key travels on to the dialog, where
    // keyPressEvent drops it, so Enter adds the keysym and does nothing else.
    connect(m_newKeysym, &QLineEdit::returnPressed, this, &CKeysymFileEditor::addKeysym);
    connect(removeKeysym, &QPushButton::clicked, this, &CKeysymFileEditor::removeKeysym);
    connect(move, &QPushButton::clicked, this, &CKeysymFileEditor::moveKeysym);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CKeysymFileEditor::save);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CKeysymFileEditor::reject);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_app.WinHelp(kDialogHelpBase + static_cast<uint32_t>(did::KeysymFileEditor)); });
}

std::string CKeysymFileEditor::text(int id) const { return m_app.text(id); }

QPushButton *CKeysymFileEditor::saveButton() const { return m_buttons->button(QDialogButtonBox::Save); }

bool CKeysymFileEditor::load()
{
    std::string reason;
    // On failure the method returns before the lists are filled, so the caller should not go on to
    // show the editor as if it held the file.
    if (!loadKeysymFile(m_path, m_file, reason)) {
        m_app.services().messages->show(messageById(sid::KeysymEditorNotRead, MessageIcon::Error, {m_path, reason}));
        return false;
    }
    m_modified = false;
    fillSets(0);
    return true;
}

// Rebuilds the set list and the move box in the order of m_file.sets(), so that a row number in
// either is also the index of the set. currentSet and moveKeysym depend on this. Call it after any
// edit that adds, removes, renames or reorders sets.
void CKeysymFileEditor::fillSets(int current)
{
    // Without the block, clearing and refilling would raise currentRowChanged and fill the table
    // from a half-built list. The block lasts to the end of the method, hence the name field and
    // the table are filled by hand below.
    QSignalBlocker block(m_sets);
    m_sets->clear();
    m_moveTarget->clear();
    for (const KeysymFile::Set &set : m_file.sets()) {
        // A set is shown in the interface's words; its name in the file is
        // what the name field edits.
        auto *item = new QListWidgetItem(charsetWord(m_app, set.name), m_sets);
        item->setData(Qt::UserRole, local(set.name));
        m_moveTarget->addItem(charsetWord(m_app, set.name));
    }
    // Keeps the row within the list: after the last of three sets is removed, current is 2 and
    // count is 2, so row 1 is chosen. With no sets the result is -1, which means no current row.
    m_sets->setCurrentRow(current < m_sets->count() ? current : m_sets->count() - 1);
    if (QListWidgetItem *item = m_sets->currentItem())
        m_setName->setText(item->data(Qt::UserRole).toString());
    fillKeysyms();
}

void CKeysymFileEditor::fillKeysyms()
{
    // This deletes the row items, so callers must read the current keysym or its row number before
    // they come here, and select again afterwards.
    m_keysyms->clear();
    const int set = currentSet();
    if (set < 0)
        return;
    QList<QTreeWidgetItem *> rows;
    for (const KeysymFile::Keysym &k : m_file.sets()[static_cast<size_t>(set)].keysyms) {
        auto *row = new QTreeWidgetItem({local(k.name), local(k.valueText), characterText(k.value)});
        rows << row;
    }
    m_keysyms->addTopLevelItems(rows);
}

// Gives -1 when no set is chosen. Callers test for that before the cast to size_t, which would
// turn it into a huge index.
int CKeysymFileEditor::currentSet() const { return m_sets->currentRow(); }

// The name is read back from the first column; an empty string means that no row is current.
std::string CKeysymFileEditor::currentKeysym() const
{
    QTreeWidgetItem *row = m_keysyms->currentItem();
    return row ? localBytes(row->text(0)) : std::string();
}

void CKeysymFileEditor::selectKeysym(const std::string &name)
{
    // Case matters, since keysym names can differ in nothing else: "eacute" and "Eacute" are two
    // keysyms. When nothing matches, the current row stays as it is.
    const auto rows = m_keysyms->findItems(local(name), Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
    if (!rows.isEmpty()) {
        m_keysyms->setCurrentItem(rows.first());
        m_keysyms->scrollToItem(rows.first());
    }
}

// To be called after an edit that m_file has accepted. m_modified makes reject ask before it drops
// the work, and saved() stops reporting an earlier save.
void CKeysymFileEditor::changed()
{
    m_modified = true;
    m_saved = false;
}

// Tries the text as a keysym name first and as a character only after that. "a" is a name already;
// "é" is not, so its code 0xE9 is looked up and gives the name "eacute".
bool CKeysymFileEditor::resolve(const QString &typed, std::string &name, uint32_t &value)
{
    const std::string bytes = localBytes(typed);
    if (auto byName = xkbKeysymFromName(bytes)) {
        name = bytes;
        value = *byName;
        return true;
    }
    std::optional<char32_t> character = searchedCharacter(typed);
    // Counted in code points, not in QChars: a character above U+FFFF takes two QChars but still
    // counts as one here.
    const QList<uint> code = typed.toUcs4();
    if (!character && code.size() == 1)
        character = static_cast<char32_t>(code.first());
    if (!character)
        return false;
    value = xkbKeysymOfCharacter(*character);
    // A value of 0 means that no keysym types the character; the name then stays empty and the
    // result is false.
    name = value ? xkbKeysymName(value) : std::string();
    return !name.empty();
}

// Turns the answer of a KeysymFile edit into a go-ahead or a message, so callers can wrap the edit
// in it and stop on false. For set edits, keysym carries the name of the set. A new refusal value
// needs its own case, or the request is shown with nothing filled in.
bool CKeysymFileEditor::accepted(KeysymEditRefusal refusal, const std::string &keysym, const std::string &valueText)
{
    MessageRequest r;
    switch (refusal) {
    case KeysymEditRefusal::None: return true;
    case KeysymEditRefusal::NameBlank: r = messageById(sid::KeysymEditorNameBlank, MessageIcon::Warning); break;
    case KeysymEditRefusal::NameUnknown:
        r = messageById(sid::KeysymEditorNotAKeysym, MessageIcon::Warning, {keysym});
        break;
    case KeysymEditRefusal::ValueDisagrees: {
        // Looked up again so that the message can set the expected value beside the one that was
        // refused.
        auto value = xkbKeysymFromName(keysym);
        r = messageById(sid::KeysymEditorValueDisagrees, MessageIcon::Warning,
                        {keysym, valueText, value ? valueTextOf(*value) : std::string()});
        break;
    }
    case KeysymEditRefusal::NameTaken: {
        auto set = m_file.setOf(keysym);
        r = messageById(sid::KeysymEditorNameTaken, MessageIcon::Warning,
                        {keysym, set ? m_file.sets()[*set].name : std::string()});
        break;
    }
    case KeysymEditRefusal::SetNameInvalid:
        r = messageById(sid::KeysymEditorSetNameInvalid, MessageIcon::Warning);
        break;
    case KeysymEditRefusal::SetNameReserved:
        r = messageById(sid::KeysymEditorSetNameReserved, MessageIcon::Warning);
        break;
    case KeysymEditRefusal::SetNameTaken:
        r = messageById(sid::KeysymEditorSetNameTaken, MessageIcon::Warning, {keysym});
        break;
    case KeysymEditRefusal::NoSuchSet:
    case KeysymEditRefusal::NoSuchKeysym:
        r = messageById(sid::ChooseCharacterSet, MessageIcon::Warning);
        break;
    }
    m_app.services().messages->show(r);
    return false;
}

bool CKeysymFileEditor::addKeysym()
{
    const int set = currentSet();
    if (set < 0)
        return accepted(KeysymEditRefusal::NoSuchSet, {}, {});
    const QString typed = m_newKeysym->text().trimmed();
    std::string name;
    uint32_t value = 0;
    // A field with only spaces is empty after trimming, and text with a space inside, such as "two
    // words", is turned down before resolve sees it. The space character therefore has to be
    // entered by its name, "space".
    if (typed.isEmpty() || (typed.size() > 1 && typed.contains(QRegularExpression("\\s"))))
        return accepted(KeysymEditRefusal::NameBlank, {}, {});
    if (!resolve(typed, name, value))
        return accepted(KeysymEditRefusal::NameUnknown, localBytes(typed), {});
    // Derived from the value that resolve found, never typed by the user, so that name and value
    // belong together: "plus" is 0x2B and is stored as "2b".
    const std::string valueText = valueTextOf(value);
    if (!accepted(m_file.addKeysym(static_cast<size_t>(set), name, valueText), name, valueText))
        return false;
    changed();
    // The rows must exist before one can be selected, so the table is filled first. The field is
    // cleared only on success; refused text stays there to be corrected.
    fillKeysyms();
    selectKeysym(name);
    m_newKeysym->clear();
    return true;
}

bool CKeysymFileEditor::removeKeysym()
{
    const int set = currentSet();
    const std::string name = currentKeysym();
    if (set < 0 || name.empty())
        return false;
    // Taken before the removal, because fillKeysyms deletes the item it is read from.
    const int row = m_keysyms->indexOfTopLevelItem(m_keysyms->currentItem());
    if (!accepted(m_file.removeKeysym(static_cast<size_t>(set), name), name, {}))
        return false;
    changed();
    fillKeysyms();
    // Selects the row that moved up into the gap, or the new last one. Removing row 2 of three
    // leaves two rows, and min(2, 1) gives row 1, so Remove can be pressed repeatedly.
    if (m_keysyms->topLevelItemCount() > 0)
        m_keysyms->setCurrentItem(m_keysyms->topLevelItem(std::min(row, m_keysyms->topLevelItemCount() - 1)));
    return true;
}

bool CKeysymFileEditor::moveKeysym()
{
    const int set = currentSet();
    const int target = m_moveTarget->currentIndex();
    const std::string name = currentKeysym();
    if (set < 0 || target < 0 || name.empty())
        return false;
    // The move box's index serves directly as the index of the target set. The list stays on the
    // source set, so the moved keysym disappears from the table.
    if (!accepted(m_file.moveKeysym(static_cast<size_t>(set), name, static_cast<size_t>(target)), name, {}))
        return false;
    changed();
    fillKeysyms();
    return true;
}

bool CKeysymFileEditor::addSet()
{
    // The name comes from the field that also shows the current set's name, so the user types over
    // it before pressing Add.
    const std::string name = localBytes(m_setName->text());
    size_t made = 0;
    if (!accepted(m_file.addSet(name, &made), name, {}))
        return false;
    changed();
    // addSet reports the index at which the new set landed, and that set becomes the current one.
    fillSets(static_cast<int>(made));
    return true;
}

bool CKeysymFileEditor::renameSet()
{
    const int set = currentSet();
    if (set < 0)
        return accepted(KeysymEditRefusal::NoSuchSet, {}, {});
    const std::string name = localBytes(m_setName->text());
    // Noted before the rename as a mark to find the set by, since its index may change with its
    // name. If the set moves from index 0 to 3, the loop below finds the same listLine at 3 and
    // selects that row.
    const size_t listLine = m_file.sets()[static_cast<size_t>(set)].listLine;
    if (!accepted(m_file.renameSet(static_cast<size_t>(set), name), name, {}))
        return false;
    changed();
    // The new name may sort elsewhere.
    int now = set;
    for (size_t s = 0; s < m_file.sets().size(); ++s)
        if (m_file.sets()[s].listLine == listLine)
            now = static_cast<int>(s);
    fillSets(now);
    return true;
}

bool CKeysymFileEditor::removeSet()
{
    const int set = currentSet();
    if (set < 0)
        return accepted(KeysymEditRefusal::NoSuchSet, {}, {});
    // s refers to an element of the file's own list, so it must not be read after the removal
    // below. An empty set goes without a question.
    const KeysymFile::Set &s = m_file.sets()[static_cast<size_t>(set)];
    if (!s.keysyms.empty()
        && m_app.services().messages->show(messageById(sid::KeysymEditorRemoveSetAsk, MessageIcon::Question,
                                                       {s.name, std::to_string(s.keysyms.size())},
                                                       MessageButtons::YesNo))
               != MessageAnswer::Yes)
        return false;
    m_file.removeSet(static_cast<size_t>(set));
    changed();
    // The same index now belongs to the set that followed; when the last one was removed, fillSets
    // steps back to the new last row.
    fillSets(set);
    return true;
}

bool CKeysymFileEditor::save()
{
    std::string reason;
    // A failed write leaves the dialog open with m_modified as it was, so the user can try again
    // and Cancel still asks before dropping the edits.
    if (!saveKeysymFile(m_path, m_file, reason)) {
        m_app.services().messages->show(messageById(sid::KeysymEditorNotSaved, MessageIcon::Error, {m_path, reason}));
        return false;
    }
    m_modified = false;
    m_saved = true;
    // Closes the dialog only after the file is written. The Save button is connected to this
    // method and not to accept, which would close without writing.
    QDialog::accept();
    return true;
}

// Cancel, Escape and the window's close button all arrive here. The edits live only in m_file, so
// dropping them needs no undoing; any answer but Yes keeps the dialog open.
void CKeysymFileEditor::reject()
{
    if (m_modified
        && m_app.services().messages->show(
               messageById(sid::KeysymEditorDiscardAsk, MessageIcon::Question, {}, MessageButtons::YesNo))
               != MessageAnswer::Yes)
        return;
    QDialog::reject();
}

void CKeysymFileEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        m_buttons->button(QDialogButtonBox::Help)->click();
        return;
    }
    // Enter belongs to the field it was pressed in, never to Save.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // The remaining keys get QDialog's own handling, such as Escape, which calls reject.
    QDialog::keyPressEvent(event);
}

} // namespace morva
