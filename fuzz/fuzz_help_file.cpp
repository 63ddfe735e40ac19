// The help file reader: any text parses, and every topic renders.
#include "platform/help_file.h"

#include <string>

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const HelpFile help = HelpFile::parse(std::string(reinterpret_cast<const char *>(data), size));
    for (const auto &[context, topic] : help.topics())
        (void)help.renderedHtml(context);
    (void)help.renderedHtml(0x20080u + 1000000u);
    return 0;
}
