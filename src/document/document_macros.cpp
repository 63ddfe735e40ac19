// The document's edits of its macro bindings.
#include "document/morva_doc.h"

#include "platform/string_ids.h"

namespace morva {

void CMorvaDoc::appendMacroBinding(const std::string &keyText, const std::string &macroName, const std::string &keyName)
{
    // beginEdit comes first so that the step holds the bindings without the new one; endEdit waits
    // until the list is complete, as it tells the views at once.
    beginEdit(sid::StepAddMacroBinding);
    m_keyboard.macroBindings.add(keyText, macroName, keyName);
    endEdit(ChangedMacros);
}

void CMorvaDoc::replaceMacroBinding(size_t index, const std::string &keyText, const std::string &macroName,
                                   const std::string &keyName)
{
    beginEdit(sid::StepModifyMacroBinding);
    m_keyboard.macroBindings.replace(index, keyText, macroName, keyName);
    endEdit(ChangedMacros);
}

void CMorvaDoc::deleteMacroBinding(size_t index)
{
    beginEdit(sid::StepDeleteMacroBinding);
    m_keyboard.macroBindings.erase(index);
    endEdit(ChangedMacros);
}

// Works outside beginEdit and endEdit: it adds no step to the history and sends the views no
// change.
void CMorvaDoc::lowerCaseMacroSummaries() { m_keyboard.macroBindings.lowerCaseSummaries(); }

} // namespace morva
