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
    // Loads from the file's bytes.
    void loadBytes(const std::string &bytes);
    // Clears and loads again from the path.
    void reload(const std::string &path);
    void clear();

    const std::vector<std::string> &charsets() const { return m_charsets; }
    const CSymbDefinition *find(const std::string &name) const;
    std::string valueText(const std::string &name) const;
    const std::map<std::string, CSymbDefinition> &definitions() const { return m_symbols; }

private:
    std::vector<std::string> m_charsets;
    std::map<std::string, CSymbDefinition> m_symbols;
};

// The value text read as hexadecimal: an optional "0x", digits up to the
// first other character; no digits give 0.
uint32_t keysymValue(const std::string &valueText);

} // namespace morva
