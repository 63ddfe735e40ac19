/*
 * Edits a keysym definition file held as a vector of raw lines. setBytes splits the text and
 * index() derives the sets, their sections and their keysyms from the lines, with line numbers
 * pointing back into them. Each edit makes its checks first, so a refusal changes nothing, then
 * alters lines and runs index() again. That rebuilds the sets, so set positions, references and
 * line numbers taken before an edit no longer hold after it. bytes() joins the lines again for
 * saving.
 */
#include "keysym_file.h"

#include "app/keysym_table.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace morva {

namespace {

// The line as the reader sees it: without its "\n", and without a "\r"
// before that "\n" (text mode).
std::string_view content(const std::string &line)
{
    // The view points into line and must not outlive a change to that string. A "\r" that ends the
    // text without a "\n" after it counts as content.
    std::string_view c(line);
    if (!c.empty() && c.back() == '\n') {
        c.remove_suffix(1);
        if (!c.empty() && c.back() == '\r')
            c.remove_suffix(1);
    }
    return c;
}

bool hasControlOrBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool hasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

} // namespace

void KeysymFile::setBytes(const std::string &bytes)
{
    m_lines.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        // Each line keeps its own "\n", so "a\nb" is stored as "a\n" and "b", and bytes() gives
        // back exactly what came in.
        size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
        m_lines.emplace_back(bytes, start, end - start);
        start = end;
    }
    // The first line alone decides the newline for lines added later; an empty file gets "\n".
    m_newline = !m_lines.empty() && m_lines.front().size() > 1 && m_lines.front().ends_with("\r\n") ? "\r\n" : "\n";
    index();
}

std::string KeysymFile::bytes() const
{
    size_t size = 0;
    for (const std::string &line : m_lines)
        size += line.size();
    std::string out;
    out.reserve(size);
    for (const std::string &line : m_lines)
        out += line;
    return out;
}

// Reads the lines as the keysym table's reader does: the list of sets up
// to the first section header, sorted in any letter case (equal names in
// file order), each set reading the first section headed by its exact name.
void KeysymFile::index()
{
    // Everything below is derived from m_lines, so both lists start empty on each run.
    m_sets.clear();
    m_headers.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view c = content(m_lines[i]);
        if (c == "[main]" || c.empty())
            continue;
        if (c[0] == '[')
            break;
        size_t eq = c.find('=');
        // A list line without "=" still makes a set, one with an empty name.
        Set set;
        set.name = std::string(eq == std::string_view::npos ? std::string_view() : c.substr(0, eq));
        set.listLine = i;
        m_sets.push_back(std::move(set));
    }
    // After the sort a set's position no longer follows the file. Its listLine is what identifies
    // it when the sets are rebuilt.
    std::stable_sort(m_sets.begin(), m_sets.end(),
                     [](const Set &a, const Set &b) { return toLowerAscii(a.name) < toLowerAscii(b.name); });

    std::map<std::string, size_t, std::less<>> firstSection;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view c = content(m_lines[i]);
        if (c.empty() || c[0] != '[')
            continue;
        size_t close = c.find(']');
        // "[abc]x" has its "]" at 4, so three characters from 1 give "abc"; without a "]" the rest
        // of the line is the name.
        std::string name(c.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        m_headers.emplace_back(name, i);
        // emplace leaves an existing entry alone, so the first header of a name wins. The name is
        // moved only here, after m_headers has taken its copy.
        firstSection.emplace(std::move(name), i);
    }
    for (Set &set : m_sets) {
        auto header = firstSection.find(set.name);
        if (header == firstSection.end())
            continue;
        set.header = header->second;
        for (size_t i = header->second + 1; i < m_lines.size(); ++i) {
            std::string_view c = content(m_lines[i]);
            if (c.empty())
                continue;
            if (c[0] == '[')
                break;
            // The first "=" splits name from value; a line without one is no keysym and is passed
            // over, but stays in m_lines.
            size_t eq = c.find('=');
            if (eq == std::string_view::npos)
                continue;
            Keysym k;
            k.name = std::string(c.substr(0, eq));
            k.valueText = std::string(c.substr(eq + 1));
            k.value = keysymValue(k.valueText);
            k.line = i;
            set.keysyms.push_back(std::move(k));
        }
    }
}

std::optional<size_t> KeysymFile::setOf(const std::string &keysym) const
{
    // A name listed twice is read last from the later set: that one holds it.
    std::optional<size_t> found;
    for (size_t s = 0; s < m_sets.size(); ++s)
        for (const Keysym &k : m_sets[s].keysyms)
            if (k.name == keysym)
                found = s;
    return found;
}

