#include "macros_io.h"

namespace morva {

namespace {
// Values are read whole: a macro name or an old string cut by a fixed
// buffer would be saved cut, or converted cut and then lost with [strings].
constexpr size_t kBuffer = SIZE_MAX;
}

int CIniFile::GetKeyNames(const std::string &file, const std::string &section, const std::string &, std::vector<std::string> &list)
{
    // Every name, however many: names cut off by a fixed buffer would be
    // dropped from the file by the next save.
    list = m_profile.keyNames(file, section, SIZE_MAX);
    return static_cast<int>(list.size());
}

void CIniFile::GetString(const std::string &file, const std::string &section, const std::string &key,
                         const std::string &def, std::string &out)
{
    out = m_profile.getString(file, section, key, def, kBuffer);
}

bool CIniFile::DeleteKey(const std::string &file, const std::string &section, const std::string &key)
{
    return m_profile.deleteKey(file, section, key);
}

bool CIniFile::DeleteSection(const std::string &file, const std::string &section)
{
    return m_profile.deleteSection(file, section);
}

bool CIniFile::WriteString(const std::string &file, const std::string &section, const std::string &key,
                           const std::string &value)
{
    return m_profile.writeString(file, section, key, value);
}

void CMacrosIO::GetBindingKeys(const std::string &file, std::vector<std::string> &list)
{
    std::vector<std::string> all;
    GetKeyNames(file, kMacroBindings, "", all);
    list.clear();
    for (const std::string &name : all) {
        if (name.empty() || name[0] != '@')
            list.push_back(name);
    }
}

void CMacrosIO::GetLongString(const std::string &file, const std::string &section, const std::string &key,
                              const std::string &def, std::string &out)
{
    GetString(file, section, key, def, out);
    out = joinContinuations(file, section, key, std::move(out), def);
}

std::string CMacrosIO::joinContinuations(const std::string &file, const std::string &section, const std::string &key,
                                         std::string out, const std::string &def)
{
    // A value ending in "*" continues in "@<key>.1", "@<key>.2", ... The
    // chain ends at the first missing entry, so a default that itself ends
    // in "*" cannot make it endless. There every "*" left at the end goes:
    // a text read back must read the same once it is saved on one line.
    const std::string missing(1, '\x01');
    for (size_t n = 1; !out.empty() && out.back() == '*'; ++n) {
        out.pop_back();
        std::string more;
        GetString(file, section, "@" + key + "." + std::to_string(n), missing, more);
        if (more == missing) {
            out.erase(out.find_last_not_of('*') + 1);
            out += def;
            break;
        }
        out += more;
    }
    return out;
}

void CMacrosIO::GetBindingValues(const std::string &file, const std::string &key, std::vector<std::string> &list)
{
    list.clear();
    std::string value;
    GetLongString(file, kMacroBindings, key, "", value);
    if (!value.empty())
        list.push_back(value);
}

bool CMacrosIO::DeleteBinding(const std::string &file, const std::string &key)
{
    for (int n = 1;; ++n) {
        std::string name = "@" + key + "." + std::to_string(n);
        std::string value;
        GetString(file, kMacroBindings, name, "", value);
        if (value.empty() || !DeleteKey(file, kMacroBindings, name))
            break;
    }
    return DeleteKey(file, kMacroBindings, key);
}

bool CMacrosIO::WriteBinding(const std::string &file, const std::string &key, const std::string &value)
{
    DeleteBinding(file, key);
    if (key.empty() || value.empty())
        return true;
    return WriteString(file, kMacroBindings, key, value);
}

} // namespace morva
