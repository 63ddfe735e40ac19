#include "ini_document.h"

#include <algorithm>
#include <cctype>

namespace morva {

static inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(const std::string &a, const std::string &b)
{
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
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

IniDocument IniDocument::parse(const std::string &bytes)
{
    IniDocument doc;
    bool eolChosen = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t nl = bytes.find_first_of("\r\n", pos);
        std::string text, eol;
        if (nl == std::string::npos) {
            text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            text = bytes.substr(pos, nl - pos);
            if (bytes[nl] == '\r' && nl + 1 < bytes.size() && bytes[nl + 1] == '\n')
                eol = "\r\n";
            else
                eol = std::string(1, bytes[nl]);
            pos = nl + eol.size();
            if (!eolChosen) {
                doc.m_eol = eol;
                eolChosen = true;
            }
        }
        doc.m_lines.emplace_back(std::move(text), std::move(eol));
    }
    return doc;
}

std::string IniDocument::serialize() const
{
    std::string out;
    size_t total = 0;
    for (const Line &l : m_lines)
        total += l.text.size() + l.eol.size();
    out.reserve(total);
    for (const Line &l : m_lines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

IniDocument::Parsed IniDocument::classify(const std::string &text)
{
    Parsed p;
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
        p.kind = Kind::Header;
        p.name = trimBlanks(text.substr(b + 1, close == std::string::npos ? std::string::npos : close - b - 1));
        return p;
    }
    size_t eq = text.find('=');
    if (text[b] == '"') {
        // A quoted key: the first quote that is followed by "=" closes it.
        for (size_t close = text.find('"', b + 1); close != std::string::npos; close = text.find('"', close + 1)) {
            size_t after = close + 1;
            while (after < text.size() && isBlank(text[after]))
                ++after;
            if (after < text.size() && text[after] == '=') {
                p.kind = Kind::Entry;
                p.name = text.substr(b + 1, close - b - 1);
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
        p.name = trimBlanks(text.substr(0, eq));
    }
    std::string v = trimBlanks(text.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    p.value = v;
    return p;
}

const std::vector<IniDocument::Header> &IniDocument::headers() const
{
    if (!m_headersValid) {
        m_headers.clear();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].parsed.kind == Kind::Header)
                m_headers.push_back({i, toLowerAscii(m_lines[i].parsed.name)});
        }
        m_headersValid = true;
    }
    return m_headers;
}

bool IniDocument::sectionRange(const std::string &section, size_t &begin, size_t &end, size_t from) const
{
    const std::vector<Header> &all = headers();
    const std::string lower = toLowerAscii(section);
    for (size_t h = 0; h < all.size(); ++h) {
        if (all[h].line < from || all[h].lowerName != lower)
            continue;
        begin = all[h].line;
        end = h + 1 < all.size() ? all[h + 1].line : m_lines.size();
        return true;
    }
    return false;
}

void IniDocument::insertLine(size_t at, Line line)
{
    bool header = line.parsed.kind == Kind::Header;
    ++m_generation;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    if (!m_headersValid)
        return;
    if (header) {
        m_headersValid = false;
        return;
    }
    for (Header &h : m_headers) {
        if (h.line >= at)
            ++h.line;
    }
}

void IniDocument::eraseLines(size_t begin, size_t end)
{
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(begin), m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    m_headersValid = false;
    ++m_generation;
}

std::optional<size_t> IniDocument::findKeyLine(size_t begin, size_t end, const std::string &key) const
{
    m_steadyLookups = m_lastLookup == m_generation ? m_steadyLookups + 1 : 0;
    m_lastLookup = m_generation;
    if (m_steadyLookups >= 8 && end - begin > 32) {
        if (m_indexGeneration != m_generation) {
            m_keyIndex.clear();
            m_indexGeneration = m_generation;
        }
        auto [it, fresh] = m_keyIndex.try_emplace(begin);
        if (fresh) {
            for (size_t i = begin + 1; i < end; ++i) {
                if (m_lines[i].parsed.kind == Kind::Entry)
                    it->second.try_emplace(toLowerAscii(m_lines[i].parsed.name), i);
            }
        }
        auto found = it->second.find(toLowerAscii(key));
        if (found == it->second.end())
            return std::nullopt;
        return found->second;
    }
    for (size_t i = begin + 1; i < end; ++i) {
        const Parsed &p = m_lines[i].parsed;
        if (p.kind == Kind::Entry && iequals(p.name, key))
            return i;
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line &l : m_lines) {
        const Parsed &p = l.parsed;
        if (p.kind == Kind::Header)
            names.push_back(p.name);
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
        const Parsed &p = m_lines[i].parsed;
        if (p.kind == Kind::Entry)
            keys.push_back(p.name);
    }
    return keys;
}

std::optional<std::string> IniDocument::value(const std::string &section, const std::string &key) const
{
    size_t b, e;
    if (!sectionRange(section, b, e))
        return std::nullopt;
    auto at = findKeyLine(b, e, key);
    if (!at)
        return std::nullopt;
    return m_lines[*at].parsed.value;
}

std::string IniDocument::entryLine(const std::string &key, const std::string &value)
{
    // A key that would read as a comment, a section, a quoted key or another
    // key, and a value whose blanks or quotes reading would strip, are
    // written in double quotes; reading removes them again.
    bool quoteKey = key.empty() || key.front() == ';' || key.front() == '[' || key.front() == '"'
                    || key.find('=') != std::string::npos || isBlank(key.front()) || isBlank(key.back());
    bool quoteValue = !value.empty()
                      && (isBlank(value.front()) || isBlank(value.back())
                          || (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()));
    return (quoteKey ? "\"" + key + "\"" : key) + "=" + (quoteValue ? "\"" + value + "\"" : value);
}

void IniDocument::ensureLastLineEnded()
{
    if (!m_lines.empty() && m_lines.back().eol.empty())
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
    if (auto at = findKeyLine(b, e, key)) {
        // Keep the key as the file spells it; only the value changes.
        m_lines[*at].setText(entryLine(m_lines[*at].parsed.name, value));
        return;
    }
    // Append after the section's last non-blank line, so that blank lines that
    // separate it from the next section stay after it.
    size_t insertAt = e;
    while (insertAt > b + 1 && m_lines[insertAt - 1].parsed.kind == Kind::Blank)
        --insertAt;
    if (insertAt == m_lines.size())
        ensureLastLineEnded();
    else if (m_lines[insertAt - 1].eol.empty())
        m_lines[insertAt - 1].eol = m_eol;
    insertLine(insertAt, Line(entryLine(key, value), m_eol));
}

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
    while (sectionRange(section, b, e)) {
        eraseLines(b, e);
        removed = true;
    }
    return removed;
}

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
        while (sectionRange(section, ob, oe, e))
            eraseLines(ob, oe);
    }
    size_t bodyEnd = e;
    while (bodyEnd > b + 1 && m_lines[bodyEnd - 1].parsed.kind == Kind::Blank)
        --bodyEnd;
    const bool last = bodyEnd == m_lines.size();
    std::string lastEol = last ? (bodyEnd > b + 1 ? m_lines[bodyEnd - 1].eol : m_lines[b].eol) : m_eol;
    std::vector<Line> fresh;
    fresh.reserve(lines.size());
    for (const std::string &text : lines)
        fresh.emplace_back(text, m_eol);
    // The file's last line keeps ending as it did (with or without a break).
    if (last && !fresh.empty()) {
        fresh.back().eol = lastEol;
        if (m_lines[b].eol.empty())
            m_lines[b].eol = m_eol;
    }
    if (!last && m_lines[b].eol.empty())
        m_lines[b].eol = m_eol;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(b + 1), m_lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(b + 1), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    m_headersValid = false;
    ++m_generation;
}

void IniDocument::appendRawLines(const std::vector<std::string> &lines)
{
    ensureLastLineEnded();
    for (const std::string &l : lines)
        insertLine(m_lines.size(), Line(l, m_eol));
}

} // namespace morva
