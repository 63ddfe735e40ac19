#pragma once
// The private-profile functions the keyboard files are read and written with:
// reads give the default for a missing key and cut values to the caller's
// buffer; writes replace in place or append. Outside a batch every write
// rewrites its file at once (atomically); inside a batch the writes collect in
// memory and the caller commits each changed file once.
#include "file_limits.h"
#include "file_transaction.h"
#include "ini_document.h"

#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

namespace morva {

// The buffer most reads of the keyboard file use: a path's length, as the
// suite's programs read these files.
inline constexpr size_t kProfileBuffer = 260;

class Profile {
public:
    std::string getString(const std::string &path, const std::string &section, const std::string &key,
                          const std::string &def, size_t bufferSize);
    // Decimal integer of the value (leading blanks, optional sign, digits up
    // to the first other character); the default when the key is missing or
    // its value empty.
    int getInt(const std::string &path, const std::string &section, const std::string &key, int def);
    // Entry names of a section as the NUL-separated list of a buffer of that
    // size would give them: names that do not fit are lost, the last one may
    // come back cut short.
    std::vector<std::string> keyNames(const std::string &path, const std::string &section, size_t bufferSize);
    std::vector<std::string> sectionNames(const std::string &path, size_t bufferSize);
    // Every entry of a section, names and whole values, in file order.
    std::vector<std::pair<std::string, std::string>> entries(const std::string &path, const std::string &section);
    // The same without copies (see IniDocument::forEachEntry); within a
    // batch the views hold until the file is edited.
    void forEachEntry(const std::string &path, const std::string &section,
                      const std::function<void(std::string_view name, std::string_view value)> &visit);

    bool writeString(const std::string &path, const std::string &section, const std::string &key,
                     const std::string &value);
    bool deleteKey(const std::string &path, const std::string &section, const std::string &key);
    // New entries at the end of a section (see IniDocument::appendEntries).
    bool appendEntries(const std::string &path, const std::string &section,
                       const std::vector<std::pair<std::string, std::string>> &entries);
    bool deleteSection(const std::string &path, const std::string &section);
    // Raw lines of every section of that name (see IniDocument).
    std::vector<std::string> sectionBodies(const std::string &path, const std::string &section);
    bool replaceSectionBody(const std::string &path, const std::string &section, const std::vector<std::string> &lines,
                            bool removeOthers);
    // Rewrites a section's entries where they stand (see IniDocument).
    bool rewriteSectionEntries(const std::string &path, const std::string &section,
                               const std::vector<IniDocument::SectionLine> &entries,
                               const std::function<bool(const std::string &)> &isEntry, bool removeOthers);
    // Raw access for the few callers that copy whole sections.
    IniDocument document(const std::string &path);
    bool replaceDocument(const std::string &path, const IniDocument &doc);

    // Batching. A begin while a batch is open joins it; end and discard
    // close it whoever began it.
    void beginBatch();
    // Puts every file changed in the batch into the transaction and ends the
    // batch; files that did not change are not rewritten, changed files that
    // could not be read are refused (the commit fails on them). A failure to write
    // one of the optional paths does not fail the transaction.
    void endBatch(FileTransaction &into, const std::set<std::string> &optionalPaths = {});
    // Ends the batch and forgets its changes.
    void discardBatch();
    // Reads the file anew within the batch, dropping its changes: for a
    // file that others may have changed since the batch read it.
    void reload(const std::string &path);
    bool inBatch() const { return m_inBatch; }

    // Files of these names (morva.ini, macros.ini) are shared by every
    // keyboard of their folder: one is read and written only while it does
    // not exist yet or is a regular file inside that folder (see
    // sharedFileUse). Otherwise it reads as empty and every write to it
    // fails, before anything is written, with the refusal in the failure.
    void keepInsideTheirFolder(std::set<std::string> fileNames) { m_sharedNames = std::move(fileNames); }
    // Files of that name are read up to the size limit of their kind, the
    // others up to a keyboard file's. A larger file reads as empty and is
    // never rewritten; its refusal waits for the caller to say it.
    void limitSize(const std::string &fileName, FileKind kind) { m_kindsByName[fileName] = kind; }
    struct SizeRefusal {
        std::string path;
        uint64_t size = 0, limit = 0;
        bool operator==(const SizeRefusal &) const = default;
    };
    // The files refused for their size since the last call, each once.
    std::vector<SizeRefusal> takeSizeRefusals();
    // Why the last write outside a batch failed.
    const FileTransaction::Failure &lastFailure() const { return m_lastFailure; }

private:
    struct Cached {
        IniDocument doc;
        bool dirty = false;
        // Why the file could not be read; a file that exists but cannot be
        // read is never rewritten from the nothing that was read of it.
        std::string unreadable;
        SharedFileUse refusal = SharedFileUse::Usable;
    };
    // The folder a shared file must stay in; empty for other files.
    std::string sharedFolderOf(const std::string &path) const;
    Cached load(const std::string &path) const;
    Cached &cached(const std::string &path);
    template <typename Edit> bool edit(const std::string &path, Edit edit);

    std::map<std::string, Cached> m_cache;
    bool m_inBatch = false;
    std::set<std::string> m_sharedNames;
    std::map<std::string, FileKind> m_kindsByName;
    mutable std::vector<SizeRefusal> m_sizeRefusals;
    FileTransaction::Failure m_lastFailure;
};

// The NUL-separated list a buffer of that size would receive, split again.
std::vector<std::string> fitNameList(const std::vector<std::string> &names, size_t bufferSize);

} // namespace morva
