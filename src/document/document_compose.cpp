// The document's compose sequences: reading them from the keyboard file and
// writing them back.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "platform/ini_document.h"
#include "platform/services.h"

namespace morva {

void CMorvaDoc::readComposeSection()
{
    std::vector<std::string> keys, values;
    readComposeEntries(m_profile.sectionBodies(m_keyboardPath, kComposeSection), keys, values);
    m_compose.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        m_compose.add(keys[i], values[i], *m_services.keyNames);
}

void CMorvaDoc::addComposeSequence(const std::string &keyText, const std::string &valueText)
{
    m_compose.add(keyText, valueText, *m_services.keyNames);
    SetModifiedFlag();
}

void CMorvaDoc::replaceComposeSequence(size_t index, const std::string &keyText, const std::string &valueText)
{
    m_compose.replace(index, keyText, valueText, *m_services.keyNames);
    SetModifiedFlag();
}

void CMorvaDoc::deleteComposeSequence(size_t index)
{
    m_compose.erase(index);
    SetModifiedFlag();
}

bool CMorvaDoc::writeComposeSection(const std::string &path)
{
    // The sequences, raw as they were read or entered, in list order; then
    // the section's lines that are not sequences (comments, malformed
    // lines), so that a save removes nothing the user did not remove. Every
    // compose section of the file becomes this one.
    std::vector<std::string> lines;
    for (const ComposeList::Entry &entry : m_compose) {
        if (!entry.keyText.empty())
            lines.push_back(entry.keyText + "=" + entry.valueText);
    }
    std::string key, value;
    for (const std::string &line : m_profile.sectionBodies(path, kComposeSection)) {
        if (!splitComposeLine(line, key, value) && !trimBlanks(line).empty())
            lines.push_back(line);
    }
    return m_profile.replaceSectionBody(path, kComposeSection, lines, true);
}

} // namespace morva
