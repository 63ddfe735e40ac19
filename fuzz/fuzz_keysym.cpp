// The keysym definition reader: any bytes load; every definition points at a
// listed character set.
#include "app/keysym_table.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KeysymTable table;
    table.loadBytes(std::string(reinterpret_cast<const char *>(data), size));
    for (const auto &[name, def] : table.definitions()) {
        if (def.m_charsetIndex < 0 || static_cast<size_t>(def.m_charsetIndex) >= table.charsets().size())
            std::abort();
        if (def.m_value != keysymValue(def.m_valueText))
            std::abort();
    }
    return 0;
}
