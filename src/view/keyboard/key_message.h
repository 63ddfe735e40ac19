#pragma once
// A physical key as the view handles it: the set-1 scan code and what kind of
// message it is.
class QKeyEvent;

namespace morva {

// The key codes the view tells apart: the arrows move an outline, Print
// Screen is seen only on its release.
enum VirtualKey : int { VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40, VkSnapshot = 0x2C };

struct KeyMessage {
    int scanCode = 0;     // flags & 0x1FF; 0 for a key the scan code table lacks
    int xKeycode = 0;     // the X server's keycode, to name a key without a scan code
    int virtualKey = 0;   // one of VirtualKey, else 0
    bool system = false;  // with Alt held, or F10
    bool valid = false;
};

// The message a key event stands for. Print Screen gives nothing on its
// press and a key-down of scan code 0x137 on its release; other releases
// give nothing.
KeyMessage keyMessageFromEvent(const QKeyEvent &event);

} // namespace morva
