/*
 * Works out the context number for a help request and builds the help file's paths as plain text,
 * without looking at the disk.
 */
#include "help_request.h"

namespace morva {

uint32_t helpContextFor(uint32_t data, unsigned command)
{
    if (data == 0 && command == kHelpIndexCommand)
        return kHelpIndexContext;
    return data + 1000000u;
}

std::string helpFilePath(const std::string &installDirectory)
{
    std::string path = installDirectory;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + "solden.hlp";
}

std::string translatedHelpPath(const std::string &helpPath, const std::string &languageCode)
{
    size_t dot = helpPath.rfind('.');
    size_t slash = helpPath.rfind('/');
    // A dot before the last slash belongs to a directory, as in "/a.b/help", so that path comes
    // back unchanged.
    if (languageCode.empty() || dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return helpPath;
    return helpPath.substr(0, dot) + "." + languageCode + helpPath.substr(dot);
}

} // namespace morva
