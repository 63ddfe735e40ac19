#pragma once
// What a key's cap shows of the keyboard being edited: the character its
// column types large (or the key's name, in the interface's words, for a
// key that types none), and the other columns as legends in their corners;
// or, as View > Key Labels on Caps asks, the desktop's key label with the
// legends of all four columns. The picture, the key's accessible name and
// the titles that name a key all come from here.
#include "picture/key_face_paint.h"
#include "picture/key_legends.h"

#include <QString>

namespace morva {

class CKeyW;

struct CapOptions {
    // The column the caps show large: 1 plain, 2 Shift, 3 Mode_switch
    // (AltGr), 4 both.
    int layer = 1;
    // The desktop's key labels on the caps (at layer 1).
    bool labels = false;
    // The other columns in the corners.
    bool legends = true;
};

// What a keysym shows large on a cap: its character (a dead key its accent
// on a dotted circle), else the name of the key it stands for in the
// interface's words ("Space", "Rücktaste"), else an abbreviation the bundle
// gives, else its name.
struct Shown {
    QString text;
    bool character = false;
};
Shown shownKeysym(uint32_t keysym, const CapWords &words);

KeyFaceContent keyFaceContent(const CKeyW &key, const CapOptions &options, const CapWords &words);

// The key as its cap names it at layer 1: the character it types, a
// letter by its capital where its second column holds it ("Z" for the key
// that types z and Z, as messages name keys: capCharacter), a dead key by its
// accent ("´", the tool tip names its keysym); else its name in the
// interface's words. With
// labels on the caps, its label.
QString capName(const CKeyW &key, bool labels, const CapWords &words);

// "Key Z (scan code 0x15)": how titles and questions name the key; with
// labels on the caps by its name, as before.
QString capTitle(const StringTable *strings, const CKeyW &key, bool labels, const CapWords &words);

// The cap's tool tip: its title, the desktop's label of the key, and each
// column with what the cap shows of it and the keysym's name
// ("Column 3: ◌́ (dead_acute)"), one a line.
QString capToolTip(const StringTable *strings, const CKeyW &key, bool labels, const CapWords &words);

// The desktop's name for the key: its label, else its name, in the
// interface's words.
QString desktopKeyLabel(const CKeyW &key, const CapWords &words);

// The keysym a column of the binding gives, as the X server fills an empty
// column: 2 from 1 (upper case for a letter), 3 and 4 from 1 and 2 when
// both are empty, 4 from 3. Sets inherited when it came from another column.
uint32_t layerKeysym(const CXsym &binding, int column, bool *inherited = nullptr);

} // namespace morva
