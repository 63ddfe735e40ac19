#pragma once
// A Windows keyboard layout source (.klc) as the Windows layout creator
// (MSKLC) writes it: UTF-16 little-endian with a byte-order mark (other
// tools write UTF-8), tab-separated, "//" and ";" comments, and the
// sections KBD, COPYRIGHT, COMPANY, LOCALENAME, LOCALEID, VERSION,
// SHIFTSTATE, LAYOUT, LIGATURE, DEADKEY, KEYNAME, KEYNAME_EXT,
// KEYNAME_DEAD, DESCRIPTIONS, LANGUAGENAMES and ENDKBD. This is the file
// only; what a keyboard makes of it is klc_import and klc_export.
#include <QString>

#include <string>
#include <vector>

namespace morva {

// What a key types in one shift state: nothing ("-1"), a character ("q" or
// "0071"), a dead key ("00b4@", its accent) or a ligature ("%%", whose
// characters the LIGATURE section holds).
struct KlcCell {
    enum class Kind { None, Character, DeadKey, Ligature };
    Kind kind = Kind::None;
    char32_t character = 0;
    bool operator==(const KlcCell &) const = default;
};

// The scan codes of the rows that reading and writing the file treat apart:
// the numeric keypad's decimal key and the right Alt key (AltGr).
inline constexpr int kNumpadDecimal = 0x53, kRightAlt = 0x138;

struct KlcRow {
    int scanCode = 0;  // 0x100 added for an extended key ("e0xx")
    QString virtualKey; // "OEM_MINUS", "Q"
    QString cap;        // "0", "1", "4", "5" or "SGCap"
    std::vector<KlcCell> cells; // one for each shift state, in SHIFTSTATE's order
    // SGCap: what the key types with Caps Lock in the first shift states
    // (the row "-1 -1 0 ..." that follows it).
    std::vector<KlcCell> capsLockCells;
    int line = 0;
};

struct KlcLigature {
    QString virtualKey;
    int cell = 0; // which cell of the key's row, counted from 0
    std::u32string characters;
};

struct KlcDeadKeyEntry {
    char32_t base = 0, result = 0;
    bool resultIsDead = false; // "0060@": the result is another dead key
};

struct KlcDeadKey {
    char32_t accent = 0;
    std::vector<KlcDeadKeyEntry> entries;
};

// A KEYNAME, KEYNAME_EXT, KEYNAME_DEAD, DESCRIPTIONS or LANGUAGENAMES row.
struct KlcName {
    QString code, text;
};

struct KlcLayout {
    QString name; // KBD's first value: the layout's file name, at most 8 letters
    QString text; // KBD's quoted text
    QString copyright, company, localeName, localeId, version;
    std::vector<int> shiftStates;
    std::vector<KlcRow> rows;
    std::vector<KlcLigature> ligatures;
    std::vector<KlcDeadKey> deadKeys;
    std::vector<KlcName> keyNames, keyNamesExt, keyNamesDead, descriptions, languageNames;
};

// The Windows layout creator's limit on KBD's name.
inline constexpr int kKlcNameLength = 8;

// False, with why (and the line), for bytes that are not a layout source:
// not UTF-16 LE with its byte-order mark or UTF-8, no KBD line, no LAYOUT
// section, a row that is not one.
bool readKlc(const std::string &bytes, KlcLayout &out, std::string &error);

// The file as the Windows layout creator writes it: UTF-16 LE with its
// byte-order mark, CRLF line ends, the sections in its order. Letters and
// digits are written as themselves, other characters as four hexadecimal
// digits, characters past U+FFFF as ligatures of their two UTF-16 units.
std::string writeKlc(const KlcLayout &layout);

} // namespace morva
