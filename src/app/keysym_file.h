#pragma once
// The keysym definition file as the keysym editor edits it: its lines kept
// byte for byte, read by the keysym table's own reader (keysym_sets), and
// changed one line at a time, so that comments, unknown lines and the form
// of every untouched line stay as they were.
#include "app/keysym_sets.h"
#include "platform/ini_document.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morva {

// Why an edit was refused; each would make the file read otherwise than the
// editor showed it, or not at all.
enum class KeysymEditRefusal {
    None,
    NameBlank,         // empty, or holding blanks or control characters
    NameUnknown,       // no keysym of that name
    ValueDisagrees,    // the value text is not the value of the name
    NameTaken,         // the name is already in the table (in any set)
    SetNameInvalid,    // empty, blanks at its ends, "=", "[", "]", too long
    SetNameReserved,   // "main": the list of the character sets
    SetNameTaken,      // another set has that name (in any letter case)
    NoSuchSet,
    NoSuchKeysym,
};

class KeysymFile {
public:
    // The value of a keysym name, or none for a name that is no keysym.
    using NameLookup = std::function<std::optional<uint32_t>(const std::string &name)>;

    using Keysym = KeysymLine;
    using Set = KeysymSet;

    explicit KeysymFile(NameLookup lookup) : m_lookup(std::move(lookup)) {}

    void setBytes(const std::string &bytes);
    std::string bytes() const;

    // The character sets in the order the table lists them.
    const std::vector<Set> &sets() const { return m_sets; }
    // The set that holds the keysym (by index into sets()), or none.
    std::optional<size_t> setOf(const std::string &keysym) const;

    KeysymEditRefusal addKeysym(size_t set, const std::string &name, const std::string &valueText);
    KeysymEditRefusal removeKeysym(size_t set, const std::string &name);
    KeysymEditRefusal moveKeysym(size_t from, const std::string &name, size_t to);
    // The new set's index in sets() is returned through index.
    KeysymEditRefusal addSet(const std::string &name, size_t *index = nullptr);
    KeysymEditRefusal renameSet(size_t set, const std::string &name);
    KeysymEditRefusal removeSet(size_t set);

    // Longest set name taken, so that no line of the list comes near the
    // reader's 254 characters a read.
    static constexpr size_t kMaxSetName = 100;

private:
    void index();
    KeysymEditRefusal checkSetName(const std::string &name, std::optional<size_t> except) const;
    size_t insertionLine(const Set &set) const;
    size_t ensureSection(size_t set);

    NameLookup m_lookup;
    IniDocument m_text; // parsed in text mode; a new line ends as its first line does
    std::vector<Set> m_sets;
    std::vector<std::pair<std::string, size_t>> m_headers; // every section header, by line
};

// Reads the file; a file that is missing gives an empty one. False, with
// the reason, for a file that exists but cannot be read.
bool loadKeysymFile(const std::string &path, KeysymFile &file, std::string &reason);
// Writes the file through a file transaction: all or nothing, mode and
// owner kept. False, with the reason, when nothing was written.
bool saveKeysymFile(const std::string &path, const KeysymFile &file, std::string &reason);

} // namespace morva
