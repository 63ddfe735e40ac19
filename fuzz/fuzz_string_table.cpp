// The language bundle's texts: any strings file parses, and every text
// formats with any inserts.
#include "platform/string_table.h"

#include <string>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const StringTable table = StringTable::parse(bytes);
    const std::vector<std::string> args{"one", "%2", "%", std::string(3, '\0')};
    for (int id : {0, 1, 61204, 61325, 61368, 65535})
        (void)table.format(id, args);
    (void)formatInserts(bytes, args);
    return 0;
}
