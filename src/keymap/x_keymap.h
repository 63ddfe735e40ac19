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
// Mod5's place among them, the modifier of ISO_Level3_Shift (AltGr).
inline constexpr size_t kMod5 = 7;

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

// What the key types with nothing, Shift, Mode_switch and both held, in the
// X core meaning of its columns: an empty second column of a pair repeats
// the first, an empty pair 3-4 is the pair 1-2 again.
std::array<XKeysym, 4> typedColumns(const XKey &key);
// Whether the two keys type the same in all four.
bool typesAlike(const XKey &a, const XKey &b);

// The keysyms the keymap code treats apart from the others.
inline constexpr uint32_t kModeSwitch = 0xff7e;  // Mode_switch
inline constexpr uint32_t kLevel3Shift = 0xfe03; // ISO_Level3_Shift, AltGr in XKB layouts
inline constexpr uint32_t kMultiKey = 0xff20;    // Multi_key, which starts a compose sequence
inline constexpr uint32_t kKeypadDelete = 0xff9f; // KP_Delete

// Keysyms of keys that only modify others: Shift_L to Hyper_R, Mode_switch,
// Num_Lock and ISO_Lock to ISO_Level5_Lock (the ISO group keys among them).
bool isModifierKeysym(uint32_t keysym);

// The ISO group keys, ISO_Group_Latch to ISO_Last_Group_Lock
// (ISO_Next_Group among them); Mode_switch is not one.
bool isGroupKeysym(uint32_t keysym);

// Keypad keysyms: KP_Space to KP_Equal.
bool isKeypadKeysym(uint32_t keysym);
// The keypad's keysyms of moving and editing (KP_Home to KP_Delete): what a
// keypad key types with Num Lock off, its digit being its second level.
bool isKeypadMotionKeysym(uint32_t keysym);

// The type xkeyboard-config gives a key of these two levels whose second
// level comes with Alt or Control, not Shift: "PC_ALT_LEVEL2" for Print and
// Sys_Req (or Execute), Zenkaku_Hankaku and Kanji, Hiragana_Katakana and
// Romaji; "PC_CONTROL_LEVEL2" for Pause and Break; and for a Shift key
// whose second level switches groups with another modifier key (Shift+Alt,
// Shift+Ctrl: a key of that modifier has a group keysym as its second
// level too), the type that gives it with that modifier, so that either
// key may be pressed first. Null for any other pair.
const char *pcLevelTwoType(const XKeymap &map, uint32_t level1, uint32_t level2);

// What xkeyboard-config gives Ctrl+Alt on a key of this keysym: the text
// consoles' XF86Switch_VT_1 to _12 on F1 to F12, and XF86Ungrab,
// XF86ClearGrab, XF86Prev_VMode and XF86Next_VMode on the keypad's /, *, -
// and +. A value of 0 for any other keysym.
XKeysym sessionControlOf(uint32_t keysym);

// One of those session controls.
bool isSessionControl(uint32_t keysym);

// The key type a group of these levels (one, two, four, or five with a
// Ctrl+Alt level) needs where libxkbcommon's automatic choice, which the
// XKB export and the installed layout otherwise leave it to, would not type
// what the layouts of xkeyboard-config type; empty where it would. The
// second level of Print, Pause and their kin comes with Alt or Control
// (pcLevelTwoType). On the keypad a key whose first level moves (KP_Home)
// gets its digit with Num Lock: Shift with Num Lock off changes nothing on
// a key of two keypad levels, as on every layout of xkeyboard-config, but
// gives the digit too on the oss keypads (fr oss, fr bepo), whose levels 3
// and 4 are characters of their own ("FOUR_LEVEL_MIXED_KEYPAD"; in a group
// of two, mixedKeypad asks for the XKB export's "MORVA_MIXED_KEYPAD"). Any
// other key with a keypad keysym (de neo's KP_7 and U2714) gets its second
// level with Shift, Num Lock changing nothing, which the automatic keypad
// types refuse. Five levels are "CTRL+ALT".
std::string neededKeyType(const XKeymap &map, const std::vector<XKeysym> &levels, bool mixedKeypad = false);

// "type[Group1] = \"TWO_LEVEL\", symbols[Group1] = [ a, A ]": a group of a
// key in an XKB symbols statement, its type named where one is given.
std::string groupStatement(const std::string &type, const std::vector<XKeysym> &levels, int group);
bool sameLevels(const std::vector<XKeysym> &a, const std::vector<XKeysym> &b);

// How an export writes a keysym: its name where it has one that X reads,
// else its value in hexadecimal; "NoSymbol" for none.
std::string keysymText(const XKeysym &keysym);

} // namespace morva
