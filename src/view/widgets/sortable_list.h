#pragma once
// CListCtrlEx: a list with columns that sorts its rows by a column's text
// when the user clicks the column's header. Each column alternates between
// descending (first click) and ascending, without regard to letter case;
// the directions are shared by every such list for the life of the process.
#include <QTreeWidget>

#include <array>

namespace morva {

class CListCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget *parent = nullptr);

    static constexpr int kSortableColumns = 12;
    // 0: the last sort of that column was ascending (or none yet), 1 descending.
    static std::array<int, kSortableColumns> &sortDirections();

    // What a click on the column's header does; columns from 12 on are not sorted.
    void sortByColumnText(int column);
};

} // namespace morva
