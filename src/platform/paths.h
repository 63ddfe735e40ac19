#pragma once
// Building paths: the file system is case-sensitive and uses "/", so paths
// are joined as they are, never re-cased.
#include <string>

namespace morva {

// "dir" + "/" + "name", without doubling a separator the directory ends with.
std::string joinPath(const std::string &dir, const std::string &name);
// The folder of a path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string &path);

} // namespace morva
