#include "go_to_key_dialog.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "view/keyboard/key_cap_content.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

namespace {
constexpr int kScanCodeRole = Qt::UserRole, kFindsRole = Qt::UserRole + 1;
} // namespace

CGoToKeyDlg::CGoToKeyDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, QWidget *parent)
    : HelpedDialog(app, did::GoToKey, parent), m_view(view)
{
    setObjectName("goToKeyDialog");
    const StringTable *strings = app.services().strings;
    setWindowTitle(bundleText(strings, sid::GoToKeyTitle));
    auto *findLabel = new QLabel(bundleText(strings, sid::GoToKeyFind), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName("keyFindField");
    findLabel->setBuddy(m_find);
    m_find->setAccessibleName(withoutMnemonic(findLabel->text()).remove(':').trimmed());
    auto *listLabel = new QLabel(bundleText(strings, sid::GoToKeyList), this);
    m_list = new QListWidget(this);
    m_list->setObjectName("keyList");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listLabel->setBuddy(m_list);
    m_list->setAccessibleName(withoutMnemonic(listLabel->text()).remove(':').trimmed());
    m_status = new QLabel(this);
    m_status->setObjectName("keyFindStatus");
    auto *row = new QHBoxLayout;
    row->addWidget(findLabel);
    row->addWidget(m_find, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    resize(520, 420);

    const bool labels = viewState().labelsOnCaps;
    const CapWords &words = view.capWords();
    for (const auto &item : view.items()) {
        const CKeyW *key = view.keyOfItem(item.get());
        if (!key)
            continue;
        QStringList typed, finds;
        for (size_t c = 0; c < 4; ++c) {
            const QString legend = columnLegend(key->m_binding.m_valueText[c], key->m_binding.m_keysymName[c], words);
            if (!legend.isEmpty() && !typed.contains(legend))
                typed << legend;
            finds << QString::fromLocal8Bit(key->m_binding.m_keysymName[c]);
        }
        const QString desktop = keyWithScanCode(app, desktopKeyLabel(*key, words), key->m_scanCode);
        auto *row = new QListWidgetItem(
            bundleText(strings, sid::GoToKeyRow, {capName(*key, labels, words), typed.join(' '), desktop}), m_list);
        row->setData(kScanCodeRole, key->m_scanCode);
        finds << QString::fromLocal8Bit(key->m_keyName) << QString::fromStdString(scanCodeShown(key->m_scanCode));
        row->setData(kFindsRole, finds);
    }
    // The selected key is where the list starts.
    const CItemW *selected = view.selectedItem();
    for (int i = 0; i < m_list->count(); ++i)
        if (selected && m_list->item(i)->data(kScanCodeRole).toInt() == selected->m_scanCode)
            m_list->setCurrentRow(i);
    if (!m_list->currentItem() && m_list->count())
        m_list->setCurrentRow(0);
    connect(m_find, &QLineEdit::textChanged, this, &CGoToKeyDlg::filter);
    // Up and Down in Find move through the list, so typing and choosing
    // need no Tab.
    m_find->installEventFilter(this);
    m_find->setFocus(Qt::OtherFocusReason);
}

void CGoToKeyDlg::filter()
{
    const QString wanted = m_find->text().trimmed();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *row = m_list->item(i);
        bool matches = wanted.isEmpty() || row->text().contains(wanted, Qt::CaseInsensitive);
        for (const QString &word : row->data(kFindsRole).toStringList())
            matches = matches || word.compare(wanted, Qt::CaseInsensitive) == 0
                      || (wanted.size() > 1 && word.contains(wanted, Qt::CaseInsensitive));
        row->setHidden(!matches);
        if (matches && !first)
            first = row;
    }
    if (first && (!m_list->currentItem() || m_list->currentItem()->isHidden()))
        m_list->setCurrentItem(first);
    m_status->setText(first ? QString() : bundleText(m_app.services().strings, sid::GoToKeyNone, {wanted}));
    okButton()->setEnabled(first != nullptr);
}

std::vector<int> CGoToKeyDlg::chosenKeys() const
{
    std::vector<int> keys;
    const QListWidgetItem *current = m_list->currentItem();
    if (current && !current->isHidden())
        keys.push_back(current->data(kScanCodeRole).toInt());
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *row = m_list->item(i);
        if (row != current && row->isSelected() && !row->isHidden())
            keys.push_back(row->data(kScanCodeRole).toInt());
    }
    return keys;
}

void CGoToKeyDlg::accept()
{
    const std::vector<int> keys = chosenKeys();
    if (keys.empty())
        return;
    m_view.selectKey(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        m_view.addToSelection(keys[i], true);
    HelpedDialog::accept();
}

bool CGoToKeyDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
            || key->key() == Qt::Key_PageDown) {
            QApplication::sendEvent(m_list, key);
            return true;
        }
    }
    return HelpedDialog::eventFilter(watched, event);
}

} // namespace morva
