#pragma once
// Files that a keyboard file names (its layout) are outside input: the name
// must stay inside the folder it is resolved against, and what it names must
// be a regular file of bounded size. Opening never blocks on a FIFO or a
// device, and a symbolic link that leads out of the folder counts as outside.
#include <cstddef>
#include <string>

namespace morva {

// A relative name without "..": "pc105.kbt", "sub/pc105.kbt".
bool isConfinedName(const std::string &name);
// Whether the path, its symbolic links and ".." resolved, lies inside dir.
// A path that does not exist yet is judged by its folder.
bool liesInside(const std::string &dir, const std::string &path);

enum class ConfinedRead { Read, Missing, Outside, NotRegular, TooLarge, Unreadable };
// Reads dir/name whole when the name is confined, the file lies inside dir,
// is a regular file and holds at most maxBytes.
ConfinedRead readConfinedFile(const std::string &dir, const std::string &name, size_t maxBytes, std::string &bytes);

// Whether a file the keyboards of a folder share (morva.ini, macros.ini) may
// be read and written at path: it may not exist yet, or it is a regular
// file (links followed) that lies inside dir. A dangling link counts as
// outside: what it would create could lie anywhere. Replaced and NowALink
// are what a write guarded by the file's identity (below) is refused for,
// ReadOnly what a user's own file is (usersFileTarget).
enum class SharedFileUse { Usable, Outside, NotRegular, Replaced, NowALink, ReadOnly };
SharedFileUse sharedFileUse(const std::string &dir, const std::string &path);

// Where a write of a file of the user's own (~/.XCompose, the files of the
// XKB folder) goes: the file itself, or the file its symbolic link leads to,
// followed even where that does not exist yet, when that lies inside home,
// so the link stays a link. Outside for a link that leads out of home,
// ReadOnly for a file the user made read-only, NotRegular for a folder or
// device.
SharedFileUse usersFileTarget(const std::string &path, const std::string &home, std::string &target);

// Which file a name stood for when it was read: the file (device and
// inode, links followed) and whether the name was a symbolic link to it. In
// a folder others may write to, the name can be made to stand for another
// file between the read and the write.
struct FileIdentity {
    bool exists = false;
    bool link = false;
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity fileIdentity(const std::string &path);
// Whether the name still stands for that file: Usable when it does, or when
// nothing is there any more (the user removed it); NowALink when it has been
// made a link since, Replaced when it names another file.
SharedFileUse stillTheFileRead(const std::string &path, const FileIdentity &read);

} // namespace morva
