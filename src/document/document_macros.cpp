// The document's macro bindings: loading (with the conversion of old
// strings), records and saving.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace morva {

bool CMorvaDoc::loadMacroBindings(bool convert, std::vector<std::string> *oldStrings)
{
    CMacrosIO io(m_profile);
    const std::string &file = m_keyboardPath;
    auto isBinding = [](std::string_view name) { return name.empty() || name[0] != '@'; };
    // One pass over the section: each line is one binding, a name that
    // occurs twice (as a merge of two versions leaves it) included. The
    // lines are read in place; a survey first counts the bindings and finds
    // any value that continues.
    size_t bindingCount = 0;
    bool anyContinued = false;
    auto survey = [&] {
        bindingCount = 0;
        anyContinued = false;
        m_profile.forEachEntry(file, kMacroBindings, [&](std::string_view name, std::string_view value) {
            bindingCount += isBinding(name) ? 1 : 0;
            anyContinued = anyContinued || (!value.empty() && value.back() == '*');
        });
    };
    survey();
    bool converted = false;
    if (convert && bindingCount == 0) {
        MacroStore store(m_profile, macroStorePath());
        if (store.importOldMacros(file) != 0)
            converted = convertOldStrings(oldStrings);
        survey();
    }
    m_macroBindings.clear();
    const std::unordered_map<int, std::string> keyNames = macroKeyNamesByScanCode();
    // Continuation entries are named after the key, so they continue the
    // first line of that key; a later line of the same key is read as it
    // stands (the "*"s at its end dropped, as for a missing continuation),
    // which also keeps a file of many such lines from joining one chain
    // many times. Only a value ending in "*" reads otherwise on a later
    // line; without one, the keys seen need not be kept.
    std::unordered_set<std::string> continued;
    m_macroBindings.reserve(bindingCount);
    static const std::string kNoKeyName;
    int origin = 0;
    // Reading continuations looks values up but edits nothing, so the
    // views stay valid throughout.
    m_profile.forEachEntry(file, kMacroBindings, [&](std::string_view name, std::string_view value) {
        const int entryIndex = origin++;
        if (!isBinding(name))
            return;
        std::string keyText(name);
        std::string macroName(value);
        if (anyContinued && continued.insert(toLowerAscii(keyText)).second)
            macroName = io.joinContinuations(file, kMacroBindings, keyText, std::move(macroName), "");
        else if (anyContinued)
            macroName.erase(macroName.find_last_not_of('*') + 1);
        auto keyName = keyNames.find(macroBindingScanCode(keyText));
        m_macroBindings.add(std::move(keyText), std::move(macroName),
                            keyName == keyNames.end() ? kNoKeyName : keyName->second, entryIndex);
    });
    return converted;
}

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

bool CMorvaDoc::saveMacroBindings(const std::string &path)
{
    // The first section is rewritten where it stands, each binding on one
    // line (continuations joined) in the place of the entry it was read
    // from, comments where they stand; a later one, never read, is left
    // alone.
    std::vector<IniDocument::SectionLine> lines;
    for (const MacroBindingList::Entry &entry : m_macroBindings) {
        if (entry.keyText.empty() || entry.macroName.empty())
            continue;
        std::optional<size_t> replaces;
        if (entry.origin >= 0)
            replaces = static_cast<size_t>(entry.origin);
        lines.push_back({IniDocument::entryLine(entry.keyText, entry.macroName), replaces});
    }
    auto isEntry = [](const std::string &line) { return IniDocument::entryName(line).has_value(); };
    return m_profile.rewriteSectionEntries(path, kMacroBindings, lines, isEntry, false);
}

bool CMorvaDoc::convertOldStrings(std::vector<std::string> *oldStrings)
{
    CMacrosIO io(m_profile);
    const std::string &file = m_keyboardPath;
    std::vector<std::string> strings, macroList;
    size_t a = static_cast<size_t>(io.GetKeyNames(file, kOldStrings, "", strings));
    if (a == 0)
        return false;
    size_t b = static_cast<size_t>(io.GetKeyNames(file, kMacroList, "", macroList));
    if (b == 0 || b > a)
        return false;
    io.DeleteSection(file, kMacroBindings);
    size_t s = 0;
    for (size_t i = 0; i < b; ++i) {
        while (s < strings.size() && !strings[s].empty() && strings[s][0] == '@')
            ++s;
        if (s == strings.size())
            break;
        io.WriteString(file, kMacroBindings, strings[s++], macroList[i]);
    }
    if (oldStrings)
        *oldStrings = m_profile.document(file).rawSection(kOldStrings);
    io.DeleteSection(file, kOldStrings);
    return true;
}

bool CMorvaDoc::finishOldStringsConversion(FileTransaction &conversion, bool converted,
                                           const std::vector<std::string> &oldStrings)
{
    // [strings] leaves the keyboard file only together with the macros
    // arriving in macros.ini: both files are one transaction.
    if (!conversion.commit()) {
        const FileTransaction::Failure &f = conversion.failure();
        m_services.messages->show(
            messageById(sid::OldStringsNotConverted, MessageIcon::Error, {m_keyboardPath, f.path, failureReason(f)}));
        m_conversionFailed = true;
        // The bindings as the unchanged file has them.
        m_profile.beginBatch();
        loadMacroBindings(false, nullptr);
        m_profile.discardBatch();
        return false;
    }
    if (!converted)
        return true;
    MessageRequest r = messageById(sid::OldStringsConverted, MessageIcon::Question, {}, MessageButtons::YesNo);
    r.caption = m_env.text(sid::OldStringsCaption);
    r.ownedByMainWindow = false;
    r.beep = true;
    if (m_services.messages->show(r) == MessageAnswer::Yes) {
        // The user keeps the old definitions in a file of their own.
        std::string backup;
        for (const std::string &line : oldStrings)
            backup += line + "\n";
        const std::string backupPath = m_keyboardPath + ".strings";
        FileTransaction::Failure failure;
        if (!writeFileAtomically(backupPath, backup, &failure))
            reportFileFailure(sid::CannotCreate, backupPath);
    }
    return true;
}

} // namespace morva
