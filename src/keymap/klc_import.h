#pragma once
// A new keyboard from a Windows layout source (.klc): "morva-kbf import-klc"
// and the editor's "New from Windows Layout". Each LAYOUT row's scan code
// is the key; shift states 0, 1, 6 (AltGr) and 7 give its four columns,
// characters becoming keysyms through libxkbcommon and "@" dead keys the
// dead keysym of their accent. The keys a Windows layout leaves to Windows
// (Esc, the function keys, the modifiers, the keypad) are bound from the
// desktop's us layout, and where AltGr states are used Right Alt becomes
// Mode_switch, exactly as import-xkb binds a layout. Each DEADKEY table
// becomes compose sequences (the dead key, then the key that types the
// base character), except the results the desktop's compose table already
// makes the same. What a keyboard file cannot carry is listed.
#include "keymap/klc_file.h"
#include "platform/x_keyboard.h"

#include <array>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
struct Services;

struct KlcImport {
    std::vector<std::string> unmapped;   // keys of the layout without an X keycode
    std::vector<std::string> notCarried; // what the keyboard cannot hold, one item each
    // Dead-key results left to the desktop's compose table, which makes the same.
    int leftToDesktop = 0;
};

// Reads a layout source, refusing a file larger than any real one; false
// with why.
bool readKlcFile(const std::string &path, KlcLayout &out, std::string &error);

// The keyboard's name and description as the source gives them (KBD's
// text, then DESCRIPTIONS), in the locale's encoding.
std::string klcKeyboardName(const KlcLayout &klc);
std::string klcKeyboardDescription(const KlcLayout &klc);

// The desktop's us layout as an X server would show it, the state Windows
// layouts are laid over; with altGr, Right Alt is ISO_Level3_Shift on Mod5
// (which the binder makes Mode_switch). False, with libxkbcommon's reason,
// when it cannot be compiled.
bool windowsBaseState(bool altGr, XKeyboardState &state, std::string &error);
// Whether the source types anything in shift state 6 or 7 (AltGr).
bool klcUsesAltGr(const KlcLayout &klc);

// Caps Lock on X types the upper case of what a key types, in either
// group; a Windows layout says for each key (its Cap value) whether it
// types the Shift column. Where the two differ for a key's four columns
// (shift states 0, 1, 6, 7), each difference in a line.
std::vector<std::string> capsLockDifferences(const QString &cap, const std::array<KlcCell, 4> &columns);

// Binds the keys of the document (a new keyboard on its layout template)
// from the source and adds its dead keys' compose sequences, the desktop's
// compose table of the locale deciding which are the desktop's own. False,
// with why, when the base layout cannot be compiled: nothing has changed.
bool bindKeysFromKlc(CMorvaDoc &doc, const KlcLayout &klc, const std::string &locale, KlcImport &out,
                     std::string &error);

// File > New from Windows Layout, first: the source the user picks (the
// prompt opening in `folder`), read. False when none was picked, or,
// having said why, when it cannot be read.
bool chooseWindowsLayout(const Services &services, const std::string &folder, KlcLayout &out);

// File > New from Windows Layout, once the source is read and the layout
// template chosen: false, having said why, when nothing changed; true when
// the document was replaced (what was not carried said).
bool newFromWindowsLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const KlcLayout &klc, const std::string &locale);

} // namespace morva