// The set must have a header, which is dereferenced unchecked when there are no keysyms; callers
// run ensureSection first. A new line goes right below the last keysym, ahead of blank lines or
// comments that end the section.
size_t KeysymFile::insertionLine(const Set &set) const
{
    return set.keysyms.empty() ? *set.header + 1 : set.keysyms.back().line + 1;
}

// Takes the line without its newline; at may equal the number of lines, to append. Line numbers
// stored in m_sets and m_headers are stale from here until the caller runs index().
void KeysymFile::insertLine(size_t at, std::string line)
{
    // Only the last line can lack its newline; a line after it needs one.
    if (at > 0 && at == m_lines.size() && !m_lines.back().empty() && m_lines.back().back() != '\n')
        m_lines.back() += m_newline;
    line += m_newline;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

size_t KeysymFile::ensureSection(size_t set)
{
    if (m_sets[set].header)
        return set;
    // index() replaces m_sets, so the set is found again by its list line, which lines added at
    // the end of the file do not shift.
    const size_t listLine = m_sets[set].listLine;
    // Sets the new section off with a blank line, unless the file already ends in one.
    if (!m_lines.empty() && !content(m_lines.back()).empty())
        insertLine(m_lines.size(), std::string());
    insertLine(m_lines.size(), "[" + m_sets[set].name + "]");
    index();
    for (size_t s = 0; s < m_sets.size(); ++s)
        if (m_sets[s].listLine == listLine)
            return s;
    return set;
}

KeysymEditRefusal KeysymFile::addKeysym(size_t set, const std::string &name, const std::string &valueText)
{
    if (set >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    if (name.empty() || hasControlOrBlank(name))
        return KeysymEditRefusal::NameBlank;
    // A name holding "=" would be cut there when read back, and one starting with "[" would be
    // read as a header, so neither reaches the lookup.
    std::optional<uint32_t> value = name.find('=') == std::string::npos && name[0] != '[' ? m_lookup(name) : std::nullopt;
    if (!value)
        return KeysymEditRefusal::NameUnknown;
    // Texts are compared by value, not by spelling: for a keysym of value 0xFF0D both "0xff0d" and
    // "FF0D" pass.
    if (valueText.empty() || hasControl(valueText) || keysymValue(valueText) != *value)
        return KeysymEditRefusal::ValueDisagrees;
    if (setOf(name))
        return KeysymEditRefusal::NameTaken;
    // The section may have to be created, which rebuilds m_sets, so the position is taken anew
    // before insertionLine uses it.
    set = ensureSection(set);
    insertLine(insertionLine(m_sets[set]), name + "=" + valueText);
    index();
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::removeKeysym(size_t set, const std::string &name)
{
    if (set >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    const auto &keysyms = m_sets[set].keysyms;
    // Finds the first line of that name; a duplicate further down the section stays in the file.
    auto it = std::find_if(keysyms.begin(), keysyms.end(), [&](const Keysym &k) { return k.name == name; });
    if (it == keysyms.end())
        return KeysymEditRefusal::NoSuchKeysym;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(it->line));
    index();
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::moveKeysym(size_t from, const std::string &name, size_t to)
{
    if (from >= m_sets.size() || to >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    const auto &keysyms = m_sets[from].keysyms;
    auto it = std::find_if(keysyms.begin(), keysyms.end(), [&](const Keysym &k) { return k.name == name; });
    if (it == keysyms.end())
        return KeysymEditRefusal::NoSuchKeysym;
    if (from == to)
        return KeysymEditRefusal::None;
    // The line moves as it was written.
    std::string line(content(m_lines[it->line]));
    // The target is remembered by its list line because index() rebuilds m_sets.
    const size_t targetList = m_sets[to].listLine;
    // The text was copied out above, since a view would dangle after this erase. Lines below move
    // up by one, so index() has to run before insertionLine reads any line number.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(it->line));
    index();
    for (size_t s = 0; s < m_sets.size(); ++s)
        if (m_sets[s].listLine == targetList)
            to = s;
    to = ensureSection(to);
    insertLine(insertionLine(m_sets[to]), std::move(line));
    index();
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::checkSetName(const std::string &name, std::optional<size_t> except) const
{
    // "=" would end the name in the list, "[" at its start would open a section, and "]" would end
    // the name in the header. The length is counted in bytes.
    if (name.empty() || name.size() > kMaxSetName || hasControl(name) || name.front() == ' ' || name.back() == ' '
        || name.find_first_of("=[]") != std::string::npos)
        return KeysymEditRefusal::SetNameInvalid;
    const std::string lower = toLowerAscii(name);
    if (lower == "main")
        return KeysymEditRefusal::SetNameReserved;
    // An empty except differs from every position, so a new name is held against all sets. A
    // rename skips the set itself, which lets "latin" become "Latin".
    for (size_t s = 0; s < m_sets.size(); ++s)
        if (s != except && toLowerAscii(m_sets[s].name) == lower)
            return KeysymEditRefusal::SetNameTaken;
    // A section of that name not listed (so never read) would be read first.
    const size_t ownHeader = except && m_sets[*except].header ? *m_sets[*except].header : m_lines.size();
    // Letter case counts here because index() finds sections by exact name. A set without a header
    // has m_lines.size() as ownHeader, which matches no line.
    for (const auto &[header, line] : m_headers)
        if (header == name && line != ownHeader)
            return KeysymEditRefusal::SetNameTaken;
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::addSet(const std::string &name, size_t *index)
{
    if (KeysymEditRefusal r = checkSetName(name, std::nullopt); r != KeysymEditRefusal::None)
        return r;
    size_t at = 0;
    if (!m_sets.empty()) {
        for (const Set &s : m_sets)
            at = std::max(at, s.listLine + 1);
    } else {
        // With no sets listed, the new line goes directly below "[main]", which is first put at
        // the top if the file has none.
        auto main = std::find_if(m_lines.begin(), m_lines.end(), [](const std::string &l) { return content(l) == "[main]"; });
        if (main == m_lines.end())
            insertLine(0, "[main]");
        else
            at = static_cast<size_t>(main - m_lines.begin());
        ++at;
    }
    insertLine(at, name + "=");
    // The parameter index hides the method, hence this->.
    this->index();
    for (size_t s = 0; s < m_sets.size(); ++s) {
        if (m_sets[s].listLine == at) {
            size_t made = ensureSection(s);
            if (index)
                *index = made;
            break;
        }
    }
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::renameSet(size_t set, const std::string &name)
{
    if (set >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    if (KeysymEditRefusal r = checkSetName(name, set); r != KeysymEditRefusal::None)
        return r;
    // Replaces the start of a line and keeps the rest with its line end: "latin=x\r\n" with
    // "greek" and keepFrom 5 becomes "greek=x\r\n". The new text is complete before raw is
    // assigned, so c is still valid while it is read.
    auto rewrite = [this](size_t line, const std::string &before, size_t keepFrom) {
        std::string &raw = m_lines[line];
        std::string_view c = content(raw);
        raw = before + std::string(c.substr(std::min(keepFrom, c.size()))) + raw.substr(c.size());
    };
    const Set &s = m_sets[set];
    std::string_view list = content(m_lines[s.listLine]);
    size_t eq = list.find('=');
    // A list line without "=" is replaced whole and gains one.
    rewrite(s.listLine, name + (eq == std::string_view::npos ? "=" : ""), eq == std::string_view::npos ? list.size() : eq);
    if (s.header) {
        std::string_view header = content(m_lines[*s.header]);
        size_t close = header.find(']');
        // Text after the "]" survives: "[latin] note" becomes "[greek] note". No line is added or
        // removed, so the stored line numbers hold until index() runs.
        rewrite(*s.header, "[" + name + (close == std::string_view::npos ? "]" : ""),
                close == std::string_view::npos ? header.size() : close);
    }
    index();
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::removeSet(size_t set)
{
    if (set >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    std::vector<size_t> gone{m_sets[set].listLine};
    if (const auto header = m_sets[set].header) {
        size_t end = *header + 1;
        // The section runs to the next header or the end of the file, so comments and unknown
        // lines inside it go too.
        while (end < m_lines.size() && content(m_lines[end]).substr(0, 1) != "[")
            ++end;
        // The blank lines before the next section stay as its separation.
        while (end > *header + 1 && content(m_lines[end - 1]).empty())
            --end;
        for (size_t i = *header; i < end; ++i)
            gone.push_back(i);
    }
    std::sort(gone.rbegin(), gone.rend());
    for (size_t line : gone)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
    index();
    return KeysymEditRefusal::None;
}

bool loadKeysymFile(const std::string &path, KeysymFile &file, std::string &reason)
{
    std::string bytes;
    switch (readFile(path, bytes)) {
    case ReadResult::Read: file.setBytes(bytes); return true;
    case ReadResult::Missing: file.setBytes(std::string()); return true;
    // errno is read before another call can change it; file keeps its former lines.
    case ReadResult::Refused: reason = std::strerror(errno); return false;
    }
    return false;
}

bool saveKeysymFile(const std::string &path, const KeysymFile &file, std::string &reason)
{
    // reason is written only when the save fails.
    FileTransaction::Failure failure;
    if (writeFileAtomically(path, file.bytes(), &failure))
        return true;
    reason = failure.reason;
    return false;
}

} // namespace morva
