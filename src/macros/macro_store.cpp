#include "macro_store.h"

#include "macros/macro_chooser_record.h"
#include "macros/macros_io.h"

#include "platform/ini_document.h"

#include <QFileInfo>

#include <algorithm>

namespace morva {

namespace {
constexpr const char *kSection = "Macros";
}

std::string storedMacroText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string macroTextFromStored(const std::string &stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\\' && i + 1 < stored.size() && (stored[i + 1] == 'n' || stored[i + 1] == '\\')) {
            out += stored[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += stored[i]; // any other backslash is the text's own
        }
    }
    return out;
}

std::vector<std::string> MacroStore::names() { return m_profile.keyNames(m_path, kSection, SIZE_MAX); }

std::string MacroStore::text(const std::string &name)
{
    return macroTextFromStored(m_profile.getString(m_path, kSection, name, "", SIZE_MAX));
}

bool MacroStore::has(const std::string &name)
{
    return m_profile.getString(m_path, kSection, name, "\x01", SIZE_MAX) != "\x01";
}

bool MacroStore::define(const std::string &name, const std::string &text)
{
    return m_profile.writeString(m_path, kSection, name, storedMacroText(text));
}

bool MacroStore::remove(const std::string &name) { return m_profile.deleteKey(m_path, kSection, name); }

namespace {
// At most max bytes of a text, not ending inside a UTF-8 character.
std::string cutTo(const std::string &text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
} // namespace

std::string MacroStore::convertedName(const std::string &keyboardName, const std::string &entry)
{
    // What the chooser can carry back and accept: at most 34 characters,
    // none that it refuses in a name, and no "*" a reader would take for a
    // continuation mark. The keyboard's name gives way first.
    std::string suffix = "_" + cutTo(entry, MacroChooserRecord::kMaxName / 2);
    std::string name = cutTo(keyboardName, MacroChooserRecord::kMaxName - suffix.size()) + suffix;
    for (char &c : name) {
        if (c == '=' || c == '[' || c == ']' || c == '*' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    return name;
}

std::string MacroStore::uniqueName(const std::string &wanted, const std::string &text, const EntriesByName &stored)
{
    // Numbers go on from the last one given for this name, so that many
    // strings cut to one name do not try every number again.
    int &n = m_nextNumber[toLowerAscii(wanted)];
    for (;;) {
        const std::string number = n < 2 ? std::string() : "_" + std::to_string(n);
        const std::string name = cutTo(wanted, MacroChooserRecord::kMaxName - number.size()) + number;
        auto same = stored.find(toLowerAscii(name));
        if (same == stored.end() || macroTextFromStored(same->second) == text)
            return name;
        n = n < 2 ? 2 : n + 1;
    }
}

int MacroStore::importOldMacros(const std::string &keyboardPath)
{
    // One reading of [strings] and of the stored macros, and the new macros
    // written in one go: the conversion takes time in proportion to what it
    // converts.
    const EntriesByName strings = entriesByName(m_profile, keyboardPath, kOldStrings);
    EntriesByName stored = entriesByName(m_profile, m_path, kSection);
    const std::string base = QFileInfo(QString::fromLocal8Bit(keyboardPath)).completeBaseName().toLocal8Bit().toStdString();
    std::vector<std::string> macroNames;
    std::vector<std::pair<std::string, std::string>> fresh;
    for (const std::string &entry : m_profile.keyNames(keyboardPath, kOldStrings, SIZE_MAX)) {
        if (entry.empty() || entry[0] == '@')
            continue;
        const std::string text = longValue(strings, entry);
        const std::string name = uniqueName(convertedName(base, entry), text, stored);
        // A name that has this text already is that macro.
        if (stored.try_emplace(toLowerAscii(name), storedMacroText(text)).second)
            fresh.emplace_back(name, storedMacroText(text));
        macroNames.push_back(name);
    }
    if (macroNames.empty() || (!fresh.empty() && !m_profile.appendEntries(m_path, kSection, fresh)))
        return 0;
    std::vector<std::string> list;
    list.reserve(macroNames.size());
    for (const std::string &name : macroNames)
        list.push_back(IniDocument::entryLine(name, ""));
    m_profile.deleteSection(keyboardPath, kMacroList);
    m_profile.replaceSectionBody(keyboardPath, kMacroList, list, true);
    return static_cast<int>(macroNames.size());
}

} // namespace morva
