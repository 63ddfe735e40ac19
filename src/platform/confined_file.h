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
// outside: what it would create could lie anywhere.
enum class SharedFileUse { Usable, Outside, NotRegular };
SharedFileUse sharedFileUse(const std::string &dir, const std::string &path);

} // namespace morva
