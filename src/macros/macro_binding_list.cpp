/*
 * Builds and edits the entries of a macro binding list. Adding and replacing both go through
 * makeEntry, which derives the display record from the same strings it stores beside it. The free
 * functions read a key text as one modifier character followed by a hexadecimal scan code.
 */
#include "macro_binding_list.h"

#include "binding/scan_code.h"
#include "binding/xsym.h"

#include <cctype>
#include <string_view>

namespace morva {

std::string macroBindingDisplayText(const std::string &keyText, const std::string &keyName)
{
    int modifier = keyText.empty() ? -1 : sequenceModifierOfLetter(keyText[0]);
    std::string_view name = modifier >= 0 ? kModifierNames[static_cast<size_t>(modifier)].name : "";
    std::string text;
    text.reserve(name.size() + keyName.size() + 3);
    return text.append(name).append(" [").append(keyName).append("]");
}

int macroBindingScanCode(const std::string &keyText)
{
    // The empty check comes first because substr(1) on an empty view throws std::out_of_range.
    return keyText.empty() ? 0 : static_cast<int>(parseHex(std::string_view(keyText).substr(1)));
}

MacroBindingList::Entry MacroBindingList::makeEntry(std::string keyText, std::string macroName, const std::string &keyName)
{
    // The record has to be built before the moves below empty the strings it is made from.
    CMacroDescr record(macroBindingDisplayText(keyText, keyName), macroName);
    return Entry{std::move(keyText), std::move(macroName), std::move(record)};
}

void MacroBindingList::add(std::string keyText, std::string macroName, const std::string &keyName, int origin)
{
    m_entries.add(makeEntry(std::move(keyText), std::move(macroName), keyName), origin);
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
        // Without the unsigned char cast, a byte above 0x7F could reach tolower as a negative
        // value, which is undefined.
        for (char &c : entry.record.m_summary)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
}

} // namespace morva
