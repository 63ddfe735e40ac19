// Binding text: any text reads or is refused as too long; what reads writes
// a text that reads back to the same text.
#include "binding/xsym.h"

#include <cstdlib>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    try {
        CXsym b(text);
        std::string written = b.bindingText();
        if (CXsym(written).bindingText() != written)
            std::abort();
    } catch (const BindingTextError &) {
    }
    return 0;
}
