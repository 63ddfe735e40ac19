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
    return Entry{keyText, valueText, CWcomp(keyText, binding, names)};
}

void ComposeList::add(const std::string &keyText, const std::string &valueText, const KeyNameService &names, int origin)
{
    m_entries.push_back(makeEntry(keyText, valueText, names));
    m_entries.back().origin = origin;
}

void ComposeList::replace(size_t i, const std::string &keyText, const std::string &valueText,
                          const KeyNameService &names)
{
    const int origin = m_entries.at(i).origin;
    m_entries[i] = makeEntry(keyText, valueText, names);
    m_entries[i].origin = origin;
}

void ComposeList::erase(size_t i)
{
    if (i < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
}

int ComposeList::find(const std::string &keyText) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].keyText == keyText)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace morva
