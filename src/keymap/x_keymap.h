#pragma once
// A keyboard as the X server takes it: for each X keycode the keysyms of
// the four columns (plain, Shift, Mode_switch, Mode_switch+Shift), the
// modifiers the key stands for and whether it repeats. The exports for
// xmodmap and XKB are written from it.
#include "binding/xsym.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

// The X core protocol's eight modifiers, in its order (Shift is bit 0), as
// a binding names them.
inline constexpr std::array<int, 8> kXModifierBindings = {ModShift, ModLock, ModControl, ModMod1,
                                                          ModMod2, ModMod3, ModMod4, ModMod5};
// Their names, from the one table of modifier names.
inline constexpr std::array<const char *, 8> kXModifierNames = [] {
    std::array<const char *, 8> names{};
    for (size_t m = 0; m < names.size(); ++m)
        names[m] = kModifierNames[static_cast<size_t>(kXModifierBindings[m])].name;
    return names;
}();

struct XKeysym {
    uint32_t value = 0; // 0: NoSymbol
    std::string name;   // as the keyboard file names it
};

struct XKey {
    uint32_t keycode = 0;
    int scanCode = 0;
    std::string keyName;
    std::array<XKeysym, 4> columns;
    uint8_t modifiers = 0; // bit i: kXModifierNames[i]
    bool repeat = true;
};

struct XKeymap {
    std::vector<XKey> keys; // by keycode
    // Keys whose scan code has no X keycode: reported, never guessed.
    std::vector<std::string> unmapped;
};

XKeymap xKeymapOf(const CMorvaDoc &doc);

// "The key K has no X keycode and is left out", a line for each unmapped
// key, each after commentMark: what the exports say at their top.
std::string leftOutComments(const XKeymap &map, const std::string &commentMark);

// How an export writes a keysym: its name where it has one that X reads,
// else its value in hexadecimal; "NoSymbol" for none.
std::string keysymText(const XKeysym &keysym);

} // namespace morva
