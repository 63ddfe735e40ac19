/*
 * Builds compose entries and passes them to the list. Adding and replacing both go through
 * makeEntry, so a record comes from the very texts stored beside it.
 */
#include "compose_list.h"

namespace morva {

ComposeList::Entry ComposeList::makeEntry(const std::string &keyText, const std::string &valueText,
                                          const KeyNameService &names)
{
    CXsym binding;
    try {
        binding = CXsym(valueText);
    } catch (const BindingTextError &) {
        // Shown with the default binding; the text is written back as read.
    }
    // The origin is not given here and stays -1; add passes its own to the list separately.
    return Entry{keyText, valueText, CWcomp(keyText, binding, names)};
}

void ComposeList::add(const std::string &keyText, const std::string &valueText, const KeyNameService &names, int origin)
{
    m_entries.add(makeEntry(keyText, valueText, names), origin);
}

void ComposeList::replace(size_t i, const std::string &keyText, const std::string &valueText,
                          const KeyNameService &names)
{
    m_entries.replace(i, makeEntry(keyText, valueText, names));
}

void ComposeList::erase(size_t i) { m_entries.erase(i); }

} // namespace morva
