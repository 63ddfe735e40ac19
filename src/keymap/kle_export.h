#pragma once
// The keyboard's outlines as a keyboard-layout editor keyboard: "morva-kbf
// export-kle" and design mode's "Export Physical Layout". Each outline is a
// key, four grid steps a key unit (as kle_import reads it back), its
// legends what the key types, where the picture draws them: plain and
// Shift on the left, the Mode_switch (AltGr) columns on the right, Shift's
// above. So the web editor and the firmware tools that read its files show
// the keyboard as Morva does.
#include "keymap/kle_file.h"

#include <string>

namespace morva {

class CMorvaDoc;
struct Services;

KleKeyboard kleOfKeyboard(const CMorvaDoc &doc);

// Design mode > Export Physical Layout: asks for the file and writes it.
// False when nothing was written.
bool exportPhysicalLayout(const CMorvaDoc &doc, const Services &services);

} // namespace morva
