// The INI layer: parsing and writing back is the identity; a write of any
// key and value reads back exactly as written, and leaves the other
// sections alone.
#include "platform/ini_document.h"

#include <cstdlib>
#include <cstring>

using namespace morva;

namespace {
// Keys and values as the INI layer takes them: no line breaks or NULs, no
// "]" in a section name, no double quote in a key, and a section name that
// is not blank.
std::string clean(const std::string &s, const char *banned)
{
    std::string out;
    for (char c : s) {
        if (c != '\n' && c != '\r' && c != '\0' && !std::strchr(banned, c))
            out += c;
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    IniDocument doc = IniDocument::parse(bytes);
    if (doc.serialize() != bytes)
        std::abort();
    // The last 48 bytes choose the section, key and value of one write.
    std::string tail = bytes.substr(bytes.size() > 48 ? bytes.size() - 48 : 0);
    std::string section = trimBlanks(clean(tail.substr(0, 16), "]"));
    std::string key = clean(tail.size() > 16 ? tail.substr(16, 16) : std::string(), "\"");
    std::string value = clean(tail.size() > 32 ? tail.substr(32) : std::string(), "");
    if (section.empty())
        return 0;
    const IniDocument original = doc;
    std::vector<std::string> sections = doc.sectionNames();
    doc.setValue(section, key, value);
    IniDocument again = IniDocument::parse(doc.serialize());
    auto read = again.value(section, key);
    if (!read || *read != value)
        std::abort();
    for (const std::string &s : sections) {
        if (!iequals(s, section) && again.keyNames(s) != original.keyNames(s))
            std::abort();
    }
    return 0;
}
