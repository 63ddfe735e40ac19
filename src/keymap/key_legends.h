#pragma once
// The legends a key cap shows for its binding, as printed keycaps do: the
// character each keysym column produces (from libxkbcommon), or a short
// name where it produces none; nothing for an empty column or for one that
// repeats another (2 repeating 1, 3 repeating 1, 4 repeating 2). The
// picture draws them, and the physical layout export writes them.
#include "binding/xsym.h"

#include <QString>

#include <array>
#include <string>

namespace morva {

class StringTable;

// Columns 1 to 4: plain, Shift, Mode_switch, Mode_switch with Shift.
using KeyLegends = std::array<QString, 4>;

// The words a cap shows: the abbreviations of keysyms without a character
// ("Esc", "Entf") and the words for key names ("Rücktaste" for Backspace),
// from a language bundle; without one, the English abbreviations printed
// keycaps use (what files the program writes hold) and the key names as
// they are.
class CapWords {
public:
    CapWords() = default;
    explicit CapWords(const StringTable *strings);
    // The abbreviation of a keysym name, left and right variants and the
    // keypad's copies sharing one ("Shift_R", "KP_Enter"); a name without one
    // cut to four letters.
    QString abbreviation(const std::string &keysymName) const;
    // The abbreviation listed for it; empty where there is none.
    QString listedAbbreviation(const std::string &keysymName) const;
    // The interface's word for a key name as files give it ("Right Shift").
    QString keyName(const std::string &name) const;

private:
    bool m_bundle = false;
    std::string m_abbreviations, m_keyNames;
};

KeyLegends keyLegends(const CXsym &binding, const CapWords &words = CapWords());

// The legend of one column: its character, a dead key's accent on a dotted
// circle, or a short name; empty for an empty column.
QString columnLegend(const std::string &valueText, const std::string &name, const CapWords &words = CapWords());

} // namespace morva
