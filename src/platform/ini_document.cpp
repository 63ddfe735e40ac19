/*
 * Keeps INI text as a list of lines, each with its own line break, so that an edit touches few
 * lines and serialize writes the others back byte for byte. Lookups find a section's range through
 * a list of header line numbers, then search the entries inside it. That list is built when first
 * needed, and an edit that moves or changes headers must correct it or mark it invalid. Names of
 * sections and keys match without regard to ASCII case, and where a name comes twice most lookups
 * take the first.
 */
#include "ini_document.h"

#include <algorithm>
#include <cctype>

namespace morva {

// Only A to Z are folded, whatever the locale; the bytes of other UTF-8 letters pass unchanged.
static inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b)
{
    // Folding never changes a length, so texts of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string toLowerAscii(std::string s)
{
    for (char &c : s)
        c = lowerAscii(c);
    return s;
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimBlanks(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    // The test against b stops a text of blanks alone at an empty range instead of running past
    // its start.
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

const char *IniDocument::eolText(Eol eol)
{
    switch (eol) {
    case Eol::Lf: return "\n";
    case Eol::CrLf: return "\r\n";
    case Eol::Cr: return "\r";
    case Eol::None: break;
    }
    return "";
}

// A break ends a line rather than starting one: "a\n" gives one line, and "a" gives one line with
// Eol::None. The first break found becomes the one that added lines get, so a file that starts
// with "\r\n" lines grows by "\r\n" lines even where later ones differ.
IniDocument IniDocument::parse(const std::string &bytes, LineBreaks breaks)
{
    IniDocument doc;
    bool eolChosen = false;
    size_t pos = 0;
    // Editors on other systems start UTF-8 files with a byte-order mark; it
    // is no part of the first line, and it is written back.
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    if (breaks == LineBreaks::Any && bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        doc.m_byteOrderMark = true;
        pos = kByteOrderMark.size();
    }
    // Where only "\n" ends a line, a "\r" that stands alone stays part of the line's text.
    const char *lineEnds = breaks == LineBreaks::Any ? "\r\n" : "\n";
    // Sized once: a file of a million lines would otherwise be moved line by
    // line many times as the list grows.
    doc.m_lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    while (pos < bytes.size()) {
        size_t nl = bytes.find_first_of(lineEnds, pos);
        std::string text;
        Eol eol = Eol::None;
        if (nl == std::string::npos) {
            text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            size_t end = nl;
            // The "\r" is found first here; stepping on to the "\n" makes the pair one break,
            // where two would add an empty line. The text still ends before the "\r", since end
            // was taken earlier.
            if (bytes[nl] == '\r' && nl + 1 < bytes.size() && bytes[nl + 1] == '\n') {
                eol = Eol::CrLf;
                ++nl;
            } else if (bytes[nl] == '\n' && nl > pos && bytes[nl - 1] == '\r') {
                eol = Eol::CrLf; // found from its "\n" in text mode
                --end;
            } else {
                eol = bytes[nl] == '\r' ? Eol::Cr : Eol::Lf;
            }
            text = bytes.substr(pos, end - pos);
            pos = nl + 1;
            if (!eolChosen) {
                doc.m_eol = eol;
                eolChosen = true;
            }
        }
        doc.m_lines.emplace_back(std::move(text), eol);
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    std::string out;
    // An upper bound: three bytes for the byte-order mark and two for the longest break of each
    // line.
    size_t total = 3;
    for (const Line &l : m_lines)
        total += l.text.size() + 2;
    out.reserve(total);
    if (m_byteOrderMark)
        out += "\xEF\xBB\xBF";
    for (const Line &l : m_lines) {
        out += l.text;
        out += eolText(l.eol);
    }
    return out;
}

namespace {
// [b, e) with the blanks at both ends left out.
void trimRange(const std::string &text, size_t &b, size_t &e)
{
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
}
} // namespace

// Tells what a line is and where its name and value lie. The result holds positions, not text, so
// it is of use only with the same string. For two blanks followed by Name = "a b", the name is at
// 2 with length 4, and the value at 10 with length 3, its quotes left out. The order of the tests
// matters: a line that starts with ";" or "[" is never an entry, even with "=" in it.
IniDocument::Parsed IniDocument::classify(const std::string &text)
{
    Parsed p;
    auto setName = [&p](size_t b, size_t e) {
        p.nameAt = static_cast<uint32_t>(b);
        p.nameLength = static_cast<uint32_t>(e - b);
    };
    size_t b = 0;
    while (b < text.size() && isBlank(text[b]))
        ++b;
    if (b == text.size()) {
        p.kind = Kind::Blank;
        return p;
    }
    if (text[b] == ';') {
        p.kind = Kind::Comment;
        return p;
    }
    if (text[b] == '[') {
        size_t close = text.find(']', b + 1);
        // A header without its "]" runs to the end of the line: "[main" names "main". What follows
        // a "]" is ignored.
        size_t nb = b + 1, ne = close == std::string::npos ? text.size() : close;
        trimRange(text, nb, ne);
        p.kind = Kind::Header;
        setName(nb, ne);
        return p;
    }
    size_t eq = text.find('=');
    // The key of "a=b"=1 is a=b, as the quote before the last "=" closes it. Where no quote is
    // followed by "=", the line is split at its first "=" like an unquoted one, and the quote
    // stays in the name.
    if (text[b] == '"') {
        // A quoted key: the first quote that is followed by "=" closes it.
        for (size_t close = text.find('"', b + 1); close != std::string::npos; close = text.find('"', close + 1)) {
            size_t after = close + 1;
            while (after < text.size() && isBlank(text[after]))
                ++after;
            if (after < text.size() && text[after] == '=') {
                p.kind = Kind::Entry;
                setName(b + 1, close);
                eq = after;
                break;
            }
        }
    }
    if (p.kind != Kind::Entry) {
        if (eq == std::string::npos) {
            p.kind = Kind::Other;
            return p;
        }
        p.kind = Kind::Entry;
        size_t nb = 0, ne = eq;
        trimRange(text, nb, ne);
        setName(nb, ne);
    }
    size_t vb = eq + 1, ve = text.size();
    trimRange(text, vb, ve);
    // Needs two characters, so that a lone quote is not taken for both ends. One matching pair
    // goes, no more: ""a"" reads as "a" with its quotes.
    if (ve - vb >= 2 && (text[vb] == '"' || text[vb] == '\'') && text[ve - 1] == text[vb]) {
        ++vb;
        --ve;
    }
    p.valueAt = static_cast<uint32_t>(vb);
    p.valueLength = static_cast<uint32_t>(ve - vb);
    return p;
}

// Rebuilt on the first call after an edit marked it invalid, so even a const lookup may write it.
// The numbers are in rising order, which the binary search in sectionRange relies on.
const std::vector<size_t> &IniDocument::headers() const
{
    if (!m_headersValid) {
        m_headers.clear();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind() == Kind::Header)
                m_headers.push_back(i);
        }
        m_headersValid = true;
    }
    return m_headers;
}

// Finds the first section of that name whose header is at or after from. begin is the header line
// itself and end is the next header of whatever name, or the end of the file: with headers at 0, 4
// and 9 in 12 lines, the second section is 4 to 9 and the third 9 to 12. Both are left unset when
// the result is false.
bool IniDocument::sectionRange(const std::string &section, size_t &begin, size_t &end, size_t from) const
{
    const std::vector<size_t> &all = headers();
    for (size_t h = std::lower_bound(all.begin(), all.end(), from) - all.begin(); h < all.size(); ++h) {
        if (iequals(m_lines[all[h]].name(), section)) {
            begin = all[h];
            end = h + 1 < all.size() ? all[h + 1] : m_lines.size();
            return true;
        }
    }
    return false;
}

void IniDocument::insertLine(size_t at, Line line)
{
    // Asked before the line is moved into the list.
    bool header = line.kind() == Kind::Header;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    if (!m_headersValid)
        return;
    if (header) {
        m_headersValid = false;
        return;
    }
    // A line that is no header only pushes later headers down, which is cheaper than a new scan:
    // with headers at 0 and 4, a line inserted at 4 leaves 0 and 5.
    for (size_t &h : m_headers) {
        if (h >= at)
            ++h;
    }
}

// Removes begin up to but not including end. The lines may include headers, so the list is marked
// invalid.
void IniDocument::eraseLines(size_t begin, size_t end)
{
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(begin), m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    m_headersValid = false;
}

std::optional<size_t> IniDocument::findKeyLine(size_t begin, size_t end, const std::string &key) const
{
    // begin is the section's header, so the search starts below it. The first entry of a repeated
    // key is the one found.
    for (size_t i = begin + 1; i < end; ++i) {
        const Line &l = m_lines[i];
        if (l.kind() == Kind::Entry && iequals(l.name(), key))
            return i;
    }
    return std::nullopt;
}

// In file order; a section that comes twice is named twice.
std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line &l : m_lines) {
        if (l.kind() == Kind::Header)
            names.emplace_back(l.name());
    }
    return names;
}

