#pragma once
// The keyboard's compose sequences in the XCompose format, for the
// desktop's input method (libX11, libxkbcommon's compose tables): each
// sequence as the keysyms its keys type on this keyboard, its result as
// character and keysym (keysym names and characters from libxkbcommon).
#include "keymap/locale_compose.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morva {

class CMorvaDoc;

struct ComposeExport {
    std::string lines; // one "<a> <b> : "c" keysym" line for each column a sequence produces
    // The sequences, or their columns, that XCompose cannot express, each
    // with why: "N138.1E column 3: ..." (also written in lines as comments).
    std::vector<std::string> notExpressed;
    // Of those, the ones left out only because the locale's sequences
    // begin with the same keys.
    size_t shadowed = 0;
    // Sequences whose first key is no dead key, written to begin with the
    // compose key, each with why (also written as comments).
    std::vector<std::string> composeKeyAdded;
    std::vector<std::vector<uint32_t>> keysyms; // of each line
};

// A sequence is its modifier held with the first key, then the second key;
// the second key's columns (plain, Shift, Mode_switch, Mode_switch+Shift)
// choose the column of the result. A first key that types a modifier (the
// keyboard's compose key, such as Right Alt) or Multi_key starts the
// sequence as the desktop's compose key, Multi_key; so does a first key
// that is no dead key (<q> <a> would hold every q back until the next key),
// before that key's keysym.
// With a locale ("en_US.UTF-8"), a sequence whose keys begin longer
// sequences of that locale's compose file is listed, not written: the input
// method would keep the locale's, as the file includes them. Where the
// file carries a copy of the locale's sequences without those ours replace
// (copiesLocale, copyOfLocaleSequences), every sequence is written.
ComposeExport xcomposeSequences(const CMorvaDoc &doc, const std::string &locale = std::string(),
                                bool copiesLocale = false);

// The two forms a compose file may take for the keyboard: with include "%L",
// where the sequences the locale's begin are left out; and, where that
// leaves some out and the locale's file is found, every sequence with a
// copy of the locale's sequences without those ours replace.
struct ComposeForms {
    ComposeExport included;
    ComposeExport copied;
    LocaleCopy copy; // found() where the copied form is worth having
};
ComposeForms composeForms(const CMorvaDoc &doc, const std::string &locale);

// The locale whose compose file the desktop's programs read: LC_ALL,
// LC_CTYPE, LANG, else "C".
std::string composeLocale();

// The lines that mark Morva's part of a compose file.
inline constexpr const char *kComposeBeginMark =
    "# >>> Morva compose sequences: a later export replaces the lines up to the end mark";
inline constexpr const char *kComposeEndMark = "# <<< Morva compose sequences";

// A whole compose file, the keyboard's part between the marks: include "%L"
// first, so the locale's sequences stay, then the keyboard's; or, given a
// copy of the locale's sequences, the keyboard's then the copy.
std::string xcomposeFile(const ComposeExport &sequences, const std::string &keyboardName,
                         const LocaleCopy *copy = nullptr);

// The user's compose file with the keyboard's part put between the marks:
// the part a former export left there is replaced, everything else is kept.
// Without marks the part is added at the end (with include "%L" first when
// the file has no include line of its own and no copy is given). A begin mark whose end mark the
// user deleted still starts the part, which then ends with the last line
// Morva writes in a part; endMarkMissing says so. A CRLF file's marks are
// found, and the part written with its line ends.
std::string mergeIntoXcompose(const std::string &existing, const ComposeExport &sequences,
                              const std::string &keyboardName, bool *endMarkMissing = nullptr,
                              const LocaleCopy *copy = nullptr);

// The first include line of the user's own in the compose file, outside
// Morva's part; empty for none. Such a line brings the locale's sequences
// back over a copy, so a copy is of no use there.
std::string ownIncludeLine(const std::string &existing);

} // namespace morva

namespace morva {

struct Services;

// File > Export Compose File: asks for the file (the user's ~/.XCompose
// offered first); an existing file is never replaced, only given the
// keyboard's part between the marks when the user agrees. Where the
// locale's sequences would keep some of the keyboard's out, offers (as the
// default) to copy the locale's without those, unless the user's file
// includes them itself, which is said. Says what was left out, what begins
// with the compose key, and where the sequences went. False when nothing
// was written.
bool exportComposeFile(const CMorvaDoc &doc, const Services &services, const std::string &homeDirectory);

} // namespace morva
