#pragma once
// A layout file (kbt) from a keyboard-layout editor keyboard: "morva-kbf
// import-kle" and design mode's "Import Physical Layout". Each key becomes
// an outline on a grid of 10 x 10 pixels, one key unit four grid steps (as
// in pc105.kbt), so that keys placed on quarter units keep their places
// exactly; others go to the nearest quarter. A key whose legends name a key
// of the PC 105-key set ("Esc", "F1", "Q", "!\n1", "Shift", "Enter") is bound
// to its scan code, the others stay unbound for the user to bind by
// pressing them. What an outline cannot hold (rotation, a second
// rectangle, a step, decals, a place off the quarter units) is listed, and
// a key that would overlap another is left out and listed.
#include "document/layout_file.h"
#include "keymap/kle_file.h"

#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
class KeyNameService;
struct Services;

inline constexpr int kKleGridStep = 10;
inline constexpr int kKleGridStepsPerUnit = 4;

struct KleImport {
    LayoutContents layout;
    std::vector<std::string> notCarried; // one item each
};

// Reads a keyboard-layout editor file, refusing one larger than any real
// keyboard; false with why.
bool readKleFile(const std::string &path, KleKeyboard &out, std::string &error);

// The outlines and keys; bound outlines are captioned with their key's name.
// False, with why, for a keyboard without keys or with more than a layout
// file holds.
bool layoutOfKle(const KleKeyboard &kle, const KeyNameService &names, KleImport &out, std::string &error);

// The scan code each key's legends name, 0 for none. Legends that name
// one key are bound first; those several keys share (the two Shift keys,
// "5" on the digits' row and on the keypad) go to them from left to right.
std::vector<int> scanCodesOfKeys(const std::vector<KleKey> &keys);

// Design mode > Import Physical Layout: asks for the file, reads it and puts
// its outlines in place of the keyboard's, in one step Undo takes back;
// says what was not carried and which keys left with their bindings. False
// when nothing changed.
bool importPhysicalLayout(CMorvaDoc &doc, const Services &services);

} // namespace morva
