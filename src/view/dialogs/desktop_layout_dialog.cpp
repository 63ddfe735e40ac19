/*
 * Shows a list of keyboard layouts, narrows it as the user types, and records the chosen one when
 * the dialog is accepted. Each row carries the index of its entry in m_layouts, and the search
 * hides rows instead of removing them. Hidden rows can still be current or selected, so everything
 * that needs the choice goes through chosenRow, which passes over them. The OK button is enabled
 * just when chosenRow finds a row.
 */
#include "desktop_layout_dialog.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "platform/keyboard_layout_source.h"
#include "platform/services.h"
#include "platform/string_ids.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/local_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace morva {

namespace {
// Header labels and the texts of each row are given in this order.
enum Column { DescriptionColumn, LayoutColumn, VariantColumn, LanguageColumn };
// The description as xkeyboard-config gives it, in English.
constexpr int kEnglishRole = Qt::UserRole + 1;

// "ger" as "German": the registry names languages by ISO 639 codes.
QString languageNames(const std::vector<std::string> &codes)
{
    QStringList names;
    for (const std::string &code : codes) {
        const QString text = QString::fromStdString(code);
        const QLocale::Language language = QLocale::codeToLanguage(text, QLocale::AnyLanguageCode);
        // A code Qt does not know is shown as it stands. Two codes for one language, such as "ger"
        // and "deu", both give "German", and the duplicate is removed below.
        names << (language == QLocale::AnyLanguage ? text : QLocale::languageToString(language));
    }
    names.removeDuplicates();
    return names.join(", ");
}
} // namespace

// The list is moved into m_layouts, so the body must read the member and not the emptied
// parameter. Its order must stay fixed while the dialog lives, because the rows hold indexes into
// it.
CDesktopLayoutDialog::CDesktopLayoutDialog(CMorvaApp &app, std::vector<DesktopLayout> layouts,
                                           const GettextCatalog &descriptions, QWidget *parent)
    : HelpedDialog(app, did::DesktopLayouts, parent), m_layouts(std::move(layouts))
{
    setWindowTitle(local(app.text(sid::DesktopLayoutTitle)));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(local(app.text(sid::DesktopLayoutSearch)), this);
    m_search = new QLineEdit(this);
    // The visible label serves screen readers as well, without its shortcut mark and colon:
    // "&Search:" becomes "Search".
    m_search->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    m_search->setClearButtonEnabled(true);
    label->setBuddy(m_search);
    layout->addWidget(label);
    layout->addWidget(m_search);

    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(local(app.text(sid::DesktopLayoutList)));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true); // some thousand rows
    m_list->setHeaderLabels({local(app.text(sid::DesktopLayoutDescription)), local(app.text(sid::DesktopLayoutName)),
                             local(app.text(sid::DesktopLayoutVariant)), local(app.text(sid::DesktopLayoutLanguage))});
    // The layout the desktop uses, to start with.
    const KeyboardLayoutSource *desktop = app.services().keyboardLayout;
    // Without a layout source the name is empty, and no row is selected to begin with.
    const std::string inUse = desktop ? desktop->currentLayout() : std::string();
    QTreeWidgetItem *desktopsOwn = nullptr;
    QList<QTreeWidgetItem *> rows;
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        const DesktopLayout &l = m_layouts[i];
        const QString english = QString::fromStdString(l.description);
        auto *row = new QTreeWidgetItem({QString::fromStdString(descriptions.translate(l.description)),
                                         QString::fromStdString(l.layout), QString::fromStdString(l.variant),
                                         languageNames(l.languages)});
        // The index goes with the row, so the entry is found without relying on the row's
        // position.
        row->setData(DescriptionColumn, Qt::UserRole, static_cast<qulonglong>(i));
        // The search finds a layout by its English description too.
        row->setData(DescriptionColumn, kEnglishRole, english);
        // The tooltip is added only where the translation differs from the English text.
        if (english != row->text(DescriptionColumn))
            row->setToolTip(DescriptionColumn, english);
        // Only the plain layout counts, and the first match wins: for "de" the row with layout
        // "de" and no variant is taken, not one of its variants.
        if (!desktopsOwn && !inUse.empty() && l.layout == inUse && l.variant.empty())
            desktopsOwn = row;
        rows << row;
    }
    // The rows were made without a parent and are added in one call, which spares the view an
    // update for each; the list owns them from here on.
    m_list->addTopLevelItems(rows);
    if (desktopsOwn) {
        m_list->setCurrentItem(desktopsOwn);
        m_list->scrollToItem(desktopsOwn, QAbstractItemView::PositionAtCenter);
    }
    m_list->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    for (int c : {LayoutColumn, VariantColumn, LanguageColumn})
        m_list->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    layout->addWidget(m_list, 1);
    if (m_layouts.empty())
        layout->addWidget(new QLabel(local(app.text(sid::DesktopLayoutNoneFound)), this));
    layout->addWidget(m_buttons);
    resize(720, 480);

    okButton()->setEnabled(chosenRow());
    connect(m_search, &QLineEdit::textChanged, this, &CDesktopLayoutDialog::filter);
    // The selected line counts, however it was selected: assistive
    // technology selects a line without making it the current one.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { okButton()->setEnabled(chosenRow()); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { okButton()->setEnabled(chosenRow()); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { accept(); });
    // The choice is copied out on acceptance, so it is unaffected by later changes to the list,
    // and cancelling leaves m_chosen as it was. The description kept is the one shown, translated
    // where a translation exists.
    connect(this, &QDialog::accepted, this, [this] {
        const QTreeWidgetItem *row = chosenRow();
        if (!row)
            return;
        const DesktopLayout &l = m_layouts[row->data(DescriptionColumn, Qt::UserRole).toULongLong()];
        m_chosen = {l.layout, l.variant, {}};
        m_chosenDescription = row->text(DescriptionColumn);
    });
    m_search->setFocus();
}

