/*
 * Reads and edits INI files named by path. Outside a batch each read loads the file afresh, and
 * each edit loads it, changes it and commits it in a transaction of its own. Between beginBatch
 * and endBatch, documents are loaded once into m_cache, reads see the edits made so far, and an
 * edit just marks its document dirty. endBatch hands the dirty documents to the caller's
 * transaction without committing it; discardBatch forgets them.
 */
#include "profile.h"

#include "paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace morva {

// Lays the names out as the buffer would hold them, each ended by a zero and the list by one more,
// cuts that to bufferSize and reads it back. "ab" and "cd" need 7 bytes; with a bufferSize of 6,
// four bytes are kept and two zeros added, so the result is "ab" and "c". Below 2 there is no room
// for the closing zeros, and bufferSize - 2 would wrap around.
std::vector<std::string> fitNameList(const std::vector<std::string> &names, size_t bufferSize)
{
    std::vector<std::string> out;
    if (bufferSize < 2)
        return out;
    std::string buffer;
    for (const std::string &n : names) {
        buffer += n;
        buffer += '\0';
    }
    buffer += '\0';
    if (buffer.size() > bufferSize) {
        buffer.resize(bufferSize - 2);
        buffer += std::string(2, '\0');
    }
    size_t pos = 0;
    while (pos < buffer.size()) {
        size_t end = buffer.find('\0', pos);
        // Stops at the closing zero; an empty name in the input would end the list here too.
        if (end == pos)
            break;
        out.push_back(buffer.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// Empty means the name is not a shared one and no folder check applies; folderOf returns "." or
// "/" rather than an empty string, so the two cases cannot be confused.
std::string Profile::sharedFolderOf(const std::string &path) const
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return m_sharedNames.count(name) ? folderOf(path) : std::string();
}

// A missing file gives an empty document with unreadable left empty, so an edit can start from
// nothing. A refused file gives an empty document too, but with unreadable set, which is what edit
// and endBatch test before writing.
Profile::Cached Profile::load(const std::string &path) const
{
    std::string bytes;
    Cached c;
    if (const std::string folder = sharedFolderOf(path); !folder.empty()) {
        c.refusal = sharedFileUse(folder, path);
        if (c.refusal != SharedFileUse::Usable) {
            c.unreadable = c.refusal == SharedFileUse::Outside ? "a link that leads outside its folder"
                                                               : "not a regular file";
            return c;
        }
    }
    const size_t slash = path.rfind('/');
    const auto kind = m_kindsByName.find(slash == std::string::npos ? path : path.substr(slash + 1));
    // Names without a kind of their own get the keyboard limit.
    const FileKind sizeKind = kind == m_kindsByName.end() ? FileKind::Keyboard : kind->second;
    if (const std::optional<uint64_t> size = sizeOverLimit(path, sizeKind)) {
        c.unreadable = std::strerror(EFBIG);
        const SizeRefusal refusal{path, *size, sizeLimit(sizeKind)};
        // Without a batch every read loads the file again, so an equal refusal is kept once until
        // takeSizeRefusals collects it.
        if (std::find(m_sizeRefusals.begin(), m_sizeRefusals.end(), refusal) == m_sizeRefusals.end())
            m_sizeRefusals.push_back(refusal);
        return c;
    }
    switch (readFile(path, bytes, sizeLimit(sizeKind))) {
    case ReadResult::Read:
        c.doc = IniDocument::parse(bytes);
        break;
    case ReadResult::Missing:
        break;
    case ReadResult::Refused:
        // Takes errno as readFile left it; no other call may come between them.
        c.unreadable = std::strerror(errno);
        break;
    }
    return c;
}

std::vector<Profile::SizeRefusal> Profile::takeSizeRefusals()
{
    std::vector<SizeRefusal> refusals;
    refusals.swap(m_sizeRefusals);
    return refusals;
}

// The reference holds until reload erases the entry or the batch is ended or discarded.
Profile::Cached &Profile::cached(const std::string &path)
{
    auto it = m_cache.find(path);
    if (it == m_cache.end())
        it = m_cache.emplace(path, load(path)).first;
    return it->second;
}

// Drops the cached document together with its pending edits; the next access loads the file again.
void Profile::reload(const std::string &path)
{
    if (inBatch())
        m_cache.erase(path);
}

IniDocument Profile::document(const std::string &path)
{
    if (inBatch())
        return cached(path).doc;
    return load(path).doc;
}

std::string Profile::getString(const std::string &path, const std::string &section, const std::string &key,
                               const std::string &def, size_t bufferSize)
{
    if (bufferSize == 0)
        return std::string();
    std::optional<std::string> v = inBatch() ? cached(path).doc.value(section, key) : load(path).doc.value(section, key);
    std::string result = v ? *v : def;
    // One byte is kept for the terminating zero: with a bufferSize of 4, "abcdef" returns "abc".
    // The default is cut the same way.
    if (result.size() > bufferSize - 1)
        result.resize(bufferSize - 1);
    return result;
}

// The default stands in for a missing or empty value only: "12abc" gives 12 and "abc" gives 0.
int Profile::getInt(const std::string &path, const std::string &section, const std::string &key, int def)
{
    std::string text = getString(path, section, key, std::string(), 256);
    if (text.empty())
        return def;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps value * 10 within 64 bits however long the number is.
        // "99999999999" ends as 0xFFFFFFFF, which is returned as -1.
        if (value > 0xFFFFFFFFLL)
            value = 0xFFFFFFFFLL;
        ++i;
    }
    // Wraps to 32 bits as the platform's conversion does.
    return static_cast<int>(static_cast<unsigned int>(negative ? -value : value));
}

std::vector<std::string> Profile::keyNames(const std::string &path, const std::string &section, size_t bufferSize)
{
    if (inBatch())
        return fitNameList(cached(path).doc.keyNames(section), bufferSize);
    return fitNameList(load(path).doc.keyNames(section), bufferSize);
}

std::vector<std::string> Profile::sectionNames(const std::string &path, size_t bufferSize)
{
    if (inBatch())
        return fitNameList(cached(path).doc.sectionNames(), bufferSize);
    return fitNameList(load(path).doc.sectionNames(), bufferSize);
}

std::vector<std::pair<std::string, std::string>> Profile::entries(const std::string &path, const std::string &section)
{
    if (inBatch())
        return cached(path).doc.entries(section);
    return load(path).doc.entries(section);
}

// Outside a batch the document is a temporary that is gone when the call returns, so visit must
// copy whatever it wants to keep.
void Profile::forEachEntry(const std::string &path, const std::string &section,
                           const std::function<void(std::string_view name, std::string_view value)> &visit)
{
    if (inBatch())
        cached(path).doc.forEachEntry(section, visit);
    else
        load(path).doc.forEachEntry(section, visit);
}

// In a batch this returns true even for a file that could not be read; that failure reaches the
// caller's transaction in endBatch. Outside a batch, the reason for a false result is in
// m_lastFailure.
template <typename Edit> bool Profile::edit(const std::string &path, Edit apply)
{
    if (inBatch()) {
        Cached &c = cached(path);
        apply(c.doc);
        c.dirty = true;
        return true;
    }
    m_lastFailure = {};
    Cached c = load(path);
    // The document of a refused file is empty, so writing it would replace the file's contents
    // with this one edit.
    if (!c.unreadable.empty()) {
        m_lastFailure = {path, FileTransaction::Stage::Create, c.unreadable, c.refusal};
        return false;
    }
    apply(c.doc);
    FileTransaction write;
    write.add(path, c.doc.serialize());
    if (const std::string folder = sharedFolderOf(path); !folder.empty())
        write.keepInside(path, folder);
    if (write.commit())
        return true;
    m_lastFailure = write.failure();
    return false;
}

bool Profile::appendEntries(const std::string &path, const std::string &section,
                            const std::vector<std::pair<std::string, std::string>> &entries)
{
    return edit(path, [&](IniDocument &doc) { doc.appendEntries(section, entries); });
}

bool Profile::writeString(const std::string &path, const std::string &section, const std::string &key,
                          const std::string &value)
{
    return edit(path, [&](IniDocument &d) { d.setValue(section, key, value); });
}

bool Profile::deleteKey(const std::string &path, const std::string &section, const std::string &key)
{
    return edit(path, [&](IniDocument &d) { d.removeKey(section, key); });
}

bool Profile::deleteSection(const std::string &path, const std::string &section)
{
    return edit(path, [&](IniDocument &d) { d.removeSection(section); });
}

std::vector<std::string> Profile::sectionBodies(const std::string &path, const std::string &section)
{
    if (inBatch())
        return cached(path).doc.sectionBodies(section);
    return load(path).doc.sectionBodies(section);
}

bool Profile::replaceSectionBody(const std::string &path, const std::string &section,
                                 const std::vector<std::string> &lines, bool removeOthers)
{
    return edit(path, [&](IniDocument &d) { d.replaceSectionBody(section, lines, removeOthers); });
}

bool Profile::rewriteSectionEntries(const std::string &path, const std::string &section,
                                    const std::vector<IniDocument::SectionLine> &entries,
                                    const std::function<bool(const std::string &)> &isEntry, bool removeOthers)
{
    return edit(path, [&](IniDocument &d) { d.rewriteSectionEntries(section, entries, isEntry, removeOthers); });
}

// Goes through edit like a smaller change, so a file that cannot be read is not replaced either.
bool Profile::replaceDocument(const std::string &path, const IniDocument &doc)
{
    return edit(path, [&](IniDocument &d) { d = doc; });
}

// Batches do not nest: a second call joins the running batch and keeps its cache, and the first
// endBatch ends it.
void Profile::beginBatch()
{
    if (m_inBatch)
        return;
    m_inBatch = true;
    m_cache.clear();
}

void Profile::endBatch(FileTransaction &into, const std::set<std::string> &optionalPaths)
{
    if (!m_inBatch)
        return;
    m_inBatch = false;
    for (auto &[path, c] : m_cache) {
        // Documents that were only read are not written back.
        if (!c.dirty)
            continue;
        if (!c.unreadable.empty()) {
            into.refuse(path, c.unreadable, optionalPaths.count(path) > 0, c.refusal);
            continue;
        }
        into.add(path, c.doc.serialize(), optionalPaths.count(path) > 0);
        if (const std::string folder = sharedFolderOf(path); !folder.empty())
            into.keepInside(path, folder);
    }
    m_cache.clear();
}

void Profile::discardBatch()
{
    m_inBatch = false;
    m_cache.clear();
}

} // namespace morva
