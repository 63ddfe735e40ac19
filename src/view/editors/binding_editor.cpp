/*
 * Edits one key binding: four keysym columns, the modifier boxes, and a list with a search to pick
 * keysyms from. loadBinding copies a binding into m_keysyms and the fields; typing, Use Selected,
 * a double click, a drop and No Symbol then change a column through setColumnKeysym. binding()
 * reads m_keysyms and not the fields, so typed text counts only once acceptEntry has taken it, and
 * acceptEntries should run before binding(). m_column is the column that picks go to, and
 * m_charset is the character set the list shows. find() keeps its place between presses in a state
 * that the form points to, outside the editor.
 */
#include "binding_editor.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/editors/column_field.h"
#include "view/editors/keysym_list.h"
#include "view/widgets/keysym_words.h"
#include "view/widgets/labelled_combo.h"
#include "keymap/keysym_names.h"
#include "view/editors/keysym_search.h"
#include "picture/key_legends.h"
#include "view/widgets/xpm_image.h"
#include "view/widgets/local_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

namespace {

// The modifiers with a check box, in the order they are shown.
constexpr int kBoxOrder[] = {ModShift, ModLock, ModControl, ModMod1, ModMod2, ModMod3, ModMod4, ModMod5, ModRepeat};

// The default case needs the label ids to run consecutively in the same order as the modifiers:
// the modifier two above ModMod1 takes the id two above Mod1Box.
int labelOfModifier(int modifier)
{
    switch (modifier) {
    case ModShift: return sid::ShiftBox;
    case ModLock: return sid::LockBox;
    case ModControl: return sid::ControlBox;
    case ModRepeat: return sid::RepeatBox;
    default: return sid::Mod1Box + (modifier - ModMod1);
    }
}

const QColor kColumnFieldColour(0xC0, 0xC0, 0xC0);
// The name that marks an empty keysym column.
constexpr const char *kNoSymbol = "NoSymbol";
} // namespace

// The values are positional and must follow the order of Form's fields: the search state first,
// the small font's pixel size last, and five switches between. The two forms are opposite in each
// of those switches.
CBindingEditor::Form CBindingEditor::Form::keysymPage()
{
    return {&keysymPageSearch(), true, false, true, true, false, 11};
}

// The font size depends on the screen's density: 96 dpi gives 14 pixels, 120 dpi gives 16.
CBindingEditor::Form CBindingEditor::Form::keysymDialog(int logicalDpiY)
{
    return {&keysymDialogSearch(), false, true, false, false, true, logicalDpiY <= 96 ? 14 : 16};
}

// build() comes first because the other steps use the widgets it makes. No set is chosen until a
// binding is loaded, and Find and Use Selected wait for a search text and a selected row.
CBindingEditor::CBindingEditor(CMorvaApp &app, const Form &form, QWidget *parent)
    : QWidget(parent), m_app(app), m_form(form)
{
    build();
    fillCharsetBox();
    m_charsetBox->setCurrentIndex(-1);
    m_find->setEnabled(false);
    m_useSelected->setEnabled(false);
    m_radios[0]->setChecked(true);
}

