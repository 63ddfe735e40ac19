#include "keysym_names.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

std::string xkbKeysymName(uint32_t keysym)
{
    char name[64];
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? std::string(name) : std::string();
}

} // namespace morva
