#pragma once
// CXlist: the keysym list of the binding editor. Each item is a keysym name;
// the character the keysym produces is drawn beside it. A name is dragged
// from the list by pressing on the selected item and moving; released over
// a column field it is dropped there.
#include <QCursor>
#include <QListWidget>

#include <functional>

namespace morva {

class CXlist : public QListWidget {
    Q_OBJECT
public:
    enum class DragState { Idle, Pressed, Dragging };
    explicit CXlist(QWidget *parent = nullptr);

    // The owner answers which column field (1 to 4) lies under a screen
    // point, 0 for none, and takes a drop there.
    std::function<int(const QPoint &)> columnAt;
    std::function<void(int column, const QString &name, const QPoint &globalPoint)> dropOnColumn;
    // The character beside a name; empty for none.
    std::function<QString(const QString &name)> characterOf;
    // How assistive technology reads what the name types, as the item's
    // description; empty for nothing to add to the name.
    std::function<QString(const QString &name)> spokenAs;

    QCursor m_dropCursor, m_noDropCursor;
    DragState dragState() const { return m_dragState; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void endDrag();
    DragState m_dragState = DragState::Idle;
    QPoint m_pressPoint;
};

} // namespace morva
