/*
 * Offers the keyboard's keys as a searchable list. The constructor makes one row a key, storing
 * its scan code and the words it can be found by; filter then hides and shows these rows without
 * ever removing one. A hidden row can therefore still be current or selected, and chosenKeys has
 * to pass over it. The owner learns through matchesChanged whether anything is left to choose.
 */
#include "key_picker.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "document/key.h"
#include "platform/string_ids.h"
#include "picture/key_cap_content.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace morva {

namespace {
constexpr int kScanCodeRole = Qt::UserRole, kFindsRole = Qt::UserRole + 1;
} // namespace

KeyPicker::KeyPicker(CMorvaApp &app, CMorvaView &view, const QString &listLabel, bool several, int without,
                     QWidget *parent)
    : QWidget(parent), m_app(app)
{
    const StringTable *strings = app.services().strings;
    auto *findLabel = new QLabel(bundleText(strings, sid::GoToKeyFind), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName("keyFindField");
    findLabel->setBuddy(m_find);
    m_find->setAccessibleName(withoutMnemonic(findLabel->text()).remove(':').trimmed());
    auto *label = new QLabel(listLabel, this);
    m_list = new QListWidget(this);
    m_list->setObjectName("keyList");
    m_list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    label->setBuddy(m_list);
    m_list->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    m_status = new QLabel(this);
    m_status->setObjectName("keyFindStatus");
    auto *row = new QHBoxLayout;
    row->addWidget(findLabel);
    row->addWidget(m_find, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);

    const bool labels = viewState().labelsOnCaps;
    const CapWords &words = view.capWords();
    // Items that are no key are skipped, and so is the key whose scan code is to be left out.
    for (const auto &item : view.items()) {
        const CKeyW *key = view.keyOfItem(item.get());
        if (!key || key->m_scanCode == without)
            continue;
        QStringList typed, finds;
        // Equal legends are shown once, so a key with a, A, a, A in its columns reads "a A". The
        // search words take every column's keysym name; an empty one does no harm, since it never
        // equals a non-empty search text.
        for (size_t c = 0; c < 4; ++c) {
            const QString legend = columnLegend(key->m_binding.m_valueText[c], key->m_binding.m_keysymName[c], words);
            if (!legend.isEmpty() && !typed.contains(legend))
                typed << legend;
            finds << QString::fromLocal8Bit(key->m_binding.m_keysymName[c]);
        }
        const QString desktop = keyWithScanCode(app, desktopKeyLabel(*key, words), key->m_scanCode);
        auto *entry = new QListWidgetItem(
            bundleText(strings, sid::GoToKeyRow, {capName(*key, labels, words), typed.join(' '), desktop}), m_list);
        entry->setData(kScanCodeRole, key->m_scanCode);
        finds << QString::fromLocal8Bit(key->m_keyName) << QString::fromStdString(scanCodeShown(key->m_scanCode));
        entry->setData(kFindsRole, finds);
    }
    // The list starts at the selected key.
    if (const CItemW *selected = view.selectedItem())
        choose(selected->m_scanCode);
    // The selected key has no row when it was left out, and there may be no selection; the first
    // row then becomes current. An empty list keeps none.
    if (!m_list->currentItem() && m_list->count())
        m_list->setCurrentRow(0);
    connect(m_find, &QLineEdit::textChanged, this, &KeyPicker::filter);
    // Up and Down in Find move through the list, so typing and choosing
    // need no Tab.
    m_find->installEventFilter(this);
}

// Makes the row with this scan code current. Without such a row the current one stays, which the
// constructor and the swap dialog rely on.
void KeyPicker::choose(int scanCode)
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(kScanCodeRole).toInt() == scanCode)
            m_list->setCurrentRow(i);
}

void KeyPicker::filter()
{
    const QString wanted = m_find->text().trimmed();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *row = m_list->item(i);
        bool matches = wanted.isEmpty() || row->text().contains(wanted, Qt::CaseInsensitive);
        // A single character must equal a whole word, while two or more may occur anywhere in it:
        // "e" does not match the keysym name eacute, "eac" does. The row's visible text was
        // already searched for any length.
        for (const QString &word : row->data(kFindsRole).toStringList())
            matches = matches || word.compare(wanted, Qt::CaseInsensitive) == 0
                      || (wanted.size() > 1 && word.contains(wanted, Qt::CaseInsensitive));
        row->setHidden(!matches);
        if (matches && !first)
            first = row;
    }
    // The current row is kept as long as it is visible, so typing further does not move the choice
    // needlessly. When nothing matches, the hidden row stays current and chosenKeys ignores it.
    if (first && (!m_list->currentItem() || m_list->currentItem()->isHidden()))
        m_list->setCurrentItem(first);
    m_status->setText(first ? QString() : bundleText(m_app.services().strings, sid::GoToKeyNone, {wanted}));
    // Sent on every run, even when the answer is the same as before.
    emit matchesChanged(first != nullptr);
}

// Returns the visible choice with the current row first, then the other selected rows from top to
// bottom: rows 16, 17 and 18 selected with 18 current give {18, 16, 17}. Empty when no visible row
// is chosen.
std::vector<int> KeyPicker::chosenKeys() const
{
    std::vector<int> keys;
    const QListWidgetItem *current = m_list->currentItem();
    if (current && !current->isHidden())
        keys.push_back(current->data(kScanCodeRole).toInt());
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *row = m_list->item(i);
        // The current row was taken above, and comparing with it keeps its key from being listed
        // twice.
        if (row != current && row->isSelected() && !row->isHidden())
            keys.push_back(row->data(kScanCodeRole).toInt());
    }
    return keys;
}

bool KeyPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
            || key->key() == Qt::Key_PageDown) {
            // The list gets the event unchanged, with its modifiers, so Shift+Down can extend a
            // multiple selection. Returning true keeps the field from handling the key as well;
            // other keys, such as Home and End, still edit the text.
            QApplication::sendEvent(m_list, key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morva
