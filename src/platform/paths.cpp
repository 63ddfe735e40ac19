/*
 * Joins and splits paths purely as text, without asking the file system.
 */
#include "paths.h"

namespace morva {

std::string joinPath(const std::string &dir, const std::string &name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // The root keeps its slash: "/a" gives "/", not an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace morva
