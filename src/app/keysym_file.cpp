/*
 * Edits a keysym definition text in place, as raw lines, so that a change touches only the lines
 * it concerns. The sets, their keysyms and the section headers are an index of line numbers
 * derived from that text. An edit checks its arguments first and returns a refusal before changing
 * anything; otherwise it changes the lines and rebuilds the index. Set positions and line numbers
 * taken before an edit may therefore not hold after it. Two free functions load the text from disk
 * and save it through an atomic write.
 */
#include "keysym_file.h"

#include "platform/file_limits.h"
#include "app/keysym_table.h"
#include "platform/file_transaction.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace morva {

namespace {

bool hasControlOrBlank(std::string_view text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass for a control character.
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Unlike the check above, a space (0x20) passes here, while a tab (0x09) is still caught.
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
    m_text = IniDocument::parse(bytes, IniDocument::LineBreaks::TextMode);
    index();
}

std::string KeysymFile::bytes() const { return m_text.serialize(); }

// Must run after every insertion or removal of lines, since the line numbers held in m_sets and
// m_headers shift with them. It replaces m_sets, so references and iterators into it end here.
void KeysymFile::index()
{
    KeysymSets read = readKeysymSets(m_text);
    m_sets = std::move(read.sets);
    m_headers = std::move(read.headers);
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

// A new keysym goes below the set's last one, or directly below the header when there is none. An
// empty set must already have its header, so callers run ensureSection first.
size_t KeysymFile::insertionLine(const Set &set) const
{
    return set.keysyms.empty() ? *set.header + 1 : set.keysyms.back().line + 1;
}

// A set may be listed without having a section. The header is then appended at the end of the
// text, after a blank line if the last line isn't blank, which leaves earlier line numbers alone.
// The set is found again by its list line, and its position after re-indexing is returned.
size_t KeysymFile::ensureSection(size_t set)
{
    if (m_sets[set].header)
        return set;
    const size_t listLine = m_sets[set].listLine;
    const size_t end = m_text.rawLineCount();
    if (end > 0 && !m_text.rawLine(end - 1).empty())
        m_text.insertRawLine(end, std::string());
    m_text.insertRawLine(m_text.rawLineCount(), "[" + m_sets[set].name + "]");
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
    // A name holding "=" or starting with "[" would not read back as a key, so it is never looked
    // up and counts as unknown.
    std::optional<uint32_t> value = name.find('=') == std::string::npos && name[0] != '[' ? m_lookup(name) : std::nullopt;
    if (!value)
        return KeysymEditRefusal::NameUnknown;
    // The value is kept as typed, so spelling is free as long as it parses to the number the
    // lookup gave.
    if (valueText.empty() || hasControl(valueText) || keysymValue(valueText) != *value)
        return KeysymEditRefusal::ValueDisagrees;
    // The name must be free in every set, not just the target one.
    if (setOf(name))
        return KeysymEditRefusal::NameTaken;
    set = ensureSection(set);
    m_text.insertRawLine(insertionLine(m_sets[set]), name + "=" + valueText);
    index();
    return KeysymEditRefusal::None;
}

KeysymEditRefusal KeysymFile::removeKeysym(size_t set, const std::string &name)
{
    if (set >= m_sets.size())
        return KeysymEditRefusal::NoSuchSet;
    const auto &keysyms = m_sets[set].keysyms;
    auto it = std::find_if(keysyms.begin(), keysyms.end(), [&](const Keysym &k) { return k.name == name; });
    if (it == keysyms.end())
        return KeysymEditRefusal::NoSuchKeysym;
    m_text.removeRawLines(it->line, it->line + 1);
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
    std::string line = m_text.rawLine(it->line);
    const size_t targetList = m_sets[to].listLine;
    // The iterator points into m_sets, so its line is used before index() replaces that.
    m_text.removeRawLines(it->line, it->line + 1);
    index();
    for (size_t s = 0; s < m_sets.size(); ++s)
        if (m_sets[s].listLine == targetList)
            to = s;
    to = ensureSection(to);
    m_text.insertRawLine(insertionLine(m_sets[to]), line);
    index();
    return KeysymEditRefusal::None;
}

// Set names are compared without regard to case, section headers exactly. A rename passes its own
// set as the exception, so changing only the case of a name is allowed.
KeysymEditRefusal KeysymFile::checkSetName(const std::string &name, std::optional<size_t> except) const
{
    if (name.empty() || name.size() > kMaxSetName || hasControl(name) || name.front() == ' ' || name.back() == ' '
        || name.find_first_of("=[]") != std::string::npos)
        return KeysymEditRefusal::SetNameInvalid;
    const std::string lower = toLowerAscii(name);
    if (lower == "main")
        return KeysymEditRefusal::SetNameReserved;
    for (size_t s = 0; s < m_sets.size(); ++s)
        if (s != except && toLowerAscii(m_sets[s].name) == lower)
            return KeysymEditRefusal::SetNameTaken;
    // A section of that name not listed (so never read) would be read first.
    const size_t ownHeader = except && m_sets[*except].header ? *m_sets[*except].header : m_text.rawLineCount();
    // Without a header of its own, ownHeader is the line count, which no header's line equals, so
    // any header of that name refuses it.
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
        while (at < m_text.rawLineCount() && m_text.rawLine(at) != "[main]")
            ++at;
        if (at == m_text.rawLineCount()) {
            m_text.insertRawLine(0, "[main]");
            at = 0;
        }
        ++at;
    }
    m_text.insertRawLine(at, name + "=");
    // The parameter hides the method of the same name, hence this->.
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
    // Puts new text before whatever the line holds from keepFrom on. Renaming to "Greek" turns
    // "Latin=x" into "Greek=x" (keepFrom 5), and "[Latin] y" into "[Greek] y" (keepFrom 6). Lines
    // are replaced, not added, so the numbers in s stay good until index().
    auto rewrite = [this](size_t line, const std::string &before, size_t keepFrom) {
        const std::string &text = m_text.rawLine(line);
        m_text.setRawLine(line, before + text.substr(std::min(keepFrom, text.size())));
    };
    const Set &s = m_sets[set];
    const std::string_view list = m_text.rawLine(s.listLine);
    size_t eq = list.find('=');
    rewrite(s.listLine, name + (eq == std::string_view::npos ? "=" : ""), eq == std::string_view::npos ? list.size() : eq);
    if (s.header) {
        const std::string_view header = m_text.rawLine(*s.header);
        size_t close = header.find(']');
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
        while (end < m_text.rawLineCount() && !m_text.rawLine(end).starts_with('['))
            ++end;
        // The blank lines before the next section stay as its separation.
        while (end > *header + 1 && m_text.rawLine(end - 1).empty())
            --end;
        for (size_t i = *header; i < end; ++i)
            gone.push_back(i);
    }
    // Removing from the bottom up keeps the remaining, smaller line numbers valid.
    std::sort(gone.rbegin(), gone.rend());
    for (size_t line : gone)
        m_text.removeRawLines(line, line + 1);
    index();
    return KeysymEditRefusal::None;
}

// A missing file counts as an empty one and succeeds. On a refusal the file object keeps its
// earlier contents, and the reason is taken from errno straight after the read.
bool loadKeysymFile(const std::string &path, KeysymFile &file, std::string &reason)
{
    std::string bytes;
    switch (readFile(path, bytes, sizeLimit(FileKind::KeysymTable))) {
    case ReadResult::Read: file.setBytes(bytes); return true;
    case ReadResult::Missing: file.setBytes(std::string()); return true;
    case ReadResult::Refused: reason = std::strerror(errno); return false;
    }
    return false;
}

// The reason is set only when the write fails.
bool saveKeysymFile(const std::string &path, const KeysymFile &file, std::string &reason)
{
    FileTransaction::Failure failure;
    if (writeFileAtomically(path, file.bytes(), &failure))
        return true;
    reason = failure.reason;
    return false;
}

} // namespace morva
