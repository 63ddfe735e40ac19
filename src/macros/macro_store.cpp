#include "macro_store.h"

#include "macros/macros_io.h"

#include <QFileInfo>

namespace morva {

namespace {
constexpr const char *kSection = "Macros";
}

std::string MacroStore::text(const std::string &name) { return m_profile.getString(m_path, kSection, name, "", SIZE_MAX); }

bool MacroStore::define(const std::string &name, const std::string &text)
{
    return m_profile.writeString(m_path, kSection, name, text);
}

std::string MacroStore::uniqueName(const std::string &wanted, const std::string &text)
{
    std::string name = wanted;
    for (int n = 2;; ++n) {
        std::string existing = m_profile.getString(m_path, kSection, name, "\x01", SIZE_MAX);
        if (existing == "\x01" || existing == text)
            return name;
        name = wanted + "_" + std::to_string(n);
    }
}

int MacroStore::importOldMacros(const std::string &keyboardPath)
{
    CMacrosIO io(m_profile);
    std::vector<std::string> entries;
    io.GetKeyNames(keyboardPath, kOldStrings, "", entries);
    std::string base = QFileInfo(QString::fromLocal8Bit(keyboardPath)).completeBaseName().toLocal8Bit().toStdString();
    std::vector<std::string> macroNames;
    for (const std::string &entry : entries) {
        if (entry.empty() || entry[0] == '@')
            continue;
        std::string text;
        io.GetLongString(keyboardPath, kOldStrings, entry, "", text);
        std::string name = uniqueName(base + "_" + entry, text);
        if (!define(name, text))
            return 0;
        macroNames.push_back(name);
    }
    if (macroNames.empty())
        return 0;
    io.DeleteSection(keyboardPath, kMacroList);
    for (const std::string &name : macroNames)
        io.WriteString(keyboardPath, kMacroList, name, "");
    return static_cast<int>(macroNames.size());
}

} // namespace morva
