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

namespace morva {

bool CMorvaDoc::loadMacroBindings(bool convert, std::vector<std::string> *oldStrings)
{
    CMacrosIO io(m_profile);
    const std::string &file = m_keyboardPath;
    std::vector<std::string> keys;
    io.GetBindingKeys(file, keys);
    bool converted = false;
    if (keys.empty() && convert) {
        MacroStore store(m_profile, macroStorePath());
        if (store.importOldMacros(file) != 0)
            converted = convertOldStrings(oldStrings);
        io.GetBindingKeys(file, keys);
    }
    m_macroBindings.clear();
    for (const std::string &keyText : keys) {
        std::vector<std::string> values;
        io.GetBindingValues(file, keyText, values);
        addMacroBinding(keyText, values.empty() ? std::string() : values.back());
    }
    return converted;
}

void CMorvaDoc::addMacroBinding(const std::string &keyText, const std::string &macroName)
{
    m_macroBindings.add(keyText, macroName, keyNameOfScanCode(macroBindingScanCode(keyText)));
}

void CMorvaDoc::appendMacroBinding(const std::string &keyText, const std::string &macroName, const std::string &keyName)
{
    m_macroBindings.add(keyText, macroName, keyName);
    SetModifiedFlag();
}

void CMorvaDoc::replaceMacroBinding(size_t index, const std::string &keyText, const std::string &macroName,
                                   const std::string &keyName)
{
    m_macroBindings.replace(index, keyText, macroName, keyName);
    SetModifiedFlag();
}

void CMorvaDoc::deleteMacroBinding(size_t index)
{
    m_macroBindings.erase(index);
    SetModifiedFlag();
}

void CMorvaDoc::lowerCaseMacroSummaries() { m_macroBindings.lowerCaseSummaries(); }

bool CMorvaDoc::saveMacroBindings(const std::string &path)
{
    // The first section is rewritten where it stands, each binding on one
    // line (continuations joined); a later one, never read, is left alone.
    std::vector<std::string> lines;
    for (const MacroBindingList::Entry &entry : m_macroBindings) {
        if (!entry.keyText.empty() && !entry.macroName.empty())
            lines.push_back(IniDocument::entryLine(entry.keyText, entry.macroName));
    }
    return m_profile.replaceSectionBody(path, kMacroBindings, lines, false);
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
