// The gettext catalog reader: any bytes parse (nothing is read outside
// them), and a text looks up with or without a translation.
#include "platform/gettext_catalog.h"

#include <string>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const GettextCatalog catalog = GettextCatalog::parse(std::string(reinterpret_cast<const char *>(data), size));
    (void)catalog.translate("German (no dead keys)");
    (void)catalog.translate(std::string());
    return 0;
}
