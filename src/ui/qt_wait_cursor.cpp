/*
 * Begin pushes an override cursor and end pops it, so calls must pair.
 */
#include "qt_wait_cursor.h"

#include <QApplication>

namespace morva {

void QtWaitCursor::begin() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtWaitCursor::end() { QApplication::restoreOverrideCursor(); }

} // namespace morva
