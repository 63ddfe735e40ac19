// The layout file reader: any bytes either read or are refused as a short
// file; what reads writes back and reads again the same.
#include "document/layout_file.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    LayoutContents first;
    if (!readLayout(bytes, first, 0))
        return 0;
    std::string written = writeLayout(first.gx, first.gy, first.outlines, first.keys);
    LayoutContents second;
    if (!readLayout(written, second, 0) || second.outlines.size() != first.outlines.size() || second.keys.size() != first.keys.size()
        || writeLayout(second.gx, second.gy, second.outlines, second.keys) != written)
        std::abort();
    return 0;
}
