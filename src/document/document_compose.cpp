// The document's compose sequences: reading them from the keyboard file and
// writing them back.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "platform/file_transaction.h"
#include "platform/services.h"

namespace morva {

void CMorvaDoc::readComposeSection()
{
    std::string bytes;
    if (!readWholeFile(m_keyboardPath, bytes))
        return;
    std::vector<std::string> keys, values;
    morva::readComposeSection(bytes, keys, values);
    m_compose.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        m_compose.add(keys[i], values[i], *m_services.keyNames);
}

bool CMorvaDoc::writeComposeSection(const std::string &path)
{
    m_profile.deleteSection(path, "compose");
    for (const ComposeList::Entry &entry : m_compose) {
        if (entry.keyText.empty())
            continue;
        if (!m_profile.writeString(path, "compose", entry.keyText, entry.valueText))
            return false;
    }
    return true;
}

} // namespace morva
