// The document's edits of its compose sequences.
#include "document/morva_doc.h"

#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

void CMorvaDoc::addComposeSequence(const std::string &keyText, const std::string &valueText)
{
    // Recorded before the change, because the step keeps the keyboard as it stands at this call.
    beginEdit(sid::StepAddCompose);
    m_keyboard.compose.add(keyText, valueText, *m_services.keyNames);
    endEdit(ChangedCompose);
}

void CMorvaDoc::replaceComposeSequence(size_t index, const std::string &keyText, const std::string &valueText)
{
    beginEdit(sid::StepModifyCompose);
    m_keyboard.compose.replace(index, keyText, valueText, *m_services.keyNames);
    endEdit(ChangedCompose);
}

void CMorvaDoc::deleteComposeSequence(size_t index)
{
    // The step holds the whole list, so Undo brings the sequence back in its old place without
    // needing the index.
    beginEdit(sid::StepDeleteCompose);
    m_keyboard.compose.erase(index);
    endEdit(ChangedCompose);
}

} // namespace morva
