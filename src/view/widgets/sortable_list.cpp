/*
 * Sorts by taking the rows out of the tree, ordering the pointers and putting the same items back.
 * Qt's own sorting stays off, as it would reorder the rows again when they are added.
 */
#include "sortable_list.h"

#include <QHeaderView>

#include <algorithm>

namespace morva {

CListCtrlEx::CListCtrlEx(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CListCtrlEx::sortByColumnText);
}

std::array<int, CListCtrlEx::kSortableColumns> &CListCtrlEx::sortDirections()
{
    static std::array<int, kSortableColumns> directions{};
    return directions;
}

void CListCtrlEx::sortByColumnText(int column)
{
    if (column < 0 || column >= kSortableColumns)
        return;
    int &direction = sortDirections()[static_cast<size_t>(column)];
    direction = direction ? 0 : 1;
    // Taking rows out changes the current item, so it is noted first and restored at the end.
    QTreeWidgetItem *current = currentItem();
    std::vector<QTreeWidgetItem *> rows;
    // Until they are added again the rows belong to nobody but this vector, so an early return in
    // between would leak them.
    while (topLevelItemCount() > 0)
        rows.push_back(takeTopLevelItem(0));
    const bool descending = direction == 1;
    std::stable_sort(rows.begin(), rows.end(), [column, descending](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        // This compares text, not numbers: "10" comes before "9".
        int order = QString::compare(a->text(column).toUpper(), b->text(column).toUpper(), Qt::CaseSensitive);
        return descending ? order > 0 : order < 0;
    });
    for (QTreeWidgetItem *row : rows)
        addTopLevelItem(row);
    if (current) {
        setCurrentItem(current);
        scrollToItem(current);
    }
}

} // namespace morva
