#include "x_scan_codes.h"

namespace morva {

int scanCodeFromXKeycode(uint32_t keycode)
{
    if (keycode < 9)
        return 0;
    const uint32_t code = keycode - 8;
    switch (code) {
    case 69: return 0x145;  // Num Lock is extended in set 1 as PCs report it
    // The keys of Japanese and Brazilian keyboards, by the scan codes
    // Windows gives them.
    case 89: return 0x73;   // Ro (JIS), the ABNT2 key beside right Shift
    case 92: return 0x79;   // Henkan
    case 93: return 0x70;   // Katakana/Hiragana
    case 94: return 0x7B;   // Muhenkan
    case 121: return 0x7E;  // keypad . of ABNT2 keyboards
    case 124: return 0x7D;  // Yen
    case 96: return 0x11C;  // keypad Enter
    case 97: return 0x11D;  // right Ctrl
    case 98: return 0x135;  // keypad /
    case 99: return 0x137;  // Print Screen
    case 100: return 0x138; // right Alt
    case 102: return 0x147; // Home
    case 103: return 0x148; // Up
    case 104: return 0x149; // Page Up
    case 105: return 0x14B; // Left
    case 106: return 0x14D; // Right
    case 107: return 0x14F; // End
    case 108: return 0x150; // Down
    case 109: return 0x151; // Page Down
    case 110: return 0x152; // Insert
    case 111: return 0x153; // Delete
    case 119: return 0x45;  // Pause
    case 125: return 0x15B; // left Windows
    case 126: return 0x15C; // right Windows
    case 127: return 0x15D; // Application (menu)
    default: break;
    }
    // Keys 1 to 88 carry their set-1 scan code as their Linux key code.
    return code >= 1 && code <= 88 ? static_cast<int>(code) : 0;
}

uint32_t xKeycodeFromScanCode(int scanCode)
{
    if (scanCode <= 0)
        return 0;
    // One table for both directions: the keycodes are few, and a second
    // table could disagree with the first.
    for (uint32_t keycode = 9; keycode < 256; ++keycode) {
        if (scanCodeFromXKeycode(keycode) == scanCode)
            return keycode;
    }
    return 0;
}

} // namespace morva
