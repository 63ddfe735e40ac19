/*
 * Holds the keysym definitions in memory and looks them up by name. File bytes go through
 * readKeysymSets; the set names become the character set list and the keysym lines become map
 * entries. A load may be left waiting as a path, and lookups run it first through loadPendingFile,
 * so callers see a filled table either way.
 */
#include "keysym_table.h"

#include "platform/file_limits.h"
#include "app/keysym_sets.h"
#include "platform/file_transaction.h"
#include "platform/hex_text.h"

#include <cctype>
#include <string_view>

namespace morva {

uint32_t keysymValue(const std::string &valueText)
{
    size_t i = 0;
    while (i < valueText.size() && std::isspace(static_cast<unsigned char>(valueText[i])))
        ++i;
    // The prefix is skipped only when a hex digit follows it: " 0x1F" moves to index 1, then to 3,
    // and parses "1F" as 31, while a bare "0x" is left in place and reads as its leading 0.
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
    m_pendingPath.reset();
    std::string bytes;
    if (readFile(path, bytes, sizeLimit(FileKind::KeysymTable)) == ReadResult::Read)
        loadBytes(bytes);
}

void KeysymTable::loadWhenRead(const std::string &path) { m_pendingPath = path; }

void KeysymTable::loadPendingFile() const
{
    if (!m_pendingPath)
        return;
    // load resets m_pendingPath before it opens the file, so it needs a string that outlives that
    // reset. With nothing waiting any more, the loadBytes call inside load passes straight through
    // here.
    const std::string path = std::move(*m_pendingPath);
    m_pendingPath.reset();
    // Only a table that is not const can have a load waiting.
    const_cast<KeysymTable *>(this)->load(path);
}

void KeysymTable::loadBytes(const std::string &bytes)
{
    loadPendingFile(); // what a waiting load reads comes first, as if read then
    KeysymSets read = readKeysymSets(IniDocument::parse(bytes, IniDocument::LineBreaks::TextMode));
    // A name read twice keeps the definition read last.
    for (size_t index = 0; index < read.sets.size(); ++index) {
        m_charsets.push_back(read.sets[index].name);
        for (KeysymLine &k : read.sets[index].keysyms)
            m_symbols.insert_or_assign(std::move(k.name),
                                       CSymbDefinition(std::move(k.valueText), k.value, static_cast<int>(index)));
    }
}

// The pointer holds until clear or reload; a later load of the same name assigns into the same
// entry.
const CSymbDefinition *KeysymTable::find(const std::string &name) const
{
    loadPendingFile();
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

std::string KeysymTable::valueText(const std::string &name) const
{
    const CSymbDefinition *d = find(name);
    return d ? d->m_valueText : std::string();
}

} // namespace morva
