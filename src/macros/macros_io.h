#pragma once
// Thin INI helpers for the macro sections of a keyboard file.
#include "platform/profile.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

class CIniFile {
public:
    explicit CIniFile(Profile &profile) : m_profile(profile) {}
    virtual ~CIniFile() = default;

    int GetKeyNames(const std::string &file, const std::string &section, const std::string &def,
                    std::vector<std::string> &list);
    void GetString(const std::string &file, const std::string &section, const std::string &key,
                   const std::string &def, std::string &out);
    bool DeleteKey(const std::string &file, const std::string &section, const std::string &key);
    bool DeleteSection(const std::string &file, const std::string &section);
    bool WriteString(const std::string &file, const std::string &section, const std::string &key,
                     const std::string &value);

protected:
    // Held by reference, so the Profile must outlive this object.
    Profile &m_profile;
};

class CMacrosIO : public CIniFile {
public:
    using CIniFile::CIniFile;

    // Leaves out names starting with "@", which hold continuations and are not keys.
    void GetBindingKeys(const std::string &file, std::vector<std::string> &list);
    // For key S1E, "ab*" followed by "cd" in "@S1E.1" reads as "abcd".
    void GetLongString(const std::string &file, const std::string &section, const std::string &key,
                       const std::string &def, std::string &out);
    // A value already read, with its continuations joined as GetLongString
    // joins them.
    std::string joinContinuations(const std::string &file, const std::string &section, const std::string &key,
                                  std::string value, const std::string &def);
    // Gives at most one value, and an empty list when the entry is missing or empty.
    void GetBindingValues(const std::string &file, const std::string &key, std::vector<std::string> &list);
    bool DeleteBinding(const std::string &file, const std::string &key);
    // An empty value deletes the binding and still returns true.
    bool WriteBinding(const std::string &file, const std::string &key, const std::string &value);
};

// A value that ends in "*" continues in "@<key>.1", "@<key>.2", ...;
// `continuation` gives the value of such an entry, nothing where there is
// none. The chain ends at the first missing entry, so a default that itself
// ends in "*" cannot make it endless; there every "*" left at the end goes
// and the default follows: a text read back must read the same once it is
// saved on one line.
std::string joinContinuations(std::string value, const std::string &key, const std::string &def,
                              const std::function<std::optional<std::string>(const std::string &name)> &continuation);

// The entries of a section by their lower-case names, the first of each
// name as a look-up finds it: many names found in one reading.
using EntriesByName = std::unordered_map<std::string, std::string>;
EntriesByName entriesByName(Profile &profile, const std::string &file, const std::string &section);
// The value of an entry with its continuations joined, from such a map;
// def where there is no such entry.
std::string longValue(const EntriesByName &entries, const std::string &key, const std::string &def = std::string());

inline constexpr const char *kMacroBindings = "Macro_Bindings";
inline constexpr const char *kMacroList = "Macro_List";
inline constexpr const char *kOldStrings = "strings";

} // namespace morva
