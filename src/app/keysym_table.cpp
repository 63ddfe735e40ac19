/*
 * Reads keysym definition bytes into a sorted list of character sets and a map from keysym name to
 * definition. loadBytes makes one pass for the set names, one for the section headers, then reads
 * each set's section. loadWhenRead only stores a path; the reading methods call loadPendingFile
 * first, which does the load then.
 */
#include "keysym_table.h"

#include "platform/file_transaction.h"
#include "platform/hex_text.h"
#include "platform/ini_document.h"
#include "platform/line_pieces.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace morva {

namespace {
bool caseInsensitiveGreater(const std::string &a, const std::string &b)
{
    // Callers swap the arguments to get ascending order.
    return toLowerAscii(a) > toLowerAscii(b);
}
} // namespace

uint32_t keysymValue(const std::string &valueText)
{
    size_t i = 0;
    while (i < valueText.size() && std::isspace(static_cast<unsigned char>(valueText[i])))
        ++i;
    // "0x" is skipped only when a hexadecimal digit follows: "0xff0d" is parsed from "ff0d", while
    // "0xg" is parsed from its "0" and gives 0.
    if (i + 1 < valueText.size() && valueText[i] == '0' && (valueText[i + 1] == 'x' || valueText[i + 1] == 'X')
        && i + 2 < valueText.size() && std::isxdigit(static_cast<unsigned char>(valueText[i + 2])))
        i += 2;
    return parseHex(std::string_view(valueText).substr(i));
}

void KeysymTable::clear()
{
    m_pendingPath.reset();
    m_charsets.clear();
    m_symbols.clear();
}

void KeysymTable::reload(const std::string &path)
{
    clear();
    load(path);
}

void KeysymTable::load(const std::string &path)
{
    // Dropped before reading, or loadBytes would load the waiting file first.
    m_pendingPath.reset();
    std::string bytes;
    if (readWholeFile(path, bytes))
        loadBytes(bytes);
}

void KeysymTable::loadWhenRead(const std::string &path) { m_pendingPath = path; }

void KeysymTable::loadPendingFile() const
{
    if (!m_pendingPath)
        return;
    // The path moves to a local because load() resets m_pendingPath and would otherwise lose the
    // string it is reading from.
    const std::string path = std::move(*m_pendingPath);
    m_pendingPath.reset();
    // Only a table that is not const can have a load waiting.
    const_cast<KeysymTable *>(this)->load(path);
}

void KeysymTable::loadBytes(const std::string &bytes)
{
    loadPendingFile(); // what a waiting load reads comes first, as if read then
    const std::vector<std::string> pieces = readLinePieces(bytes);

    // Character set pass.
    std::vector<std::string> charsets;
    for (const std::string &piece : pieces) {
        std::string line = withoutNewline(piece);
        if (line == "[main]" || line.empty())
            continue;
        if (line[0] == '[')
            break;
        size_t eq = piece.find('=');
        // A line without "=" counts as a character set with an empty name, so the later ones keep
        // their positions.
        charsets.push_back(eq == std::string::npos ? std::string() : piece.substr(0, eq));
    }
    // Case-insensitive; equal names keep their file order.
    std::stable_sort(charsets.begin(), charsets.end(),
                     [](const std::string &a, const std::string &b) { return caseInsensitiveGreater(b, a); });
    m_charsets.insert(m_charsets.end(), charsets.begin(), charsets.end());

    // Each character set reads the first section headed by its exact name;
    // the headers are found once, not once per character set.
    std::map<std::string, size_t> firstSection;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string &piece = pieces[i];
        if (piece.empty() || piece[0] != '[')
            continue;
        std::string line = withoutNewline(piece);
        size_t close = line.find(']');
        // emplace keeps the first header of a name; later sections with the same name are not
        // read.
        firstSection.emplace(line.substr(1, close == std::string::npos ? std::string::npos : close - 1), i);
    }
    for (size_t index = 0; index < charsets.size(); ++index) {
        auto header = firstSection.find(charsets[index]);
        if (header == firstSection.end())
            continue;
        for (size_t i = header->second + 1; i < pieces.size(); ++i) {
            std::string_view line(pieces[i]);
            if (!line.empty() && line.back() == '\n')
                line.remove_suffix(1);
            if (line.empty())
                continue;
            if (line[0] == '[')
                break;
            size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                continue;
            std::string valueText(line.substr(eq + 1));
            uint32_t value = keysymValue(valueText);
            // Sets are read in sorted order and a later entry replaces an earlier one, so a keysym
            // listed in sets 0 and 2 ends with index 2. KeysymFile::setOf follows the same rule.
            // The value is computed before valueText is moved away.
            m_symbols.insert_or_assign(std::string(line.substr(0, eq)),
                                       CSymbDefinition(std::move(valueText), value, static_cast<int>(index)));
        }
    }
}

// The pointer belongs to the table and ends with clear() or reload(). Loading more bytes keeps it,
// since map entries do not move, but may replace what it points to.
const CSymbDefinition *KeysymTable::find(const std::string &name) const
{
    loadPendingFile();
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

std::string KeysymTable::valueText(const std::string &name) const
{
    // An unknown name and a keysym with an empty value text both give an empty string.
    const CSymbDefinition *d = find(name);
    return d ? d->m_valueText : std::string();
}

} // namespace morva