void CBindingEditor::build()
{
    auto text = [this](int id) { return local(m_app.text(id)); };
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(m_form.smallFontPixels);
    small.setWeight(QFont::ExtraLight);

    auto *columns = new QGroupBox(text(sid::ColumnsGroup), this);
    auto *columnGrid = new QGridLayout(columns);
    // Columns are numbered from 1 here and in the methods, while the arrays start at 0. The label
    // ids of the four radios must be consecutive.
    for (int k = 1; k <= 4; ++k) {
        auto *radio = new QRadioButton(text(sid::ColumnRadio1 + k - 1), columns);
        auto *field = new CXEdit(columns);
        radio->setObjectName(QStringLiteral("column%1Radio").arg(k));
        field->setObjectName(QStringLiteral("column%1Field").arg(k));
        field->setAccessibleName(withoutMnemonic(radio->text()));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, kColumnFieldColour);
        field->setPalette(palette);
        if (m_form.smallFontOnRadios)
            radio->setFont(small);
        auto *character = new QLabel(columns);
        character->setObjectName(QStringLiteral("column%1Character").arg(k));
        // A fixed minimum keeps the grid from shifting as characters of different widths come and
        // go.
        character->setMinimumWidth(QFontMetrics(character->font()).horizontalAdvance(QStringLiteral("MMMM")));
        columnGrid->addWidget(radio, k - 1, 0);
        columnGrid->addWidget(field, k - 1, 1);
        columnGrid->addWidget(character, k - 1, 2);
        m_characters[static_cast<size_t>(k - 1)] = character;
        m_radios[static_cast<size_t>(k - 1)] = radio;
        m_fields[static_cast<size_t>(k - 1)] = field;
        // The checked state counts, however it was set: a click, an arrow
        // key, the mnemonic or assistive technology's toggle action.
        connect(radio, &QRadioButton::toggled, this, [this, k](bool checked) {
            // The button that loses its check sends this signal too, hence the test of checked.
            // The test against m_column stops a second round, because chooseColumn and loadBinding
            // set m_column before they check a button.
            if (checked && k != m_column)
                chooseColumn(k);
        });
        // The place of the release decides, not the field that was pressed; a release outside the
        // fields gives 0 and changes nothing.
        connect(field, &CXEdit::leftButtonReleased, this, [this](const QPoint &global) {
            if (int k = columnFieldAt(global))
                chooseColumn(k);
        });
        connect(field, &QLineEdit::textEdited, this, &CBindingEditor::edited);
        connect(field, &QLineEdit::editingFinished, this, [this, k] { acceptEntry(k); });
        // Text set from outside, through assistive technology's text
        // interface, has no Enter or focus change to end it: it is taken at
        // once, as typed text is at its end. Typing marks the field modified,
        // and the editor's own texts are its own.
        connect(field, &QLineEdit::textChanged, this, [this, k] {
            if (m_settingText || columnField(k)->isModified())
                return;
            // Queued, so that the call that set the text returns before acceptEntry runs, which
            // may replace the text or show a message.
            QMetaObject::invokeMethod(this, [this, k] { acceptEntry(k); }, Qt::QueuedConnection);
        });
        field->installEventFilter(this);
    }

    auto *modifiers = new QGroupBox(text(sid::ModifiersGroup), this);
    auto *modifierGrid = new QGridLayout(modifiers);
    int place = 0;
    for (int modifier : kBoxOrder) {
        auto *box = new QCheckBox(text(labelOfModifier(modifier)), modifiers);
        box->setObjectName(QString::fromLatin1(kModifierNames[static_cast<size_t>(modifier)].name) + "Box");
        box->setFont(small);
        // Three boxes to a row: place 4 lands in row 1, column 1. The array below is indexed by
        // the modifier itself, not by its place.
        modifierGrid->addWidget(box, place / 3, place % 3);
        ++place;
        m_boxes[static_cast<size_t>(modifier)] = box;
        connect(box, &QCheckBox::toggled, this, [this] {
            // loadBinding checks the boxes too, and a load must not count as an edit.
            if (!m_loading)
                emit edited();
        });
    }

    m_charsetBox = new CLabelledCombo(this);
    m_charsetBox->setObjectName("charsetBox");
    m_list = new CXlist(this);
    m_list->setObjectName("keysymList");
    // The bundle's cursors, or the desktop's own when a bundle lacks them.
    auto bundleCursor = [this](const char *name, Qt::CursorShape fallback) {
        QImage image = xpmImage(m_app.m_resources.resource(name));
        return image.isNull() ? QCursor(fallback) : QCursor(QPixmap::fromImage(image));
    };
    m_list->m_dropCursor = bundleCursor("cursor150.xpm", Qt::DragCopyCursor);
    m_list->m_noDropCursor = bundleCursor("cursor149.xpm", Qt::ForbiddenCursor);
    // The list turns to the editor through these functions: where a drop would land, what to do
    // with it, and what each name types and is called.
    m_list->columnAt = [this](const QPoint &global) { return columnFieldAt(global); };
    m_list->dropOnColumn = [this](int column, const QString &name, const QPoint &) { dropName(column, name); };
    m_list->characterOf = [this](const QString &name) {
        const CSymbDefinition *d = m_app.m_keysyms.find(name.toLocal8Bit().toStdString());
        return d ? keysymGlyph(d->m_value) : QString();
    };
    m_list->spokenAs = [this](const QString &name) {
        const std::string keysym = name.toLocal8Bit().toStdString();
        const CSymbDefinition *d = m_app.m_keysyms.find(keysym);
        const QString spoken = d ? spokenKeysym(m_app, d->m_value, keysym) : QString();
        return spoken == name ? QString() : spoken; // a name is not read twice
    };
    m_search = new QLineEdit(this);
    m_search->setObjectName("searchField");
    m_search->setToolTip(text(sid::SearchHint));
    // A form without this limit lets longer text in; find() then turns it down if refuseLongSearch
    // is set.
    if (m_form.limitSearchField)
        m_search->setMaxLength(kMaxSearch);
    m_find = new QPushButton(text(sid::FindButton), this);
    m_find->setObjectName("findButton");
    m_useSelected = new QPushButton(text(sid::UseSelectedButton), this);
    m_useSelected->setObjectName("useSelectedButton");
    m_noSymbol = new QPushButton(text(sid::NoSymbolButton), this);
    m_noSymbol->setObjectName("noSymbolButton");
    // In a dialog, an auto-default button could take the Enter key as a click.
    for (QPushButton *b : {m_find, m_useSelected, m_noSymbol})
        b->setAutoDefault(false);

    auto labelFor = [this, &text](int id, QWidget *buddy) {
        auto *label = new QLabel(text(id), this);
        label->setBuddy(buddy);
        // The accessible name comes from the label, without its mnemonic mark, colon and outer
        // blanks, so the two cannot drift apart.
        buddy->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
        return label;
    };
    auto *pick = new QVBoxLayout;
    pick->addWidget(labelFor(sid::CharacterSetLabel, m_charsetBox));
    pick->addWidget(m_charsetBox);
    pick->addWidget(labelFor(sid::KeysymListLabel, m_list));
    pick->addWidget(m_list, 1);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(labelFor(sid::SearchLabel, m_search));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_find);
    pick->addLayout(searchRow);
    auto *putRow = new QHBoxLayout;
    putRow->addWidget(m_useSelected);
    putRow->addWidget(m_noSymbol);
    pick->addLayout(putRow);

    auto *left = new QVBoxLayout;
    left->addWidget(columns);
    left->addWidget(modifiers);
    left->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(pick, 1);

    // activated comes from the user's choice only. The setCurrentIndex calls in locate, find and
    // tableReloaded therefore do not run charsetBoxChanged, which would clear the search and
    // refill the list.
    connect(m_charsetBox, qOverload<int>(&QComboBox::activated), this, &CBindingEditor::charsetBoxChanged);
    // The signal also comes when a selection is cleared, so an enabled button does not prove that
    // a row is selected; useSelected checks for itself.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { m_useSelected->setEnabled(true); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CBindingEditor::listDoubleClicked);
    connect(m_search, &QLineEdit::textChanged, this, &CBindingEditor::searchTextChanged);
    m_search->installEventFilter(this);
    connect(m_find, &QPushButton::clicked, this, &CBindingEditor::find);
    connect(m_useSelected, &QPushButton::clicked, this, [this] {
        emit edited();
        useSelected();
    });
    connect(m_noSymbol, &QPushButton::clicked, this, [this] {
        emit edited();
        putNoSymbol();
    });

    // Tab order: columns, modifiers, then the picking side.
    QWidget *previous = nullptr;
    // Links each widget to the one before it; the first has nothing to follow.
    auto chain = [&previous](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int k = 0; k < 4; ++k) {
        chain(m_radios[static_cast<size_t>(k)]);
        chain(m_fields[static_cast<size_t>(k)]);
    }
    for (int modifier : kBoxOrder)
        chain(m_boxes[static_cast<size_t>(modifier)]);
    for (QWidget *w : std::initializer_list<QWidget *>{m_charsetBox, m_list, m_search, m_find, m_useSelected, m_noSymbol})
        chain(w);
}

