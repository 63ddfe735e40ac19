// The document's macro bindings: the names the macro dialogs show for the
// keys, and the dialogs' edits.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "platform/string_ids.h"

#include <string_view>

namespace morva {

std::vector<std::string> CMorvaDoc::macroKeyNames() const
{
    // A name that two keys share (0x2B and 0x56 are both named "\" on many
    // keyboards) is told apart by the scan code beside it.
    struct ScanCodesOfName {
        int first;
        bool several;
    };
    std::unordered_map<std::string_view, ScanCodesOfName> scanCodesOfName;
    scanCodesOfName.reserve(m_keys.size());
    for (const auto &key : m_keys) {
        auto [named, fresh] = scanCodesOfName.try_emplace(key->m_keyName, ScanCodesOfName{key->m_scanCode, false});
        if (!fresh && named->second.first != key->m_scanCode)
            named->second.several = true;
    }
    std::vector<std::string> names;
    names.reserve(m_keys.size());
    for (const auto &key : m_keys) {
        names.push_back(key->m_keyName);
        if (scanCodesOfName.at(key->m_keyName).several)
            names.back() += " (" + scanCodeText(key->m_scanCode) + ")";
    }
    return names;
}

std::unordered_map<int, std::string> CMorvaDoc::macroKeyNamesByScanCode() const
{
    std::unordered_map<int, std::string> byScanCode;
    byScanCode.reserve(m_keys.size());
    std::vector<std::string> names = macroKeyNames();
    for (size_t i = 0; i < m_keys.size(); ++i)
        byScanCode.try_emplace(m_keys[i]->m_scanCode, std::move(names[i]));
    return byScanCode;
}

void CMorvaDoc::appendMacroBinding(const std::string &keyText, const std::string &macroName, const std::string &keyName)
{
    beginEdit(sid::StepAddMacroBinding);
    m_macroBindings.add(keyText, macroName, keyName);
    endEdit(ChangedMacros);
}

void CMorvaDoc::replaceMacroBinding(size_t index, const std::string &keyText, const std::string &macroName,
                                   const std::string &keyName)
{
    beginEdit(sid::StepModifyMacroBinding);
    m_macroBindings.replace(index, keyText, macroName, keyName);
    endEdit(ChangedMacros);
}

void CMorvaDoc::deleteMacroBinding(size_t index)
{
    beginEdit(sid::StepDeleteMacroBinding);
    m_macroBindings.erase(index);
    endEdit(ChangedMacros);
}

void CMorvaDoc::lowerCaseMacroSummaries() { m_macroBindings.lowerCaseSummaries(); }

} // namespace morva
