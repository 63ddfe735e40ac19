/*
 * Fills a list of dead-key sequences once, in the constructor, and afterwards only moves the marks
 * on the keyboard picture. deadKeyResults combines the keyboard with the locale's compose table,
 * deadKeySequences turns that into single sequences, and each becomes a row of five texts with two
 * scan codes stored on it. markRow reads those codes back from the current row and gives them to
 * the view. The view is held by reference and used in the destructor, so it must outlive the
 * dialog.
 */
#include "dead_keys_dialog.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "keymap/character_places.h"
#include "keymap/dead_key_results.h"
#include "keymap/keysym_names.h"
#include "platform/string_ids.h"
#include "picture/key_cap_content.h"
#include "picture/key_chord_words.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace morva {

namespace {
// The keys a row marks, as the item keeps them.
constexpr int kDeadKeyRole = Qt::UserRole, kFollowingRole = Qt::UserRole + 1;

} // namespace

CDeadKeysDlg::CDeadKeysDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, const std::string &locale, QWidget *parent)
    : HelpedDialog(app, did::DeadKeys, parent), m_view(view)
{
    setObjectName("deadKeysDialog");
    setWindowTitle(text(sid::DeadKeysTitle));
    m_buttons->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Help);
    auto *label = new QLabel(text(sid::DeadKeysLabel), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("deadKeyList");
    label->setBuddy(m_list);
    m_list->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    QStringList headings;
    // The five heading ids follow one another from DeadKeysColumnDeadKey, in the order in which
    // the row texts are set below; moving a column means moving its id too.
    for (int c = 0; c < 5; ++c)
        headings << text(sid::DeadKeysColumnDeadKey + c);
    m_list->setHeaderLabels(headings);
    m_status = new QLabel(this);
    m_status->setObjectName("deadKeysStatus");
    m_status->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    resize(560, 420);

    const StringTable *strings = app.services().strings;
    const bool labels = viewState().labelsOnCaps;
    const std::vector<DeadKeyResults> table = deadKeyResults(doc.keyboard(), locale);
    for (const DeadKeySequence &sequence : deadKeySequences(table)) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, deadKeyAccent(sequence.deadKeysym));
        item->setToolTip(0, QString::fromStdString(xkbKeysymName(sequence.deadKeysym)));
        // What the next key types, as a cap shows it; another dead key by
        // its accent, as in the first column.
        const QString accent = deadKeyAccent(sequence.typed);
        item->setText(1, accent.isEmpty() ? shownKeysym(sequence.typed, view.capWords()).text : accent);
        // A result without a glyph of its own falls back to its keysym name.
        const QString made = keysymGlyph(sequence.result);
        item->setText(2, made.isEmpty() ? QString::fromStdString(xkbKeysymName(sequence.result)) : made);
        item->setText(3, deadKeyWay(strings, doc.keyboard(), sequence.deadKeysym, sequence.deadKey, sequence.following, labels,
                                    view.capWords()));
        item->setText(4, text(sequence.own ? sid::DeadKeysFromKeyboard : sid::DeadKeysFromDesktop));
        // Both codes sit on column 0 under the roles that markRow reads. Only scan codes are kept;
        // the chord that types the sequence is in the text of column 3.
        item->setData(0, kDeadKeyRole, sequence.deadKey.scanCode);
        item->setData(0, kFollowingRole, sequence.following.scanCode);
    }
    // Done after the rows are in, because the width is measured from the contents.
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    // Two kinds of empty list get different messages: no dead key results at all, or results that
    // yield no sequence, where the locale is named.
    if (table.empty())
        m_status->setText(text(sid::DeadKeysNone));
    else if (m_list->topLevelItemCount() == 0)
        m_status->setText(text(sid::DeadKeysNothing, {QString::fromStdString(locale)}));
    else
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Connected after the first row was made current, so that change does not reach markRow; the
    // direct call below marks the first row, or clears the marks when the list is empty.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CDeadKeysDlg::markRow);
    markRow();
}

CDeadKeysDlg::~CDeadKeysDlg() { m_view.setMarkedKeys({}); }

QString CDeadKeysDlg::text(int id, const QStringList &inserts) const
{
    return bundleText(m_app.services().strings, id, inserts);
}

void CDeadKeysDlg::markRow()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item) {
        m_view.setMarkedKeys({});
        return;
    }
    // The codes go in as a set, so a dead key followed by itself is one mark, not two.
    m_view.setMarkedKeys({item->data(0, kDeadKeyRole).toInt(), item->data(0, kFollowingRole).toInt()});
}

} // namespace morva
