#pragma once
// The keysym definition file as the program reads it, for the keysym table
// and for the keysym editor alike: the character sets listed before the
// first section header, sorted in any letter case (equal names keep their
// file order), each reading the first section headed by its exact name.
#include "platform/ini_document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morva {

struct KeysymLine {
    std::string name;
    std::string valueText;
    uint32_t value = 0;
    size_t line = 0; // in the file
};

struct KeysymSet {
    std::string name;
    size_t listLine = 0;          // its line in the list of sets
    std::optional<size_t> header; // its section's header line
    std::vector<KeysymLine> keysyms; // in the file's order
};

struct KeysymSets {
    std::vector<KeysymSet> sets; // in the order the table lists them
    std::vector<std::pair<std::string, size_t>> headers; // every section header, by line
};

// The file as parsed with IniDocument::LineBreaks::TextMode. Its lines are
// read as a line reader with a 255-byte buffer reads them: at most 254
// characters a read, so a longer line arrives in pieces, each read as a
// line of its own; the lines the result names are the file's.
KeysymSets readKeysymSets(const IniDocument &file);

} // namespace morva
