// The document's compose sequences: reading, building records, writing.
#include "document/morva_doc.h"

#include "app/morva_app.h"
#include "platform/file_transaction.h"
#include "platform/services.h"

namespace morva {

void CMorvaDoc::readComposeSection()
{
    std::string bytes;
    // An unreadable file leaves both lists as they are.
    if (!readWholeFile(m_app.m_keyboardPath, bytes))
        return;
    // Qualified because this member hides the free function of the same name, which appends to
    // both lists.
    morva::readComposeSection(bytes, m_composeKeys, m_composeValues);
}

void CMorvaDoc::buildComposeRecords()
{
    // Rebuilt whole, with one record for each key even when its value is not binding text, so
    // index i means the same sequence in all three lists.
    m_composeRecords.clear();
    for (size_t i = 0; i < m_composeKeys.size(); ++i) {
        CXsym binding;
        try {
            binding = CXsym(m_composeValues[i]);
        } catch (const BindingTextError &) {
            // Shown with the default binding; the text is written back as read.
        }
        m_composeRecords.push_back(std::make_unique<CWcomp>(m_composeKeys[i], binding, *m_services.keyNames));
    }
}

bool CMorvaDoc::writeComposeSection(const std::string &path)
{
    // Clearing the section first keeps sequences no longer in the list from staying in the file.
    m_profile.deleteSection(path, "compose");
    for (size_t i = 0; i < m_composeKeys.size(); ++i) {
        // A line with nothing before "=" would not be read back as an entry.
        if (m_composeKeys[i].empty())
            continue;
        if (!m_profile.writeString(path, "compose", m_composeKeys[i], m_composeValues[i]))
            return false;
    }
    return true;
}

} // namespace morva
