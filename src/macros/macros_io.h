/*
 * Reads and writes the macro sections of a keyboard file through a Profile. The base class
 * forwards plain calls, and the derived class handles values that run over several entries.
 * Reading joins such a chain, while writing deletes the old chain and stores the value as a single
 * entry.
 */
#pragma once
// Thin INI helpers for the macro sections of a keyboard file.
#include "platform/profile.h"

#include <string>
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

inline constexpr const char *kMacroBindings = "Macro_Bindings";
inline constexpr const char *kMacroList = "Macro_List";
inline constexpr const char *kOldStrings = "strings";

} // namespace morva
