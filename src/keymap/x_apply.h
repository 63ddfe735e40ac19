#pragma once
// The keyboard put into an X server's keyboard state, and read back out of
// one: what "apply to this session" and "new from the session keymap" do,
// as plain functions over the state the server service reads and writes.
#include "keymap/x_keymap.h"
#include "platform/x_keyboard.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
class CXsym;

// The state with the keyboard in it: each of its keys gets its four
// columns, its modifiers and its repeat; keycodes the keyboard does not
// have keep what they had. A key whose four columns the server has already
// keeps everything it has (its columns past the fourth, such as
// XF86Switch_VT_1 on F1); any other is made anew from its four columns.
XKeyboardState stateWithKeymap(const XKeyboardState &current, const XKeymap &map);

// Sets the binding of every key of the document that has an X keycode from
// the state: its four columns, its modifiers and its repeat. A key without
// a second group gets its first in columns 3 and 4, which is what X makes
// of it. A keymap of one group with AltGr levels (German, French) gives
// those levels the Mode_switch columns instead, and its AltGr key
// (ISO_Level3_Shift) becomes Mode_switch, on the modifier Mode_switch is
// on, which reaches them once the keyboard is applied. Keysyms are named by keysymName. Returns the keys
// without an X keycode.
std::vector<std::string> bindKeysFromState(CMorvaDoc &doc, const XKeyboardState &state,
                                           const std::function<std::string(uint32_t)> &keysymName);

// Every keycode of the state as bindKeysFromState binds a key on it: its
// four columns (values only), the modifiers it is on and its repeat; in
// keycode order, from the state's first keycode to its last.
XKeymap xKeymapOfState(const XKeyboardState &state);

// Column `column` of the binding set to the keysym, named by keysymName
// (NoSymbol for 0, the value in hexadecimal where keysymName gives none).
void setBindingColumn(CXsym &binding, size_t column, uint32_t keysym,
                      const std::function<std::string(uint32_t)> &keysymName);

// A key of the document whose session keymap holds keysyms that its four
// columns cannot carry: levels past those bindKeysFromState takes (AltGr
// levels beside a second group, levels 5 to 8). The Ctrl+Alt levels of
// console switching and grabs are not listed: apply-x leaves them to the
// server.
struct KeyNotCarried {
    std::string keyName; // its name, else its scan code (cap_names names it as its cap shows it)
    int scanCode = 0;
    std::vector<uint32_t> keysyms; // as the session has them, each once
};
std::vector<KeyNotCarried> keysNotCarried(const CMorvaDoc &doc, const XKeyboardState &state);
// The list in a line: "Q: at, Greek_OMEGA; E: EuroSign", keysyms named by
// keysymName (their value in hexadecimal where it gives none).
std::string keysNotCarriedText(const std::vector<KeyNotCarried> &keys,
                               const std::function<std::string(uint32_t)> &keysymName);

} // namespace morva
