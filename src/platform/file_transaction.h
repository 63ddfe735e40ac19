#pragma once
// Writes a set of files so that a failure leaves every one of them as it was:
// each file goes to a temporary beside it; only when all temporaries are
// complete and on disk are they renamed over the old files, and the old
// files are kept (as hard links) until every rename succeeded, so a rename
// that fails half-way puts back the files already replaced. A replaced file
// keeps its mode, and its owner and group where the system allows it.
#include "confined_file.h"

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morva {

class FileTransaction {
public:
    enum class Stage { None, Create, Write, Commit };
    struct Failure {
        std::string path;
        Stage stage = Stage::None;
        std::string reason;
        // Set when the file was refused because of what it is, not because
        // the system failed: the caller says why in its own words.
        SharedFileUse refusal = SharedFileUse::Usable;
    };
    // rename(2) by default; tests put a failing one in its place.
    using RenameFunction = std::function<int(const char *from, const char *to)>;

    // An optional file that fails is dropped (left as it was) without failing
    // the others.
    void add(const std::string &path, std::string bytes, bool optional = false);
    // A file that must not be written (it could not be read, say): the
    // commit fails on it, with the reason, before anything is written.
    void refuse(const std::string &path, const std::string &reason, bool optional = false,
                SharedFileUse refusal = SharedFileUse::Usable);
    // The file at path must stay inside folder: where the file it names
    // (links followed, judged as the commit writes it) lies outside, or is
    // not a regular file, it is refused and nothing is written to it.
    void keepInside(const std::string &path, const std::string &folder);
    // The file at path is written only while its name still stands for the
    // file that was read (see stillTheFileRead), judged just before the
    // renames: one replaced or made a link since fails the commit with
    // Replaced or NowALink, and nothing is written. The name itself is
    // replaced, never what a link put there since leads to; a name that was
    // a link when read is written through, as other files are.
    void keepIdentity(const std::string &path, const FileIdentity &read);
    // A file of the user's own, inside their home (see usersFileTarget):
    // refused when read-only, written through its link, even one that
    // leads to no file yet, when the link leads to a place inside home.
    void keepUsersFile(const std::string &path, const std::string &home);
    bool commit();
    // After a commit, the file now at a path it wrote (nothing for one it
    // did not): what the next write of it is judged against.
    FileIdentity identityWritten(const std::string &path) const;
    const Failure &failure() const { return m_failure; }
    // Paths of optional files that could not be written.
    const std::vector<std::string> &skipped() const { return m_skipped; }

    void setRenameFunction(RenameFunction rename) { m_rename = std::move(rename); }
    // The rename of every transaction of the process that sets none of its
    // own: tests stop a whole flow between two renames with it.
    static void setProcessRenameFunction(RenameFunction rename);
    // The file of that path is renamed before the others: where files depend
    // on each other, a kill between two renames then leaves a pair that
    // still reads.
    void renameFirst(const std::string &path) { m_first = path; }

private:
    struct Item {
        std::string path;
        std::string bytes;
        bool optional;
        std::string refusal;
        SharedFileUse refusalKind = SharedFileUse::Usable;
        std::string keptInside; // the folder it must stay in, if any
        std::optional<FileIdentity> identity; // the file it must still be
        std::string usersHome; // a file of the user's own: the home it belongs to
    };
    template <typename Change> void changeItem(const std::string &path, Change change);
    std::vector<Item> m_items;
    Failure m_failure;
    std::vector<std::string> m_skipped;
    std::map<std::string, FileIdentity> m_written;
    RenameFunction m_rename;
    std::string m_first;
};

// One file written through a transaction of its own.
bool writeFileAtomically(const std::string &path, const std::string &bytes, FileTransaction::Failure *failure = nullptr);

// Larger files are not read by this program: no file it reads comes near.
inline constexpr size_t kMaxReadBytes = 64 * 1024 * 1024;
enum class ReadResult { Read, Missing, Refused };
// Whole file as bytes. A file that is not a regular file (a FIFO, a device,
// a folder) or is larger than maxBytes is refused without waiting on it;
// errno then says why.
ReadResult readFile(const std::string &path, std::string &bytes, size_t maxBytes = kMaxReadBytes);
// Whole file as bytes; false when it is missing or refused.
bool readWholeFile(const std::string &path, std::string &bytes);

// Temporaries and backups a save left when it was killed half-way are named
// "<file>.morva-save-XXXXXX"; those older than a save can take (judged at
// "now") are removed.
void removeStaleSaveFiles(const std::string &path, time_t now = ::time(nullptr));

} // namespace morva
