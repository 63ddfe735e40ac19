/*
 * Sorts a key press by testing the most specific case first. frameKeyOf() drops presses of a
 * modifier alone, then looks for Ctrl+Tab, plain F10 and F1, and last for Ctrl or Alt
 * combinations; what is left stays in the view.
 */
#include "view_keys.h"

#include <QKeyEvent>

namespace morva {

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

FrameKey frameKeyOf(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    // A lone Ctrl press can carry the Ctrl modifier itself and would pass for Ctrl+key below.
    if (isModifierKey(key) || key == Qt::Key_unknown || key == 0)
        return FrameKey::None;
    // Qt may report Shift+Tab as Key_Backtab or as Key_Tab with Shift, so both mean backward.
    // Ctrl+Alt+Tab falls through to Shortcut.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return (key == Qt::Key_Backtab || (mods & Qt::ShiftModifier)) ? FrameKey::LeaveBackward : FrameKey::LeaveForward;
    if (key == Qt::Key_F10 && mods == Qt::NoModifier)
        return FrameKey::Menu;
    if (key == Qt::Key_F1 && mods == Qt::NoModifier)
        return FrameKey::Shortcut;
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return FrameKey::Shortcut;
    return FrameKey::None;
}

} // namespace morva
