// The compose section reader and the records built from what it reads.
#include "compose/compose_records.h"
#include "platform/key_names.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> keys, values;
    readComposeSection(std::string(reinterpret_cast<const char *>(data), size), keys, values);
    // The two lists are parallel: keys[i] belongs to values[i], and the loop below indexes both by
    // one counter.
    if (keys.size() != values.size())
        std::abort();
    PcKeyNames names;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty() || keys[i].find('=') != std::string::npos || keys[i].find('\n') != std::string::npos)
            std::abort();
        // Declared outside the try so that a refused value leaves the default binding in place,
        // and the record is still built from it.
        CXsym binding;
        try {
            binding = CXsym(values[i]);
        } catch (const BindingTextError &) {
        }
        CWcomp record(keys[i], binding, names);
        (void)record;
    }
    return 0;
}
