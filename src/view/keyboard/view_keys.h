#pragma once
// Which key presses the keyboard view shares with the rest of the window.
// Every press selects its cap (or, in design mode, is a key to bind), but
// for those that open the menus or leave the view in mapping mode (F10,
// Ctrl+Tab), which only do the frame's job, as Ctrl+Tab leaves a text
// editor that takes Tab as input.
class QKeyEvent;

namespace morva {

enum class FrameKey {
    None,          // stays in the view
    LeaveForward,  // Ctrl+Tab: focus to the next control of the window
    LeaveBackward, // Ctrl+Shift+Tab: focus to the previous control
    Menu,          // F10: opens the first menu
    Shortcut,      // Ctrl+key, Alt+key (menu mnemonics), F1: the window's shortcuts
};

FrameKey frameKeyOf(const QKeyEvent &event);

// Shift, Control, Alt, AltGr, Meta and Super: pressed alone they start a
// combination as often as they are meant as keys.
bool isModifierKey(int qtKey);

} // namespace morva
