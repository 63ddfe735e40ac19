#pragma once
// An INI text held as its original lines, edited the way the private-profile
// functions edit a file: sections and keys match without regard to case, a
// write replaces a key in place or appends it to its section, and every line
// this program does not touch (comments, unknown sections and keys, blank
// lines, the line endings) is kept byte for byte.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument parse(const std::string &bytes);
    std::string serialize() const;

    // Section names in file order (each header once, as written).
    std::vector<std::string> sectionNames() const;
    bool hasSection(const std::string &section) const;
    // Entry names of the first section of that name, in file order.
    std::vector<std::string> keyNames(const std::string &section) const;
    // The value of the first entry of that name, with surrounding blanks and
    // one pair of matching quotes removed; nothing when there is no entry.
    std::optional<std::string> value(const std::string &section, const std::string &key) const;

    // Keys and values may hold anything but line breaks; a key must not hold
    // a double quote followed by "=".
    void setValue(const std::string &section, const std::string &key, const std::string &value);
    bool removeKey(const std::string &section, const std::string &key);
    // Removes every section of that name with all its lines.
    bool removeSection(const std::string &section);
    // The raw lines of a section as they stand, header included.
    std::vector<std::string> rawSection(const std::string &section) const;
    // Appends raw lines (a header and its entries) at the end of the text.
    void appendRawLines(const std::vector<std::string> &lines);
    // The lines of every section of that name, headers left out, in file order.
    std::vector<std::string> sectionBodies(const std::string &section) const;
    // Puts raw lines in place of the body of the first section of that name;
    // its header and the blank lines that end it stay as they are. With
    // removeOthers, the later sections of that name go. Without such a
    // section, one is appended (none for no lines).
    void replaceSectionBody(const std::string &section, const std::vector<std::string> &lines, bool removeOthers);
    // An entry line as setValue writes it: quoted where reading would
    // otherwise change the key or the value.
    static std::string entryLine(const std::string &key, const std::string &value);


private:
    enum class Kind { Blank, Comment, Header, Entry, Other };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string name;  // section name for a header, key for an entry
        std::string value; // entry value, trimmed and unquoted
    };
    struct Line {
        Line(std::string t, std::string e) : text(std::move(t)), eol(std::move(e)), parsed(classify(text)) {}
        std::string text; // without its line ending
        std::string eol;  // "\r\n", "\n", "\r" or "" for a last line without one
        Parsed parsed;
        void setText(std::string t) { text = std::move(t); parsed = classify(text); }
    };
    static Parsed classify(const std::string &text);
    // [begin, end) line range of the first section of that name at or after
    // line "from", header first.
    bool sectionRange(const std::string &section, size_t &begin, size_t &end, size_t from = 0) const;
    std::optional<size_t> findKeyLine(size_t begin, size_t end, const std::string &key) const;
    void ensureLastLineEnded();
    void insertLine(size_t at, Line line);
    void eraseLines(size_t begin, size_t end);

    // Section headers in file order with their names in lower case, so that
    // a lookup does not walk every line.
    struct Header {
        size_t line;
        std::string lowerName;
    };
    const std::vector<Header> &headers() const;

    std::vector<Line> m_lines;
    mutable std::vector<Header> m_headers;
    mutable bool m_headersValid = false;

    // Entry lines of one section by lower-case key, built once several
    // lookups came without an edit between them (reading a whole section),
    // and dropped by the next edit; a save that alternates lookups and
    // edits never pays for building it.
    mutable std::unordered_map<size_t, std::unordered_map<std::string, size_t>> m_keyIndex;
    mutable unsigned m_generation = 0;       // counts edits
    mutable unsigned m_indexGeneration = ~0u; // the edit count m_keyIndex was built at
    mutable unsigned m_lastLookup = ~0u;      // the edit count of the last lookup
    mutable unsigned m_steadyLookups = 0;     // lookups since the last edit
    std::string m_eol = "\n";
};

bool iequals(const std::string &a, const std::string &b);
std::string toLowerAscii(std::string s);
std::string trimBlanks(const std::string &s);

} // namespace morva
