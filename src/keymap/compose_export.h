#pragma once
// The keyboard's compose sequences in the XCompose format, for the
// desktop's input method (libX11, libxkbcommon's compose tables): each
// sequence as the keysyms its keys type on this keyboard, its result as
// character and keysym (keysym names and characters from libxkbcommon).
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

struct ComposeExport {
    std::string lines; // one "<a> <b> : "c" keysym" line for each column a sequence produces
    // The sequences, or their columns, that XCompose cannot express, each
    // with why: "N138.1E column 3: ..." (also written in lines as comments).
    std::vector<std::string> notExpressed;
};

// A sequence is its modifier held with the first key, then the second key;
// the second key's columns (plain, Shift, Mode_switch, Mode_switch+Shift)
// choose the column of the result. A first key that types a modifier (the
// keyboard's compose key, such as Right Alt) or Multi_key starts the
// sequence as the desktop's compose key, Multi_key.
// With a locale ("en_US.UTF-8"), a sequence whose keys begin longer
// sequences of that locale's compose file is listed, not written: the input
// method would skip it, as the file includes the locale's sequences.
ComposeExport xcomposeSequences(const CMorvaDoc &doc, const std::string &locale = std::string());

// The locale whose compose file the desktop's programs read: LC_ALL,
// LC_CTYPE, LANG, else "C".
std::string composeLocale();

// The lines that mark Morva's part of a compose file.
inline constexpr const char *kComposeBeginMark =
    "# >>> Morva compose sequences: a later export replaces the lines up to the end mark";
inline constexpr const char *kComposeEndMark = "# <<< Morva compose sequences";

// A whole compose file: include "%L" first, so the locale's sequences stay,
// then the keyboard's part between the marks.
std::string xcomposeFile(const ComposeExport &sequences, const std::string &keyboardName);

// The user's compose file with the keyboard's part put between the marks:
// the part a former export left there is replaced, everything else is kept.
// Without marks the part is added at the end (with include "%L" first when
// the file has no include line of its own). A begin mark whose end mark the
// user deleted still starts the part, which then ends with the last line
// Morva writes in a part; endMarkMissing says so. A CRLF file's marks are
// found, and the part written with its line ends.
std::string mergeIntoXcompose(const std::string &existing, const ComposeExport &sequences,
                              const std::string &keyboardName, bool *endMarkMissing = nullptr);

} // namespace morva

namespace morva {

struct Services;

// File > Export Compose File: asks for the file (the user's ~/.XCompose
// offered first); an existing file is never replaced, only given the
// keyboard's part between the marks when the user agrees. Says what was
// left out and where the sequences went. False when nothing was written.
bool exportComposeFile(const CMorvaDoc &doc, const Services &services, const std::string &homeDirectory);

} // namespace morva
