// The Windows layout source reader: any bytes either read or are refused
// with a reason; what reads is written, and what is written reads again
// and is written the same.
#include "keymap/klc_file.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KlcLayout first;
    std::string error;
    if (!readKlc(std::string(reinterpret_cast<const char *>(data), size), first, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::string written = writeKlc(first);
    KlcLayout second;
    if (!readKlc(written, second, error) || second.rows.size() != first.rows.size()
        || second.deadKeys.size() != first.deadKeys.size() || writeKlc(second) != written)
        std::abort();
    return 0;
}
