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
    return keyText.empty() ? 0 : static_cast<int>(parseHex(std::string_view(keyText).substr(1)));
}

MacroBindingList::Entry MacroBindingList::makeEntry(const std::string &keyText, const std::string &macroName,
                                                    const std::string &keyName)
{
    return Entry{keyText, macroName, CMacroDescr(macroBindingDisplayText(keyText, keyName), macroName)};
}

void MacroBindingList::add(const std::string &keyText, const std::string &macroName, const std::string &keyName,
                           int origin)
{
    m_entries.add(makeEntry(keyText, macroName, keyName), origin);
}

void MacroBindingList::replace(size_t i, const std::string &keyText, const std::string &macroName,
                               const std::string &keyName)
{
    m_entries.replace(i, makeEntry(keyText, macroName, keyName));
}

void MacroBindingList::erase(size_t i) { m_entries.erase(i); }

void MacroBindingList::lowerCaseSummaries()
{
    m_entries.forEach([](Entry &entry) {
        for (char &c : entry.record.m_summary)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
}

} // namespace morva
