#pragma once
// Building paths: the file system is case-sensitive and uses "/", so paths
// are joined as they are, never re-cased.
#include <cstddef>
#include <string>

namespace morva {
// The suite hands paths over in 260-byte buffers: at most this many bytes
// and the terminating zero.
inline constexpr size_t kSuitePathLength = 259;
} // namespace morva

namespace morva {

// "dir" + "/" + "name", without doubling a separator the directory ends with.
std::string joinPath(const std::string &dir, const std::string &name);
// The folder of a path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string &path);
// Whether two paths name the same file (canonical, the file need not exist).
bool samePath(const std::string &a, const std::string &b);

} // namespace morva
