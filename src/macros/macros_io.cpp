/*
 * Reads, writes and deletes entries of an INI file through the shared Profile, and joins values
 * spread over several entries. A long value ends in "*" and goes on in entries named after its
 * key. One free function follows that chain and takes its look-ups as a callback, so the same
 * rules hold whether each part is read from the profile or found in a map filled in one pass.
 * Writing a binding first removes its old chain, then stores the new value under the plain key.
 */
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

// Names that begin with "@" hold continuations, not bindings of their own, so they are left out
// here; their text comes back when the value of their key is read.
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

std::string joinContinuations(std::string value, const std::string &key, const std::string &def,
                              const std::function<std::optional<std::string>(const std::string &name)> &continuation)
{
    // With key "S1E", "ab*" followed by "@S1E.1" holding "cd" gives "abcd". The mark is looked for
    // again after each part, so a part ending in "*" leads on to number 2.
    for (size_t n = 1; !value.empty() && value.back() == '*'; ++n) {
        value.pop_back();
        std::optional<std::string> more = continuation("@" + key + "." + std::to_string(n));
        if (!more) {
            // If nothing but stars is left, find_last_not_of gives npos, and npos + 1 wraps to 0,
            // so the whole value is erased.
            value.erase(value.find_last_not_of('*') + 1);
            value += def;
            break;
        }
        value += *more;
    }
    return value;
}

EntriesByName entriesByName(Profile &profile, const std::string &file, const std::string &section)
{
    EntriesByName byName;
    profile.forEachEntry(file, section, [&](std::string_view name, std::string_view value) {
        // try_emplace leaves an existing name alone, so of names differing only in case the first
        // in the section wins.
        byName.try_emplace(toLowerAscii(std::string(name)), value);
    });
    return byName;
}

std::string longValue(const EntriesByName &entries, const std::string &key, const std::string &def)
{
    auto first = entries.find(toLowerAscii(key));
    if (first == entries.end())
        return def;
    return joinContinuations(first->second, key, def, [&entries](const std::string &name) -> std::optional<std::string> {
        auto more = entries.find(toLowerAscii(name));
        return more == entries.end() ? std::nullopt : std::optional<std::string>(more->second);
    });
}

std::string CMacrosIO::joinContinuations(const std::string &file, const std::string &section, const std::string &key,
                                         std::string out, const std::string &def)
{
    // A default of "\x01" tells a missing continuation from one that is there but empty: the first
    // ends the chain, the second adds nothing to it.
    const std::string missing(1, '\x01');
    // The namespace is spelled out because the member of the same name hides the free function
    // here.
    return morva::joinContinuations(std::move(out), key, def, [&](const std::string &name) -> std::optional<std::string> {
        std::string more;
        GetString(file, section, name, missing, more);
        return more == missing ? std::nullopt : std::optional<std::string>(more);
    });
}

// The list ends up with one value, or empty when the binding is missing or its value is empty.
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
    // Continuations go before the entry they belong to, counted up from 1 until one reads as empty
    // or cannot be deleted. The result tells only of the main entry.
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
    // Without this, continuations of an earlier, longer value would stay in the section. It also
    // makes an empty value a plain removal, which reports true.
    DeleteBinding(file, key);
    if (key.empty() || value.empty())
        return true;
    return WriteString(file, kMacroBindings, key, value);
}

} // namespace morva
