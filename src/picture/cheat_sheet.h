#pragma once
// The cheat sheet that goes with a picture of the keyboard: its compose
// sequences (the keys to press, named as the caps name them, and what they
// make), its macro bindings (the modifier and key, and the macro's name),
// and for each dead key what it makes with the keys that follow it (from
// deadKeyResults: the keyboard's own sequences, then the desktop's compose
// table for the locale).
#include "picture/key_legends.h"

#include <QString>

#include <string>
#include <vector>

namespace morva {

struct Keyboard;
class StringTable;

struct CheatSheetEntry {
    QString keys;   // "Right Alt then Shift+A"; for a dead key, what the next key types
    QString result; // "Á"; a macro's name
};

struct CheatSheetSection {
    enum class Kind { Compose, Macros, DeadKey };
    Kind kind = Kind::Compose;
    QString title;
    std::vector<CheatSheetEntry> entries;
};

// The sections that have entries: the compose sequences, the macro
// bindings, then one for each dead keysym the keyboard types, in key order.
// Texts in the interface's words (strings may be null: English).
std::vector<CheatSheetSection> cheatSheetOf(const Keyboard &keyboard, const StringTable *strings, const CapWords &words,
                                            const std::string &locale);

} // namespace morva
