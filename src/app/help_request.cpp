#include "help_request.h"

namespace morva {

uint32_t helpContextFor(uint32_t data, unsigned command)
{
    if (data == 0 && command == 3)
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

} // namespace morva
