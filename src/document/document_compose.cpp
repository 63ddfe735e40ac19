// The document's compose sequences: reading them from the keyboard file and
// writing them back.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "platform/ini_document.h"
#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

void CMorvaDoc::readComposeSection()
{
    std::vector<std::string> keys, values;
    readComposeEntries(m_profile.sectionBodies(m_keyboardPath, kComposeSection), keys, values);
    m_compose.clear();
    for (size_t i = 0; i < keys.size(); ++i)
        m_compose.add(keys[i], values[i], *m_services.keyNames, static_cast<int>(i));
}

void CMorvaDoc::addComposeSequence(const std::string &keyText, const std::string &valueText)
{
    beginEdit(sid::StepAddCompose);
    m_compose.add(keyText, valueText, *m_services.keyNames);
    endEdit(ChangedCompose);
}

void CMorvaDoc::replaceComposeSequence(size_t index, const std::string &keyText, const std::string &valueText)
{
    beginEdit(sid::StepModifyCompose);
    m_compose.replace(index, keyText, valueText, *m_services.keyNames);
    endEdit(ChangedCompose);
}

void CMorvaDoc::deleteComposeSequence(size_t index)
{
    beginEdit(sid::StepDeleteCompose);
    m_compose.erase(index);
    endEdit(ChangedCompose);
}

bool CMorvaDoc::writeComposeSection(const std::string &path)
{
    // The sequences, raw as they were read or entered, in list order, each
    // in the place of the line it was read from; comments and lines that are
    // not sequences stay where they stand, so that a save removes nothing
    // the user did not remove. Every compose section of the file becomes
    // this one.
    std::vector<IniDocument::SectionLine> lines;
    for (const ComposeList::Entry &entry : m_compose) {
        if (entry.keyText.empty())
            continue;
        std::optional<size_t> replaces;
        if (entry.origin >= 0)
            replaces = static_cast<size_t>(entry.origin);
        lines.push_back({entry.keyText + "=" + entry.valueText, replaces});
    }
    auto isSequence = [](const std::string &line) {
        std::string key, value;
        return splitComposeLine(line, key, value);
    };
    return m_profile.rewriteSectionEntries(path, kComposeSection, lines, isSequence, true);
}

} // namespace morva
