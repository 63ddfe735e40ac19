#pragma once
// What a keysym column holds when the user names it: by a character, by a
// code ("U+00E9") or by a keysym name. Names are looked up in the keysym
// definition table first, then in libxkbcommon, which knows every X keysym
// name and the "Uxxxx" form; a name neither knows is refused.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace morva {

class KeysymTable;

struct KeysymChoice {
    std::string name;      // as the keyboard file stores it: "eacute", "U017F"
    std::string valueText; // the table's text, or the value in hexadecimal: "e9"
    uint32_t value = 0;
    bool operator==(const KeysymChoice &) const = default;
};

// The keysym value in the form the keysym definition file writes it: "e9".
std::string keysymValueText(uint32_t keysym);

// A keysym name: the table's definition, else libxkbcommon's value
// ("NoSymbol" is the empty column, value 0). Nothing for a name neither knows.
std::optional<KeysymChoice> keysymOfName(const KeysymTable &table, const std::string &name);

// The keysym that types a character (libxkbcommon's xkb_utf32_to_keysym: the
// named keysym where X has one, "Uxxxx" otherwise); nothing for 0 or a
// code that is not a character.
std::optional<KeysymChoice> keysymOfCharacter(const KeysymTable &table, char32_t character);

// A text that names one character: the character itself, or "U+" and
// hexadecimal digits.
std::optional<char32_t> characterOfText(const QString &text);

// What the user typed or pasted into a column field: one character, a
// "U+XXXX" code, or a whole keysym name. Nothing when it is none of these.
std::optional<KeysymChoice> keysymOfEntry(const KeysymTable &table, const QString &text);

// Whether a refused entry was meant as a keysym name (letters, digits and
// underscores), rather than as characters.
bool looksLikeKeysymName(const QString &text);

} // namespace morva
