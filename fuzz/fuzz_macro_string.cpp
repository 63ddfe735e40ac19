// The macro long-string reader over a [Macro_Bindings] section held in
// memory: every binding's value joins its continuations and ends.
#include "macros/macros_io.h"

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = "/nonexistent/fuzz.kbf"; // never touched: the batch holds the text
    Profile profile;
    profile.beginBatch();
    profile.replaceDocument(path, IniDocument::parse(std::string(reinterpret_cast<const char *>(data), size)));
    CMacrosIO io(profile);
    std::vector<std::string> keys;
    io.GetBindingKeys(path, keys);
    for (const std::string &key : keys) {
        std::vector<std::string> values;
        io.GetBindingValues(path, key, values);
        io.WriteBinding(path, key, values.empty() ? std::string() : values.back());
    }
    profile.discardBatch();
    return 0;
}
