#include "binding_editor.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/editors/column_field.h"
#include "view/editors/keysym_list.h"
#include "view/widgets/labelled_combo.h"
#include "keymap/keysym_names.h"
#include "view/editors/keysym_search.h"
#include "view/widgets/xpm_image.h"
#include "view/widgets/local_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

namespace {

// The modifiers with a check box, in the order they are shown.
constexpr int kBoxOrder[] = {ModShift, ModLock, ModControl, ModMod1, ModMod2, ModMod3, ModMod4, ModMod5, ModRepeat};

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

CBindingEditor::Form CBindingEditor::Form::keysymPage()
{
    return {&keysymPageSearch(), true, false, true, true, false, 11};
}

CBindingEditor::Form CBindingEditor::Form::keysymDialog(int logicalDpiY)
{
    return {&keysymDialogSearch(), false, true, false, false, true, logicalDpiY <= 96 ? 14 : 16};
}

CBindingEditor::CBindingEditor(CMorvaApp &app, const Form &form, QWidget *parent)
    : QWidget(parent), m_app(app), m_form(form)
{
    build();
    for (const std::string &name : m_app.m_keysyms.charsets())
        m_charsetBox->addItem(local(name));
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
    for (int k = 1; k <= 4; ++k) {
        auto *radio = new QRadioButton(text(sid::ColumnRadio1 + k - 1), columns);
        auto *field = new CXEdit(columns);
        radio->setObjectName(QStringLiteral("column%1Radio").arg(k));
        field->setObjectName(QStringLiteral("column%1Field").arg(k));
        field->setAccessibleName(radio->text().remove('&'));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, kColumnFieldColour);
        field->setPalette(palette);
        if (m_form.smallFontOnRadios)
            radio->setFont(small);
        columnGrid->addWidget(radio, k - 1, 0);
        columnGrid->addWidget(field, k - 1, 1);
        m_radios[static_cast<size_t>(k - 1)] = radio;
        m_fields[static_cast<size_t>(k - 1)] = field;
        // The checked state counts, however it was set: a click, an arrow
        // key, the mnemonic or assistive technology's toggle action.
        connect(radio, &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked && k != m_column)
                chooseColumn(k);
        });
        connect(field, &CXEdit::leftButtonReleased, this, [this](const QPoint &global) {
            if (int k = columnFieldAt(global))
                chooseColumn(k);
        });
        connect(field, &QLineEdit::textEdited, this, &CBindingEditor::edited);
    }

    auto *modifiers = new QGroupBox(text(sid::ModifiersGroup), this);
    auto *modifierGrid = new QGridLayout(modifiers);
    int place = 0;
    for (int modifier : kBoxOrder) {
        auto *box = new QCheckBox(text(labelOfModifier(modifier)), modifiers);
        box->setObjectName(QString::fromLatin1(kModifierNames[static_cast<size_t>(modifier)].name) + "Box");
        box->setFont(small);
        modifierGrid->addWidget(box, place / 3, place % 3);
        ++place;
        m_boxes[static_cast<size_t>(modifier)] = box;
        connect(box, &QCheckBox::toggled, this, [this] {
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
    m_list->columnAt = [this](const QPoint &global) { return columnFieldAt(global); };
    m_list->dropOnColumn = [this](int column, const QString &name, const QPoint &) { dropName(column, name); };
    m_list->characterOf = [this](const QString &name) {
        const CSymbDefinition *d = m_app.m_keysyms.find(name.toLocal8Bit().toStdString());
        char32_t c = d ? keysymCharacter(d->m_value) : 0;
        return c >= 0x20 && c != 0x7F ? QString::fromUcs4(&c, 1) : QString();
    };
    m_search = new QLineEdit(this);
    m_search->setObjectName("searchField");
    m_search->setToolTip(text(sid::SearchHint));
    if (m_form.limitSearchField)
        m_search->setMaxLength(kMaxSearch);
    m_find = new QPushButton(text(sid::FindButton), this);
    m_find->setObjectName("findButton");
    m_useSelected = new QPushButton(text(sid::UseSelectedButton), this);
    m_useSelected->setObjectName("useSelectedButton");
    m_noSymbol = new QPushButton(text(sid::NoSymbolButton), this);
    m_noSymbol->setObjectName("noSymbolButton");
    for (QPushButton *b : {m_find, m_useSelected, m_noSymbol})
        b->setAutoDefault(false);

    auto labelFor = [this, &text](int id, QWidget *buddy) {
        auto *label = new QLabel(text(id), this);
        label->setBuddy(buddy);
        buddy->setAccessibleName(label->text().remove('&').remove(':'));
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

    connect(m_charsetBox, qOverload<int>(&QComboBox::activated), this, &CBindingEditor::charsetBoxChanged);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { m_useSelected->setEnabled(true); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CBindingEditor::listDoubleClicked);
    connect(m_search, &QLineEdit::textChanged, this, &CBindingEditor::searchTextChanged);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            find();
    });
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

QCheckBox *CBindingEditor::modifierBox(int modifier) const { return m_boxes[static_cast<size_t>(modifier)]; }

QString CBindingEditor::columnText(int column) const { return columnField(column)->text(); }

void CBindingEditor::setColumnText(int column, const QString &name) { columnField(column)->setText(name); }

void CBindingEditor::showMessage(int id, MessageIcon icon, const std::string &insert)
{
    m_app.services().messages->show(messageById(id, icon, insert.empty() && id != sid::SearchTooLong
                                                              ? std::vector<std::string>{}
                                                              : std::vector<std::string>{insert}));
}

void CBindingEditor::fillList(int charset)
{
    m_list->clear();
    m_list->addItems(keysymNamesOfCharset(m_app.m_keysyms, charset));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

void CBindingEditor::loadBinding(const CXsym &binding)
{
    m_search->clear();
    m_searchEdited = true;
    for (int k = 1; k <= 4; ++k)
        setColumnText(k, local(binding.m_keysymName[static_cast<size_t>(k - 1)]));
    m_loading = true;
    for (int modifier : kBoxOrder)
        m_boxes[static_cast<size_t>(modifier)]->setChecked(binding.isSet(modifier));
    m_loading = false;
    for (int k = 1; k <= 4; ++k) {
        if (columnText(k).isEmpty())
            continue;
        m_column = k;
        columnRadio(k)->setChecked(true);
        columnRadio(k)->setFocus();
        locate(columnText(k));
        return;
    }
    m_column = 1;
    columnRadio(1)->setChecked(true);
    columnRadio(1)->setFocus();
    selectDefaultCharset();
}

void CBindingEditor::selectDefaultCharset()
{
    int latin1 = m_charsetBox->findText(QStringLiteral("Latin-1"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (latin1 < 0)
        latin1 = m_charsetBox->count();
    m_charsetBox->setCurrentIndex(latin1 < m_charsetBox->count() ? latin1 : -1);
    fillList(latin1);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_charset = latin1;
}

void CBindingEditor::locate(const QString &name)
{
    // A name missing from the table is shown with character set 13, as the
    // suite's own editors do.
    constexpr int kUnknownNameCharset = 13;
    const CSymbDefinition *definition = m_app.m_keysyms.find(name.toLocal8Bit().toStdString());
    if (!definition && name == QLatin1String(kNoSymbol)) {
        // The mark of an empty column is no error: the list stays as it is,
        // or shows the default set when it shows none yet.
        if (m_charset < 0)
            selectDefaultCharset();
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    int c = kUnknownNameCharset;
    if (definition)
        c = definition->m_charsetIndex;
    else
        showMessage(sid::KeysymNotInTable, MessageIcon::Error, name.toLocal8Bit().toStdString());
    m_charsetBox->setCurrentIndex(c < m_charsetBox->count() ? c : -1);
    if (m_form.refillOnEveryLocate || c != m_charset)
        fillList(c);
    m_charset = c;
    const auto matches = m_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (matches.isEmpty()) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
    } else {
        m_list->setCurrentItem(matches.first());
        m_list->scrollToItem(matches.first());
    }
}

void CBindingEditor::chooseColumn(int column)
{
    m_column = column;
    for (int k = 1; k <= 4; ++k)
        columnRadio(k)->setChecked(k == column);
    if (!columnText(column).isEmpty())
        locate(columnText(column));
}

void CBindingEditor::useSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    setColumnText(m_column, item->text());
    if (!m_search->text().isEmpty()) {
        m_search->clear();
        m_find->setEnabled(false);
    }
}

void CBindingEditor::putNoSymbol() { setColumnText(m_column, QLatin1String(kNoSymbol)); }

void CBindingEditor::dropName(int column, const QString &name)
{
    setColumnText(column, name);
    emit edited();
    chooseColumn(column);
}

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
    emit edited();
    useSelected();
}

void CBindingEditor::searchTextChanged()
{
    m_searchEdited = true;
    m_find->setEnabled(true);
}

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
                m_find->setEnabled(!m_form.disableFindAtEnd);
                return;
            }
            s.charsetCursor = charsets; // nothing to walk: report below
        }
    }
    if (m_form.refuseLongSearch && typed.size() > kMaxSearch) {
        s.tooLong = true;
        s.charsetCursor = charsets + 1;
        showMessage(sid::SearchTooLong, MessageIcon::Error, std::string());
        m_find->setFocus();
    }
    while (s.charsetCursor < charsets) {
        m_searchEdited = false;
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
            s.listShowsCharset = false;
            s.itemCursor = 0;
            s.workListCharset = s.charsetCursor;
            ++s.charsetCursor;
            continue;
        }
        m_charsetBox->setCurrentIndex(s.charsetCursor);
        if (!s.listShowsCharset) {
            fillList(s.charsetCursor);
            s.listShowsCharset = true;
        }
        m_list->setCurrentRow(found);
        m_list->scrollToItem(m_list->item(found));
        m_charset = s.charsetCursor;
        s.workListCharset = s.charsetCursor;
        s.foundAny = true;
        s.itemCursor = found + 1;
        return;
    }
    m_searchEdited = false;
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
    b.setModifier(ModNone, !any);
    for (int k = 1; k <= 4; ++k) {
        std::string name = columnText(k).toLocal8Bit().toStdString();
        b.m_keysymName[static_cast<size_t>(k - 1)] = name;
        b.m_valueText[static_cast<size_t>(k - 1)] = name.empty() ? "0" : m_app.m_keysyms.valueText(name);
    }
    return b;
}

} // namespace morva
