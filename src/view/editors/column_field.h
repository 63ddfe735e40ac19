#pragma once
// CXEdit: a keysym column field of the binding editor. A left-button release
// inside it is passed on (in screen coordinates), so that the editor makes
// its column current; drops from the keysym list arrive the same way.
#include <QLineEdit>

namespace morva {

class CXEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void leftButtonReleased(const QPoint &globalPoint);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace morva
