#include "keysym_names.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

std::string xkbKeysymName(uint32_t keysym)
{
    char name[64];
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? std::string(name) : std::string();
}

char32_t keysymCharacter(uint32_t keysym)
{
    return xkb_keysym_to_utf32(keysym);
}

} // namespace morva