// A row stays visible when every typed word occurs somewhere in it, in any order and any case:
// "dead ger" finds "German (no dead keys)". An empty search has no words to fail and shows all
// rows.
void CDesktopLayoutDialog::filter(const QString &text)
{
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    QTreeWidgetItem *firstShown = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        // The line breaks keep a word from matching across two columns: layout "de" beside variant
        // "us" is not found by "deus".
        QString all = row->data(DescriptionColumn, kEnglishRole).toString() + '\n';
        for (int c = 0; c < m_list->columnCount(); ++c)
            all += row->text(c) + '\n';
        const bool shown = std::all_of(words.begin(), words.end(),
                                       [&all](const QString &w) { return all.contains(w, Qt::CaseInsensitive); });
        row->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = row;
    }
    QTreeWidgetItem *current = m_list->currentItem();
    // A current row that is still visible stays current; otherwise the first visible one takes
    // over, or none when nothing matches.
    if (!current || current->isHidden())
        m_list->setCurrentItem(firstShown);
    // Hiding a row does not by itself signal a change of selection, so the button is brought up to
    // date here.
    okButton()->setEnabled(chosenRow());
}

// A visible selected row comes first, then the current row if it is visible. Null means there is
// nothing to accept.
QTreeWidgetItem *CDesktopLayoutDialog::chosenRow() const
{
    for (QTreeWidgetItem *row : m_list->selectedItems())
        if (!row->isHidden())
            return row;
    QTreeWidgetItem *current = m_list->currentItem();
    return current && !current->isHidden() ? current : nullptr;
}

// Compares the whole shown text, case included, and takes the first visible match. Without one,
// the selection stays as it was and the result is false.
bool CDesktopLayoutDialog::selectDescription(const QString &description)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (!row->isHidden() && row->text(DescriptionColumn) == description) {
            m_list->setCurrentItem(row);
            return true;
        }
    }
    return false;
}

} // namespace morva
