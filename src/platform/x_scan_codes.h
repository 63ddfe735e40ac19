#pragma once
// Physical keys as the X server numbers them (evdev keycodes: the Linux key
// code + 8) and as this program does (set-1 scan codes, 0x100 for an
// extended key).
#include <cstdint>

namespace morva {

// 0 for a keycode that has no set-1 scan code here.
int scanCodeFromXKeycode(uint32_t keycode);
// The other way, by the same table: 0 for a scan code no X keycode has
// (never a guess).
uint32_t xKeycodeFromScanCode(int scanCode);

} // namespace morva
