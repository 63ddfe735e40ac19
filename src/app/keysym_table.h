#pragma once
// The keysym definition table: which X keysyms exist, their values, and the
// character set each is listed in.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morva {

class CSymbDefinition {
public:
    CSymbDefinition() = default;
    CSymbDefinition(std::string valueText, uint32_t value, int charsetIndex)
        : m_valueText(std::move(valueText)), m_value(value), m_charsetIndex(charsetIndex) {}
    virtual ~CSymbDefinition() = default;

    std::string m_valueText;
    uint32_t m_value = 0;
    int m_charsetIndex = 0;
};

class KeysymTable {
public:
    // Loads from the file; a file that cannot be read leaves the table as it
    // is.
    void load(const std::string &path);
    // Loads from the file when the table is first read, not now: the table
    // (thousands of keysyms) is needed by the keysym dialogs, not by the
    // window the program opens with. Loading, reloading or clearing drops a
    // load still waiting.
    void loadWhenRead(const std::string &path);
    // Whether a load is still waiting for the first read.
    bool loadPending() const { return m_pendingPath.has_value(); }
    // Loads from the file's bytes.
    void loadBytes(const std::string &bytes);
    // Clears and loads again from the path.
    void reload(const std::string &path);
    void clear();

    const std::vector<std::string> &charsets() const
    {
        loadPendingFile();
        return m_charsets;
    }
    const CSymbDefinition *find(const std::string &name) const;
    std::string valueText(const std::string &name) const;
    const std::map<std::string, CSymbDefinition> &definitions() const
    {
        loadPendingFile();
        return m_symbols;
    }

private:
    void loadPendingFile() const;

    // Filled on the first read after loadWhenRead; the table's readers see
    // it loaded either way.
    mutable std::vector<std::string> m_charsets;
    mutable std::map<std::string, CSymbDefinition> m_symbols;
    mutable std::optional<std::string> m_pendingPath;
};

// The value text read as hexadecimal: an optional "0x", digits up to the
// first other character; no digits give 0.
uint32_t keysymValue(const std::string &valueText);

} // namespace morva
