/*
 * Emits its signal before QLineEdit's own handling, and only for a left release that ends inside
 * the field.
 */
#include "column_field.h"

#include <QMouseEvent>

namespace morva {

void CXEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit leftButtonReleased(event->globalPosition().toPoint());
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace morva
