#include "keysym_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace morva {

namespace {
// Draws the item as usual, then the keysym's character at the right.
class CharacterDelegate : public QStyledItemDelegate {
public:
    CharacterDelegate(CXlist *list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!m_list->characterOf)
            return;
        QString character = m_list->characterOf(index.data().toString());
        if (character.isEmpty())
            return;
        painter->save();
        // A selected row is painted on the highlight colour, so the character needs the matching
        // text colour to stay readable.
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
        painter->drawText(option.rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, character);
        painter->restore();
    }

private:
    CXlist *m_list;
};
} // namespace

CXlist::CXlist(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CharacterDelegate(this));
    setUniformItemSizes(true);
    // A keysym chosen through assistive technology is selected, not made
    // current: the selection leads, so Use Selected and a drag take it.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = selectedItems();
        if (!selected.isEmpty() && selected.first() != currentItem())
            setCurrentItem(selected.first());
    });
    // Assistive technology reads the character a name produces as the
    // item's description, as the list shows it beside the name.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (!spokenAs)
            return;
        for (int row = first; row <= last; ++row) {
            if (QListWidgetItem *it = item(row))
                it->setData(Qt::AccessibleDescriptionRole, spokenAs(it->text()));
        }
    });
}

void CXlist::mousePressEvent(QMouseEvent *event)
{
    // The item under the pointer becomes the selected one first.
    QListWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    QListWidgetItem *selected = currentItem();
    // A press on the empty area can leave an earlier item current, so the pointer must really lie
    // on it.
    if (event->button() == Qt::LeftButton && selected && selected->isSelected()
        && visualItemRect(selected).contains(at)) {
        m_dragState = DragState::Pressed;
        m_pressPoint = at;
    }
}

void CXlist::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragState == DragState::Pressed) {
        QListWidgetItem *selected = currentItem();
        // A move that lands outside the item leaves the state at Pressed, and a release then drops
        // nothing.
        if (at != m_pressPoint && selected && visualItemRect(selected).contains(at))
            m_dragState = DragState::Dragging;
        return;
    }
    if (m_dragState == DragState::Dragging) {
        const QPoint global = event->globalPosition().toPoint();
        bool overList = rect().contains(at);
        bool overColumn = columnAt && columnAt(global) != 0;
        viewport()->setCursor(overList || overColumn ? m_dropCursor : m_noDropCursor);
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void CXlist::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragState == DragState::Idle) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // Read the state before endDrag() resets it. The drag is over before the callback runs, so a
    // focus change during the drop finds nothing to end.
    bool dragging = m_dragState == DragState::Dragging;
    endDrag();
    if (!dragging || !columnAt || !dropOnColumn || !currentItem())
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (int column = columnAt(global))
        dropOnColumn(column, currentItem()->text(), global);
}

void CXlist::focusOutEvent(QFocusEvent *event)
{
    // The system took the pointer away: the drag ends without a drop.
    endDrag();
    QListWidget::focusOutEvent(event);
}

void CXlist::endDrag()
{
    if (m_dragState == DragState::Dragging)
        viewport()->unsetCursor();
    m_dragState = DragState::Idle;
}

} // namespace morva
