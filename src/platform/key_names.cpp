#include "key_names.h"

#include <array>

namespace morva {

namespace {
struct NamedKey {
    // Used unchecked as an index into the table, so it must stay within 0 to 0x1FF.
    int scanCode;
    const char *name;
};

// Plain keys (no 0x100) and extended keys (0x100 set), in scan code order.
constexpr NamedKey kNames[] = {
    {0x01, "Esc"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"},
    {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"}, {0x0D, "="}, {0x0E, "Backspace"},
    {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"},
    {0x16, "U"}, {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Enter"},
    {0x1D, "Ctrl"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"},
    {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"}, {0x29, "`"}, {0x2A, "Shift"},
    {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"},
    {0x32, "M"}, {0x33, ","}, {0x34, "."}, {0x35, "/"}, {0x36, "Right Shift"}, {0x37, "Num *"},
    {0x38, "Alt"}, {0x39, "Space"}, {0x3A, "Caps Lock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"},
    {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
    {0x45, "Pause"}, {0x46, "Scroll Lock"}, {0x47, "Num 7"}, {0x48, "Num 8"}, {0x49, "Num 9"},
    {0x4A, "Num -"}, {0x4B, "Num 4"}, {0x4C, "Num 5"}, {0x4D, "Num 6"}, {0x4E, "Num +"},
    {0x4F, "Num 1"}, {0x50, "Num 2"}, {0x51, "Num 3"}, {0x52, "Num 0"}, {0x53, "Num Del"},
    {0x54, "Sys Req"}, {0x56, "\\"}, {0x57, "F11"}, {0x58, "F12"},
    {0x70, "Katakana/Hiragana"}, {0x73, "Ro"}, {0x79, "Henkan"}, {0x7B, "Muhenkan"}, {0x7D, "Yen"},
    {0x7E, "Num ."},
    {0x11C, "Num Enter"}, {0x11D, "Right Ctrl"}, {0x135, "Num /"}, {0x137, "Prnt Scrn"},
    {0x138, "Right Alt"}, {0x145, "Num Lock"}, {0x146, "Break"}, {0x147, "Home"}, {0x148, "Up"},
    {0x149, "Page Up"}, {0x14B, "Left"}, {0x14D, "Right"}, {0x14F, "End"}, {0x150, "Down"},
    {0x151, "Page Down"}, {0x152, "Insert"}, {0x153, "Delete"}, {0x15B, "Left Windows"},
    {0x15C, "Right Windows"}, {0x15D, "Application"},
};
} // namespace

std::string PcKeyNames::keyName(int scanCode) const
{
    // Initialised once, even when threads race for the first call. If a scan code were listed
    // twice, the later name would win.
    static const auto byScanCode = [] {
        // The braces set every slot to null, which marks codes without a name, such as 0x55.
        std::array<const char *, 0x200> table{};
        for (const NamedKey &k : kNames)
            table[static_cast<size_t>(k.scanCode)] = k.name;
        return table;
    }();
    // The mask keeps any int inside the table, negative ones too. 0x11C keeps its extended bit and
    // gives "Num Enter", while 0x21C loses its higher bit and gives "Enter".
    const char *name = byScanCode[static_cast<size_t>(scanCode & 0x1FF)];
    return name ? name : std::string();
}

} // namespace morva
