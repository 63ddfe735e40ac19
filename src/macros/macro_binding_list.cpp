#include "macro_binding_list.h"

#include "binding/scan_code.h"
#include "binding/xsym.h"

#include <cctype>

namespace morva {

std::string macroBindingDisplayText(const std::string &keyText, const std::string &keyName)
{
    int modifier = keyText.empty() ? -1 : sequenceModifierOfLetter(keyText[0]);
    std::string name = modifier >= 0 ? kModifierNames[static_cast<size_t>(modifier)].name : "";
    return name + " [" + keyName + "]";
}

int macroBindingScanCode(const std::string &keyText)
{
    return keyText.empty() ? 0 : parseHex(keyText.substr(1));
}

MacroBindingList::Entry MacroBindingList::makeEntry(const std::string &keyText, const std::string &macroName,
                                                    const std::string &keyName)
{
    return Entry{keyText, macroName, CMacroDescr(macroBindingDisplayText(keyText, keyName), macroName)};
}

void MacroBindingList::add(const std::string &keyText, const std::string &macroName, const std::string &keyName,
                           int origin)
{
    m_entries.push_back(makeEntry(keyText, macroName, keyName));
    m_entries.back().origin = origin;
}

void MacroBindingList::replace(size_t i, const std::string &keyText, const std::string &macroName,
                               const std::string &keyName)
{
    const int origin = m_entries.at(i).origin;
    m_entries[i] = makeEntry(keyText, macroName, keyName);
    m_entries[i].origin = origin;
}

void MacroBindingList::erase(size_t i)
{
    if (i < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
}

void MacroBindingList::lowerCaseSummaries()
{
    for (Entry &entry : m_entries) {
        for (char &c : entry.record.m_summary)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

int MacroBindingList::find(const std::string &keyText) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].keyText == keyText)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace morva