bool IniDocument::hasSection(const std::string &section) const
{
    size_t b, e;
    return sectionRange(section, b, e);
}

std::vector<std::string> IniDocument::keyNames(const std::string &section) const
{
    std::vector<std::string> keys;
    size_t b, e;
    if (!sectionRange(section, b, e))
        return keys;
    for (size_t i = b + 1; i < e; ++i) {
        if (m_lines[i].kind() == Kind::Entry)
            keys.emplace_back(m_lines[i].name());
    }
    return keys;
}

// Tells a missing key from an empty one: "key=" gives an empty string, while a missing key or
// section gives nothing.
std::optional<std::string> IniDocument::value(const std::string &section, const std::string &key) const
{
    size_t b, e;
    if (!sectionRange(section, b, e))
        return std::nullopt;
    auto at = findKeyLine(b, e, key);
    if (!at)
        return std::nullopt;
    return std::string(m_lines[*at].value());
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(const std::string &section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    size_t b, e;
    if (!sectionRange(section, b, e))
        return out;
    out.reserve(e - b);
    for (size_t i = b + 1; i < e; ++i) {
        if (m_lines[i].kind() == Kind::Entry)
            out.emplace_back(m_lines[i].name(), m_lines[i].value());
    }
    return out;
}

// The range is fixed before the loop, so visit must not add or remove lines. A name or value it
// wants to keep must be copied.
void IniDocument::forEachEntry(const std::string &section,
                               const std::function<void(std::string_view name, std::string_view value)> &visit) const
{
    size_t b, e;
    if (!sectionRange(section, b, e))
        return;
    for (size_t i = b + 1; i < e; ++i) {
        if (m_lines[i].kind() == Kind::Entry)
            visit(m_lines[i].name(), m_lines[i].value());
    }
}

// Reads a line by the same rules as the document, so a caller's own lines get the same names, with
// quotes around a key removed.
std::optional<std::string> IniDocument::entryName(const std::string &line)
{
    Parsed p = classify(line);
    if (p.kind != Kind::Entry)
        return std::nullopt;
    return line.substr(p.nameAt, p.nameLength);
}

std::string IniDocument::entryLine(const std::string &key, const std::string &value)
{
    // A key that would read as a comment, a section, a quoted key or another
    // key, and a value whose blanks or quotes reading would strip, are
    // written in double quotes; reading removes them again.
    bool quoteKey = key.empty() || key.front() == ';' || key.front() == '[' || key.front() == '"'
                    || key.find('=') != std::string::npos || isBlank(key.front()) || isBlank(key.back());
    // A value already in quotes gets a second pair, because reading takes one off: "a" is written
    // as ""a"". A quote at one end only needs none.
    bool quoteValue = !value.empty()
                      && (isBlank(value.front()) || isBlank(value.back())
                          || (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()));
    return (quoteKey ? "\"" + key + "\"" : key) + "=" + (quoteValue ? "\"" + value + "\"" : value);
}

// Without this, a line added after an unfinished last line would run on from it: "a=1" and "b=2"
// would be written as "a=1b=2".
void IniDocument::ensureLastLineEnded()
{
    if (!m_lines.empty() && m_lines.back().eol == Eol::None)
        m_lines.back().eol = m_eol;
}

void IniDocument::setValue(const std::string &section, const std::string &key, const std::string &value)
{
    size_t b, e;
    if (!sectionRange(section, b, e)) {
        ensureLastLineEnded();
        insertLine(m_lines.size(), Line("[" + section + "]", m_eol));
        insertLine(m_lines.size(), Line(entryLine(key, value), m_eol));
        return;
    }
    // The line is built anew, so blanks around "=" go: "Name = a" becomes "Name=b". It is still an
    // entry, so the list of headers stays valid.
    if (auto at = findKeyLine(b, e, key)) {
        // Keep the key as the file spells it; only the value changes.
        m_lines[*at].setText(entryLine(std::string(m_lines[*at].name()), value));
        return;
    }
    // Append after the section's last non-blank line, so that blank lines that
    // separate it from the next section stay after it.
    size_t insertAt = e;
    // With the header at 2, an entry at 3, blank lines at 4 and 5 and the next header at 6, the
    // new line goes in at 4. Stopping at b + 1 keeps it below the header.
    while (insertAt > b + 1 && m_lines[insertAt - 1].kind() == Kind::Blank)
        --insertAt;
    if (insertAt == m_lines.size())
        ensureLastLineEnded();
    else if (m_lines[insertAt - 1].eol == Eol::None)
        m_lines[insertAt - 1].eol = m_eol;
    insertLine(insertAt, Line(entryLine(key, value), m_eol));
}

// Does not look for keys the section already has: a repeated key is added after the old entry, and
// value still finds the old one. Use setValue to change an entry.
void IniDocument::appendEntries(const std::string &section, const std::vector<std::pair<std::string, std::string>> &entries)
{
    if (entries.empty())
        return;
    size_t b, e;
    if (!sectionRange(section, b, e)) {
        ensureLastLineEnded();
        // Added without insertLine, so the list of headers is out of date until the end of this
        // method; no lookup may come between.
        m_lines.emplace_back("[" + section + "]", m_eol);
        b = m_lines.size() - 1;
        e = m_lines.size();
    }
    // After the section's last non-blank line, as setValue appends.
    size_t insertAt = e;
    while (insertAt > b + 1 && m_lines[insertAt - 1].kind() == Kind::Blank)
        --insertAt;
    // insertAt is at least b + 1, so the line before it exists: the header, if nothing else.
    if (m_lines[insertAt - 1].eol == Eol::None)
        m_lines[insertAt - 1].eol = m_eol;
    std::vector<Line> fresh;
    fresh.reserve(entries.size());
    for (const auto &[key, value] : entries)
        fresh.emplace_back(entryLine(key, value), m_eol);
    // One insertion for all entries moves the lines after them once, not once for each entry.
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    m_headersValid = false;
}

// Removes the first match only; a later entry with the same key then becomes the one value finds.
bool IniDocument::removeKey(const std::string &section, const std::string &key)
{
    size_t b, e;
    if (!sectionRange(section, b, e))
        return false;
    auto at = findKeyLine(b, e, key);
    if (!at)
        return false;
    eraseLines(*at, *at + 1);
    return true;
}

bool IniDocument::removeSection(const std::string &section)
{
    bool removed = false;
    size_t b, e;
    // Each pass takes a section with its comments and blank lines, up to the next header. The
    // search starts again from the top, as the line numbers have changed.
    while (sectionRange(section, b, e)) {
        eraseLines(b, e);
        removed = true;
    }
    return removed;
}

// The first section of that name with its header line, unlike sectionBodies, which leaves headers
// out and joins every section of the name.
std::vector<std::string> IniDocument::rawSection(const std::string &section) const
{
    std::vector<std::string> lines;
    size_t b, e;
    if (!sectionRange(section, b, e))
        return lines;
    for (size_t i = b; i < e; ++i)
        lines.push_back(m_lines[i].text);
    return lines;
}

std::vector<std::string> IniDocument::sectionBodies(const std::string &section) const
{
    std::vector<std::string> lines;
    size_t b, e;
    for (size_t from = 0; sectionRange(section, b, e, from); from = e) {
        for (size_t i = b + 1; i < e; ++i)
            lines.push_back(m_lines[i].text);
    }
    return lines;
}

void IniDocument::replaceSectionBody(const std::string &section, const std::vector<std::string> &lines,
                                     bool removeOthers)
{
    size_t b, e;
    if (!sectionRange(section, b, e)) {
        // Nothing to write makes no new section, but empties one that exists down to its header.
        if (lines.empty())
            return;
        ensureLastLineEnded();
        std::vector<std::string> all{"[" + section + "]"};
        all.insert(all.end(), lines.begin(), lines.end());
        appendRawLines(all);
        return;
    }
    if (removeOthers) {
        size_t ob, oe;
        // Searching from e removes only sections after the first one, so b and e still hold
        // afterwards.
        while (sectionRange(section, ob, oe, e))
            eraseLines(ob, oe);
    }
    size_t bodyEnd = e;
    while (bodyEnd > b + 1 && m_lines[bodyEnd - 1].kind() == Kind::Blank)
        --bodyEnd;
    const bool last = bodyEnd == m_lines.size();
    // Taken before the old body is erased. In "[a]\nx=1" with no final break, replacing the body
    // by y=2 and z=3 ends y=2 with "\n" and leaves z=3 without one. An empty body takes the
    // header's ending instead.
    Eol lastEol = last ? (bodyEnd > b + 1 ? m_lines[bodyEnd - 1].eol : m_lines[b].eol) : m_eol;
    std::vector<Line> fresh;
    fresh.reserve(lines.size());
    for (const std::string &text : lines)
        fresh.emplace_back(text, m_eol);
    // The file's last line keeps ending as it did (with or without a break).
    if (last && !fresh.empty()) {
        fresh.back().eol = lastEol;
        // The header may have been the unfinished last line; now a line follows it.
        if (m_lines[b].eol == Eol::None)
            m_lines[b].eol = m_eol;
    }
    if (!last && m_lines[b].eol == Eol::None)
        m_lines[b].eol = m_eol;
    // The header and the blank lines before the next section stay; only what lies between them is
    // replaced.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(b + 1), m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(b + 1), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    m_headersValid = false;
}

std::vector<std::string> IniDocument::bodyLines(const std::string &section, bool all) const
{
    std::vector<std::string> lines;
    size_t b, e;
    // Trimming lowers e, but never to b, so the next search starts below this header and the loop
    // moves on. Blank lines inside the body are kept.
    for (size_t from = 0; sectionRange(section, b, e, from); from = e) {
        while (e > b + 1 && m_lines[e - 1].kind() == Kind::Blank)
            --e;
        for (size_t i = b + 1; i < e; ++i)
            lines.push_back(m_lines[i].text);
        if (!all)
            break;
    }
    return lines;
}

// Writes the entries in the order given and keeps the other lines beside the entries they stood
// above. With the body "; A", a=1, "; B", b=2, "; end" and a single new entry b=3 that replaces
// ordinal 1, the result is "; A", "; B", b=3, "; end". isEntry decides which old lines count, and
// so what the ordinals mean.
void IniDocument::rewriteSectionEntries(const std::string &section, const std::vector<SectionLine> &entries,
                                        const std::function<bool(const std::string &)> &isEntry, bool removeOthers)
{
    // Blank lines inside go: a reader that ends the section at the first one
    // (as readers of [compose] do) would miss the entries after it.
    std::vector<std::string> old = bodyLines(section, removeOthers);
    old.erase(std::remove_if(old.begin(), old.end(), [](const std::string &line) { return classify(line).kind == Kind::Blank; }),
              old.end());
    // Each line that is no entry goes with the entry after it (its ordinal),
    // or with the end (SIZE_MAX).
    std::vector<size_t> entryAt; // ordinal -> body line
    for (size_t i = 0; i < old.size(); ++i) {
        if (isEntry(old[i]))
            entryAt.push_back(i);
    }
    std::vector<bool> stays(entryAt.size(), false);
    for (const SectionLine &line : entries) {
        // An ordinal past the old entries is ignored, and its line is written as a new one.
        if (line.replaces && *line.replaces < stays.size())
            stays[*line.replaces] = true;
    }
    // An entry that goes hands its lines on to the next one that stays.
    std::vector<size_t> heldBy(entryAt.size() + 1, SIZE_MAX);
    // Runs backwards so that each entry that goes can take the answer of the one after it. The
    // extra last slot stays SIZE_MAX and stands for the end of the body.
    for (size_t k = entryAt.size(); k-- > 0;)
        heldBy[k] = stays[k] ? k : heldBy[k + 1];
    std::vector<std::vector<size_t>> before(entryAt.size());
    std::vector<size_t> atEnd;
    size_t next = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        // next counts the entries passed so far, so it is also the ordinal of the entry that
        // follows the current line.
        if (next < entryAt.size() && entryAt[next] == i) {
            ++next;
            continue;
        }
        size_t holder = heldBy[next];
        (holder == SIZE_MAX ? atEnd : before[holder]).push_back(i);
    }
    std::vector<std::string> lines;
    lines.reserve(old.size() + entries.size());
    std::vector<bool> placed(entryAt.size(), false);
    for (const SectionLine &line : entries) {
        // Where two new lines replace the same entry, the lines held by it are written once, above
        // the first.
        if (line.replaces && *line.replaces < placed.size() && !placed[*line.replaces]) {
            placed[*line.replaces] = true;
            for (size_t i : before[*line.replaces])
                lines.push_back(old[i]);
        }
        lines.push_back(line.text);
    }
    for (size_t i : atEnd)
        lines.push_back(old[i]);
    // The same removeOthers as for the gathering above: lines taken from every section of the name
    // must replace all of those sections, or they would be there twice.
    replaceSectionBody(section, lines, removeOthers);
}

// at may equal the number of lines, which appends. Text that is a header is noticed by insertLine.
void IniDocument::insertRawLine(size_t at, const std::string &text)
{
    if (at == m_lines.size())
        ensureLastLineEnded();
    insertLine(at, Line(text, m_eol));
}

void IniDocument::setRawLine(size_t line, const std::string &text)
{
    m_lines[line].setText(text);
    // The old text or the new one may be a header, so the list cannot be kept. The line must
    // exist, as its number is not checked.
    m_headersValid = false;
}

void IniDocument::appendRawLines(const std::vector<std::string> &lines)
{
    // Happens even when there are no lines to add, so an unfinished last line gets its break all
    // the same.
    ensureLastLineEnded();
    for (const std::string &l : lines)
        insertLine(m_lines.size(), Line(l, m_eol));
}

} // namespace morva