bool CBindingEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search field runs Find, and in a column field takes what
    // was typed; neither reaches the window, where it would press OK or
    // Finish.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == m_search) {
        if (m_find->isEnabled())
            find();
        // The key is swallowed even while Find is disabled, so that it cannot press the window's
        // default button.
        return true;
    }
    for (int k = 1; k <= 4; ++k) {
        if (watched == columnField(k)) {
            acceptEntry(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCheckBox *CBindingEditor::modifierBox(int modifier) const { return m_boxes[static_cast<size_t>(modifier)]; }

// The text in the field, which may still differ from the held keysym until it is accepted.
QString CBindingEditor::columnText(int column) const { return columnField(column)->text(); }

// Changes the text alone and leaves m_keysyms as it is. The flag keeps the textChanged handler
// from taking the text for an outside entry; its former value is put back, so a call inside
// another leaves the outer one protected.
void CBindingEditor::setColumnText(int column, const QString &name)
{
    const bool before = m_settingText;
    m_settingText = true;
    columnField(column)->setText(name);
    m_settingText = before;
}

// The keysym is stored first, because showColumnCharacter reads it from m_keysyms. Callers emit
// edited() themselves.
void CBindingEditor::setColumnKeysym(int column, const KeysymChoice &keysym)
{
    m_keysyms[static_cast<size_t>(column - 1)] = keysym;
    setColumnText(column, local(keysym.name));
    showColumnCharacter(column);
}

void CBindingEditor::showColumnCharacter(int column)
{
    const KeysymChoice &keysym = m_keysyms[static_cast<size_t>(column - 1)];
    QLabel *label = columnCharacter(column);
    label->setText(columnLegend(keysym.valueText, keysym.name, CapWords(m_app.services().strings)));
    // Assistive technology reads the field with what it types.
    columnField(column)->setAccessibleDescription(spokenKeysym(m_app, keysym.valueText, keysym.name));
}

// Finds the value for a name in a fixed order: an empty name means no symbol, the table's value
// wins over the one given, and a name outside the table keeps the given value unless that is 0 and
// the name is known.
KeysymChoice CBindingEditor::loadedKeysym(const std::string &name, const std::string &valueText) const
{
    if (name.empty())
        return {kNoSymbol, "0", 0};
    if (const CSymbDefinition *d = m_app.m_keysyms.find(name))
        return {name, d->m_valueText, d->m_value};
    const uint32_t value = keysymValue(valueText);
    // A value of 0 with a name X knows is what older versions of the editor
    // stored for names outside the table; the name says what was meant.
    if (value == 0 && name != kNoSymbol) {
        if (auto known = keysymOfName(m_app.m_keysyms, name))
            return *known;
    }
    // Still unresolved: the name and its value text are kept as they came, so that saving gives
    // back what was loaded.
    return {name, valueText, value};
}

bool CBindingEditor::acceptEntry(int column)
{
    CXEdit *field = columnField(column);
    // A reference into m_keysyms: it names the old keysym up to the setColumnKeysym call below and
    // the new one after it.
    const KeysymChoice &held = m_keysyms[static_cast<size_t>(column - 1)];
    const QString typed = field->text();
    // Unchanged text ends here, so the repeated calls from Enter, loss of focus and acceptEntries
    // do no harm and send no edited().
    if (typed == local(held.name))
        return true;
    const std::optional<KeysymChoice> keysym = keysymOfEntry(m_app.m_keysyms, typed);
    if (!keysym) {
        // The held name goes back before the message is shown. Should the message take the focus
        // from the field, editingFinished calls this method again, and the restored text then ends
        // that call at once.
        setColumnText(column, local(held.name));
        // Both say what a column takes.
        showMessage(looksLikeKeysymName(typed) ? sid::UnknownKeysymEntry : sid::NotAKeysymEntry, MessageIcon::Error,
                    typed.trimmed().toLocal8Bit().toStdString());
        return false;
    }
    setColumnKeysym(column, *keysym);
    emit edited();
    // The column becomes current, or stays it, and the list shows its new
    // keysym: Use Selected would otherwise put the old one back.
    chooseColumn(column);
    return true;
}

bool CBindingEditor::acceptEntries()
{
    bool accepted = true;
    // acceptEntry stands to the left of &&, so the later columns are still tried after one has
    // failed.
    for (int k = 1; k <= 4; ++k)
        accepted = acceptEntry(k) && accepted;
    return accepted;
}

void CBindingEditor::showMessage(int id, MessageIcon icon, const std::string &insert)
{
    // An empty insert normally means none at all; SearchTooLong is the exception and gets one
    // insert, empty or not.
    m_app.services().messages->show(messageById(id, icon, insert.empty() && id != sid::SearchTooLong
                                                              ? std::vector<std::string>{}
                                                              : std::vector<std::string>{insert}));
}

// An item's position in the box is also its character set index, which locate, find and
// charsetBoxChanged rely on. Filling an empty box makes its first item current, so the callers set
// the index afterwards.
void CBindingEditor::fillCharsetBox()
{
    m_charsetBox->clear();
    // Shown in the interface's words; the table's own name goes with each.
    for (const std::string &name : m_app.m_keysyms.charsets())
        m_charsetBox->addItem(charsetWord(m_app, name), local(name));
}

void CBindingEditor::tableReloaded()
{
    // The set shown and the row chosen stay where the table still has them.
    const QString shownSet = m_charsetBox->currentIndex() >= 0 ? m_charsetBox->currentData().toString() : QString();
    // A row can be current without being selected; only a selected one counts as chosen.
    const QListWidgetItem *current = m_list->currentItem();
    const QString chosen = current && current->isSelected() ? current->text() : QString();
    fillCharsetBox();
    // The set is sought by the table's own name, because its index may differ after the reload; a
    // set that is gone gives -1 and the box shows none.
    const int set = shownSet.isEmpty() ? -1 : m_charsetBox->findData(shownSet, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_charsetBox->setCurrentIndex(set);
    fillList(set);
    m_charset = set;
    // Disabled before the row is sought: if showRow finds it, selecting it enables the button
    // again.
    m_useSelected->setEnabled(false);
    if (!chosen.isEmpty())
        showRow(chosen);
    // A Find under way had its place in the old table: the next starts anew.
    m_searchEdited = true;
}

// Selects the row with exactly this name, or leaves none selected, so that Use Selected cannot put
// an unrelated keysym in the column.
void CBindingEditor::showRow(const QString &name)
{
    const auto matches = m_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (matches.isEmpty()) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
    } else {
        m_list->setCurrentItem(matches.first());
        m_list->scrollToItem(matches.first());
    }
}

// Leaves the list without a chosen row, and leaves m_charset and the box to the caller, which must
// set them to match.
void CBindingEditor::fillList(int charset)
{
    m_list->clear();
    // The list gives each name the character it types as its description
    // for assistive technology as the rows go in.
    m_list->addItems(keysymNamesOfCharset(m_app.m_keysyms, charset));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

void CBindingEditor::loadBinding(const CXsym &binding)
{
    m_search->clear();
    // Set here as well, because clearing a field that is already empty sends no signal; the next
    // Find must not resume an earlier walk.
    m_searchEdited = true;
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        // An empty name stays empty in the field, as it was read.
        m_keysyms[i] = loadedKeysym(binding.m_keysymName[i], binding.m_valueText[i]);
        // loadedKeysym turns an empty name into NoSymbol. Putting the empty name back lets
        // binding() return the column as it was read.
        m_keysyms[i].name = binding.m_keysymName[i];
        setColumnText(k, local(binding.m_keysymName[i]));
        showColumnCharacter(k);
    }
    m_loading = true;
    for (int modifier : kBoxOrder)
        m_boxes[static_cast<size_t>(modifier)]->setChecked(binding.isSet(modifier));
    m_loading = false;
    // The first column with a name becomes current: with column 1 empty and column 2 filled, it is
    // column 2.
    for (int k = 1; k <= 4; ++k) {
        if (columnText(k).isEmpty())
            continue;
        // Set before the radio is checked; otherwise its toggled handler would run chooseColumn,
        // and the keysym would be located twice.
        m_column = k;
        columnRadio(k)->setChecked(true);
        columnRadio(k)->setFocus();
        locate(columnText(k));
        return;
    }
    // All four columns are empty: start at the first one with the default set.
    m_column = 1;
    columnRadio(1)->setChecked(true);
    columnRadio(1)->setFocus();
    selectDefaultCharset();
}

// Shows Latin-1 with its first row selected. If the table lacks that set, the index becomes the
// number of sets, one past the last, and the box shows none.
void CBindingEditor::selectDefaultCharset()
{
    int latin1 = m_charsetBox->findData(QStringLiteral("Latin-1"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (latin1 < 0)
        latin1 = m_charsetBox->count();
    m_charsetBox->setCurrentIndex(latin1 < m_charsetBox->count() ? latin1 : -1);
    fillList(latin1);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_charset = latin1;
}

// Brings the picking side to a keysym: chooses its character set, fills the list where needed and
// selects its row. A name that neither the table nor keysymOfName knows is reported, and no column
// is changed.
void CBindingEditor::locate(const QString &name)
{
    // A name missing from the table is shown with character set 13, as the
    // suite's own editors do.
    constexpr int kUnknownNameCharset = 13;
    const CSymbDefinition *definition = m_app.m_keysyms.find(name.toLocal8Bit().toStdString());
    if (!definition && keysymOfName(m_app.m_keysyms, name.toLocal8Bit().toStdString())) {
        // The mark of an empty column, or a keysym X knows that the table
        // does not list (U017F): no error. The list stays as it is, or shows
        // the default set when it shows none yet.
        if (m_charset < 0)
            selectDefaultCharset();
        // Clears the first row that selectDefaultCharset may just have selected, since it is not
        // the keysym asked for.
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    int c = kUnknownNameCharset;
    if (definition)
        c = definition->m_charsetIndex;
    else
        showMessage(sid::KeysymNotInTable, MessageIcon::Error, name.toLocal8Bit().toStdString());
    // An index past the last set leaves the box without a choice: 13 does so in a table of 13 sets
    // or fewer.
    m_charsetBox->setCurrentIndex(c < m_charsetBox->count() ? c : -1);
    // A list that already shows the set is kept, unless the form asks for a refill each time.
    if (m_form.refillOnEveryLocate || c != m_charset)
        fillList(c);
    m_charset = c;
    showRow(name);
}

void CBindingEditor::chooseColumn(int column)
{
    // Must come before the buttons are checked: their toggled handler compares with m_column and
    // would otherwise call back into this method.
    m_column = column;
    for (int k = 1; k <= 4; ++k)
        columnRadio(k)->setChecked(k == column);
    // An empty column has nothing to locate, so the list stays as it was.
    if (!columnText(column).isEmpty())
        locate(columnText(column));
}

void CBindingEditor::useSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    // No value text is passed, because a name from the list gets its value from the table.
    setColumnKeysym(m_column, loadedKeysym(item->text().toLocal8Bit().toStdString(), std::string()));
    if (!m_search->text().isEmpty()) {
        // Clearing the text runs searchTextChanged, which enables Find, so the disabling has to
        // follow it.
        m_search->clear();
        m_find->setEnabled(false);
    }
}

// Stores the name NoSymbol with value 0, which differs from an empty name: binding() returns each
// as it is held.
void CBindingEditor::putNoSymbol() { setColumnKeysym(m_column, {kNoSymbol, "0", 0}); }

void CBindingEditor::dropName(int column, const QString &name)
{
    const std::string dropped = name.toLocal8Bit().toStdString();
    // The list shows the table's names; a name from elsewhere must be one X knows.
    const std::optional<KeysymChoice> keysym = keysymOfName(m_app.m_keysyms, dropped);
    if (!keysym) {
        showMessage(sid::KeysymNotInTable, MessageIcon::Error, dropped);
        return;
    }
    // The keysym is stored before chooseColumn, which locates whatever the column then holds.
    setColumnKeysym(column, *keysym);
    emit edited();
    chooseColumn(column);
}

// Works in global coordinates, since the point may come from the list or from another field.
// Columns start at 1, so 0 can mean none and callers may test the result directly.
int CBindingEditor::columnFieldAt(const QPoint &globalPoint) const
{
    for (int k = 1; k <= 4; ++k) {
        const CXEdit *field = columnField(k);
        if (QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(globalPoint))
            return k;
    }
    return 0;
}

void CBindingEditor::charsetBoxChanged(int index)
{
    // The order matters: clearing the text may enable Find, and emptying the list may enable Use
    // Selected, so each button is disabled after the step that touches it.
    m_search->clear();
    m_find->setEnabled(false);
    fillList(index);
    m_useSelected->setEnabled(false);
    m_charset = index;
}

void CBindingEditor::listDoubleClicked()
{
    if (m_charsetBox->currentIndex() < 0) {
        showMessage(sid::ChooseCharacterSet, MessageIcon::Question);
        return;
    }
    // The first click of the pair has already selected the row that useSelected takes.
    emit edited();
    useSelected();
}

// Runs for the editor's own clear() calls too, not just for typing. Code that wants Find disabled
// must therefore set it after clearing the text.
void CBindingEditor::searchTextChanged()
{
    m_searchEdited = true;
    m_find->setEnabled(true);
}

// Walks the whole table by value. Where several keysyms give the same character, the first one in
// the table's order is shown.
bool CBindingEditor::findCharacter(char32_t character)
{
    for (const auto &[name, definition] : m_app.m_keysyms.definitions()) {
        if (keysymCharacter(definition.m_value) == character) {
            locate(local(name));
            return true;
        }
    }
    return false;
}

// Finds the next name that starts with the typed text, ignoring case, and walks the sets in order.
// Each press goes on after the last hit; edited text starts anew. A single character is first
// looked up by what keysyms produce. When the sets run out the field is cleared, with a message if
// nothing was found.
void CBindingEditor::find()
{
    KeysymSearchState &s = *m_form.search;
    const QString typed = m_search->text();
    const QString wanted = typed.toUpper();
    const int charsets = static_cast<int>(m_app.m_keysyms.charsets().size());
    if (m_searchEdited) {
        s = KeysymSearchState();
        // A character rather than a name: the keysym that produces it.
        if (auto character = searchedCharacter(typed)) {
            m_searchEdited = false;
            if (findCharacter(*character)) {
                m_search->clear();
                // After the clear, which enables Find whatever the form wants.
                m_find->setEnabled(!m_form.disableFindAtEnd);
                return;
            }
            s.charsetCursor = charsets; // nothing to walk: report below
        }
    }
    // A text of exactly kMaxSearch characters still passes. The cursor is put past the last set so
    // that the walk is skipped, and tooLong keeps the not-found message from following this one.
    if (m_form.refuseLongSearch && typed.size() > kMaxSearch) {
        s.tooLong = true;
        s.charsetCursor = charsets + 1;
        showMessage(sid::SearchTooLong, MessageIcon::Error, std::string());
        m_find->setFocus();
    }
    while (s.charsetCursor < charsets) {
        // From here on the next press continues this walk, until the text is edited or a load or
        // reload sets the flag again.
        m_searchEdited = false;
        // The names are fetched when the walk enters a set; a further press within the same set
        // reuses them.
        if (s.charsetCursor != s.workListCharset)
            m_workList = keysymNamesOfCharset(m_app.m_keysyms, s.charsetCursor);
        int found = -1;
        for (int j = s.itemCursor; j < m_workList.size(); ++j) {
            if (m_workList[j].toUpper().startsWith(wanted)) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            // The next set starts at its first name, and the list has to be filled again before a
            // hit there can be shown.
            s.listShowsCharset = false;
            s.itemCursor = 0;
            s.workListCharset = s.charsetCursor;
            ++s.charsetCursor;
            continue;
        }
        m_charsetBox->setCurrentIndex(s.charsetCursor);
        // Later hits in the same set only move the selection, without refilling the list.
        if (!s.listShowsCharset) {
            fillList(s.charsetCursor);
            s.listShowsCharset = true;
        }
        m_list->setCurrentRow(found);
        m_list->scrollToItem(m_list->item(found));
        m_charset = s.charsetCursor;
        s.workListCharset = s.charsetCursor;
        s.foundAny = true;
        // After a hit in row 4 the next press starts at row 5; if nothing more matches there, it
        // goes on with row 0 of the next set.
        s.itemCursor = found + 1;
        return;
    }
    m_searchEdited = false;
    // Running out after at least one hit is the normal end of a walk and gives no message.
    if (!s.foundAny && !s.tooLong) {
        showMessage(sid::KeysymNotInTable, MessageIcon::Error, typed.toLocal8Bit().toStdString());
        if (!m_form.disableFindAtEnd)
            m_find->setFocus();
    }
    m_search->clear();
    m_find->setEnabled(!m_form.disableFindAtEnd);
}

CXsym CBindingEditor::binding() const
{
    CXsym b;
    bool any = false;
    for (int modifier : kBoxOrder) {
        bool on = m_boxes[static_cast<size_t>(modifier)]->isChecked();
        b.setModifier(modifier, on);
        any = any || on;
    }
    // ModNone is set exactly when no box is checked. Repeat counts like the others: checked alone,
    // it clears ModNone.
    b.setModifier(ModNone, !any);
    // Each column as it was loaded, picked or accepted: a keysym outside the
    // table keeps its value.
    for (size_t i = 0; i < m_keysyms.size(); ++i) {
        b.m_keysymName[i] = m_keysyms[i].name;
        // An empty column is written with the value 0, whatever value text it holds.
        b.m_valueText[i] = m_keysyms[i].name.empty() ? "0" : m_keysyms[i].valueText;
    }
    return b;
}

} // namespace morva
