#pragma once
// What Find and the keysym lists of the binding editor share: the names of
// one character set in the table's order, the state of a search that walks
// all character sets, and the character a keysym produces.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace morva {

class KeysymTable;

// Where a Find left off. One state serves every keysym page of the process
// (one wizard at a time), another the keysym dialog.
struct KeysymSearchState {
    bool foundAny = false;         // a match since the search text changed
    bool listShowsCharset = false; // the visible list shows the last match's set
    int charsetCursor = 0;         // character set being searched
    int workListCharset = -1;      // character set held in the work list
    int itemCursor = 0;            // where the next comparison starts
    bool tooLong = false;          // the text was refused as too long
};
KeysymSearchState &keysymPageSearch();
KeysymSearchState &keysymDialogSearch();

// The keysym names of character set c, in the table's own order.
QStringList keysymNamesOfCharset(const KeysymTable &table, int charset);

// A search text that names a character rather than a name prefix: one
// non-ASCII character, or "U+" and hexadecimal digits.
std::optional<char32_t> searchedCharacter(const QString &text);

} // namespace morva
