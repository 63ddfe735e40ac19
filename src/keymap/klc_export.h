#pragma once
// The keyboard as a Windows layout source (.klc) that the Windows layout
// creator opens and builds: "morva-kbf export-klc" and the editor's
// "Export for Windows". Each key Windows layouts give characters to gets a
// LAYOUT row under the Windows layout's usual virtual key, its four columns
// as shift states 0, 1, 6 and 7 and its Cap value; dead keysyms become "@"
// entries with a DEADKEY table of what the dead key makes: the keyboard's
// own compose sequences on it, then the desktop's compose table. What a
// Windows layout cannot carry is listed.
#include "keymap/klc_file.h"

#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;
struct Services;

struct KlcExport {
    KlcLayout layout;
    std::vector<std::string> lost; // what the Windows layout cannot carry, one item each
};

// The keyboard under KBD name `name`, dead keys completed from the
// desktop's compose table of the locale.
KlcExport klcOfKeyboard(const CMorvaDoc &doc, const QString &name, const std::string &locale);

// Whether a KBD name is one the Windows layout creator takes: 1 to 8 ASCII
// letters and digits.
bool isKlcName(const QString &name);
// The KBD name a file's name gives: its letters and digits, at most eight;
// "morva" where it has none.
QString klcNameOfPath(const std::string &path);

// File > Export for Windows: asks for the file and writes it; says what
// was lost and where it went. False when nothing was written.
bool exportForWindows(const CMorvaDoc &doc, const Services &services, const std::string &locale);

} // namespace morva
