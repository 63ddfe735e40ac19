#pragma once
// An INI text held as its original lines, edited the way the private-profile
// functions edit a file: sections and keys match without regard to case, a
// write replaces a key in place or appends it to its section, and every line
// this program does not touch (comments, unknown sections and keys, blank
// lines, the line endings, a leading UTF-8 byte-order mark) is kept byte for
// byte.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace morva {

class IniDocument {
public:
    IniDocument() = default;
    // Where the text's lines end: at any line break ("\r\n", "\n" or a lone
    // "\r"), with a leading byte-order mark set apart; or as the C library
    // reads a text file in text mode, at "\n" only (a "\r" before it is the
    // line break's, any other "\r" is text) with nothing set apart.
    enum class LineBreaks : uint8_t { Any, TextMode };
    static IniDocument parse(const std::string &bytes, LineBreaks breaks = LineBreaks::Any);
    std::string serialize() const;

    // Section names in file order (each header once, as written).
    std::vector<std::string> sectionNames() const;
    bool hasSection(const std::string &section) const;
    // Entry names of the first section of that name, in file order.
    std::vector<std::string> keyNames(const std::string &section) const;
    // The value of the first entry of that name, with surrounding blanks and
    // one pair of matching quotes removed; nothing when there is no entry.
    std::optional<std::string> value(const std::string &section, const std::string &key) const;
    // The entries of the first section of that name, names and values as
    // value() gives them, in file order (a name that occurs twice, twice).
    std::vector<std::pair<std::string, std::string>> entries(const std::string &section) const;
    // The same entries handed to visit(name, value) one by one, without
    // copies; the views hold while the document is not edited.
    void forEachEntry(const std::string &section,
                      const std::function<void(std::string_view name, std::string_view value)> &visit) const;
    // The name of the entry a line holds; nothing for a comment, a header, a
    // blank line or a line without "=".
    static std::optional<std::string> entryName(const std::string &line);

    // Keys and values may hold anything but line breaks; a key must not hold
    // a double quote followed by "=".
    void setValue(const std::string &section, const std::string &key, const std::string &value);
    bool removeKey(const std::string &section, const std::string &key);
    // Appends entries of names the section does not have yet, as setValue
    // would one by one, in one pass.
    void appendEntries(const std::string &section, const std::vector<std::pair<std::string, std::string>> &entries);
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
    // Rewrites the entries of a section and keeps every other line of it
    // (comments, lines that are no entry; not blank lines) where it stands: such
    // a line stays before the entry it preceded, or after the last one. The
    // entries are the lines isEntry accepts, counted from 0 in file order
    // over every section of that name when removeOthers is set, over the
    // first one otherwise; each new line names the entry it takes the place
    // of, or none. Entries no new line takes the place of go; lines before
    // them move on to the next entry that stays.
    struct SectionLine {
        std::string text;
        std::optional<size_t> replaces;
    };
    void rewriteSectionEntries(const std::string &section, const std::vector<SectionLine> &entries,
                               const std::function<bool(const std::string &)> &isEntry, bool removeOthers);
    // An entry line as setValue writes it: quoted where reading would
    // otherwise change the key or the value.
    static std::string entryLine(const std::string &key, const std::string &value);

    // The lines as they stand, without their line breaks, for a file whose
    // reader has rules of its own (keysyms.ini) and edits it line by line.
    size_t rawLineCount() const { return m_lines.size(); }
    const std::string &rawLine(size_t line) const { return m_lines[line].text; }
    // A new line at that place, ending as the file's lines end; a last line
    // without a line break gets one when the new line follows it.
    void insertRawLine(size_t at, const std::string &text);
    void setRawLine(size_t line, const std::string &text);
    void removeRawLines(size_t begin, size_t end) { eraseLines(begin, end); }

private:
    enum class Kind : uint8_t { Blank, Comment, Header, Entry, Other };
    // How a line ends; None only for a last line without a break.
    enum class Eol : uint8_t { None, Lf, CrLf, Cr };
    static const char *eolText(Eol eol);
    // Where the name (section name for a header, key for an entry) and the
    // value (entry value, trimmed and unquoted) sit in the line's text. A
    // large file holds many lines, so a line keeps offsets, not copies.
    struct Parsed {
        Kind kind = Kind::Other;
        uint32_t nameAt = 0, nameLength = 0, valueAt = 0, valueLength = 0;
    };
    struct Line {
        Line(std::string t, Eol e) : text(std::move(t)), parsed(classify(text)), eol(e) {}
        std::string text; // without its line ending
        Parsed parsed;
        Eol eol;
        Kind kind() const { return parsed.kind; }
        std::string_view name() const { return std::string_view(text).substr(parsed.nameAt, parsed.nameLength); }
        std::string_view value() const { return std::string_view(text).substr(parsed.valueAt, parsed.valueLength); }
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

    // The lines of the section headers in file order, found again after an
    // edit that adds or removes one.
    const std::vector<size_t> &headers() const;
    // The body lines of the first section of that name (every section with
    // all), each section's closing blank lines left out.
    std::vector<std::string> bodyLines(const std::string &section, bool all) const;

    std::vector<Line> m_lines;
    mutable std::vector<size_t> m_headers;
    mutable bool m_headersValid = false;
    Eol m_eol = Eol::Lf;
    bool m_byteOrderMark = false;
};

bool iequals(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string s);
std::string trimBlanks(const std::string &s);

} // namespace morva
