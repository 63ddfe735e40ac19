#include "keysym_sets.h"

#include "app/keysym_table.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace morva {

namespace {

// What one read of the line reader gives, and the file's line it is from.
struct Piece {
    std::string_view text;
    size_t line;
};

std::vector<Piece> piecesOf(const IniDocument &file)
{
    constexpr size_t kMaxPiece = 254;
    std::vector<Piece> pieces;
    pieces.reserve(file.rawLineCount());
    for (size_t i = 0; i < file.rawLineCount(); ++i) {
        const std::string_view line = file.rawLine(i);
        // An empty line gives one empty piece; the reading skips empty pieces.
        size_t at = 0;
        do {
            pieces.push_back({line.substr(at, kMaxPiece), i});
            at += kMaxPiece;
        } while (at < line.size());
    }
    return pieces;
}

} // namespace

KeysymSets readKeysymSets(const IniDocument &file)
{
    const std::vector<Piece> pieces = piecesOf(file);
    KeysymSets read;
    // The list: every line up to the first section header but "[main]" and
    // empty ones (lines before "[main]" too); a line without "=" names the
    // set "".
    for (const Piece &piece : pieces) {
        if (piece.text == "[main]" || piece.text.empty())
            continue;
        if (piece.text[0] == '[')
            break;
        const size_t eq = piece.text.find('=');
        KeysymSet set;
        set.name = eq == std::string_view::npos ? std::string() : std::string(piece.text.substr(0, eq));
        set.listLine = piece.line;
        read.sets.push_back(std::move(set));
    }
    std::stable_sort(read.sets.begin(), read.sets.end(),
                     [](const KeysymSet &a, const KeysymSet &b) { return toLowerAscii(a.name) < toLowerAscii(b.name); });

    // Each set reads the first section headed by its exact name; the headers
    // are found once, not once per set.
    std::map<std::string, size_t, std::less<>> firstSection; // name -> piece
    for (size_t p = 0; p < pieces.size(); ++p) {
        const std::string_view text = pieces[p].text;
        if (text.empty() || text[0] != '[')
            continue;
        const size_t close = text.find(']');
        std::string name(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        read.headers.emplace_back(name, pieces[p].line);
        firstSection.emplace(std::move(name), p);
    }
    for (KeysymSet &set : read.sets) {
        auto header = firstSection.find(set.name);
        if (header == firstSection.end())
            continue;
        set.header = pieces[header->second].line;
        for (size_t p = header->second + 1; p < pieces.size(); ++p) {
            const std::string_view text = pieces[p].text;
            if (text.empty())
                continue;
            if (text[0] == '[')
                break;
            const size_t eq = text.find('=');
            if (eq == std::string_view::npos)
                continue;
            KeysymLine k;
            k.name = std::string(text.substr(0, eq));
            k.valueText = std::string(text.substr(eq + 1));
            k.value = keysymValue(k.valueText);
            k.line = pieces[p].line;
            set.keysyms.push_back(std::move(k));
        }
    }
    return read;
}

} // namespace morva
