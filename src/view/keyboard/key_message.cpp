/*
 * Reduces a Qt key event to the small message the view handles; an event that stands for no key
 * comes back as built by default, with valid false.
 */
#include "key_message.h"

#include "platform/x_scan_codes.h"

#include <QKeyEvent>

namespace morva {

KeyMessage keyMessageFromEvent(const QKeyEvent &event)
{
    KeyMessage m;
    const bool press = event.type() == QEvent::KeyPress;
    if (event.key() == Qt::Key_Print || event.key() == Qt::Key_SysReq) {
        if (press)
            return m;
        m.scanCode = 0x137;
        m.virtualKey = VkSnapshot;
        m.valid = true;
        return m;
    }
    if (!press)
        return m;
    // The mask keeps nine bits, so the extended 0x137 stays apart from the plain 0x37.
    m.scanCode = scanCodeFromXKeycode(event.nativeScanCode()) & 0x1FF;
    m.xKeycode = static_cast<int>(event.nativeScanCode());
    switch (event.key()) {
    case Qt::Key_Left: m.virtualKey = VkLeft; break;
    case Qt::Key_Up: m.virtualKey = VkUp; break;
    case Qt::Key_Right: m.virtualKey = VkRight; break;
    case Qt::Key_Down: m.virtualKey = VkDown; break;
    default: break;
    }
    m.system = (event.modifiers() & Qt::AltModifier) || event.key() == Qt::Key_F10;
    m.valid = true;
    return m;
}

} // namespace morva
