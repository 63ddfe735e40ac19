// Reading a keyboard's macro bindings, and the conversion of old strings
// into macro bindings that an open makes.
#include "document/keyboard_reader.h"

#include "document/morva_doc.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/file_transaction.h"
#include "platform/ini_document.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <string_view>
#include <unordered_set>

namespace morva {

std::string KeyboardReader::macroStorePath() const { return m_doc.macroStorePath(); }

std::unordered_map<int, std::string> KeyboardReader::macroKeyNamesByScanCode() const
{
    return m_doc.macroKeyNamesByScanCode();
}

bool KeyboardReader::loadMacroBindings(bool convert, std::vector<std::string> *oldStrings)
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

bool KeyboardReader::convertOldStrings(std::vector<std::string> *oldStrings)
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

bool KeyboardReader::finishOldStringsConversion(FileTransaction &conversion, bool converted,
                                           const std::vector<std::string> &oldStrings)
{
    // [strings] leaves the keyboard file only together with the macros
    // arriving in macros.ini: both files are one transaction.
    if (!conversion.commit()) {
        const FileTransaction::Failure &f = conversion.failure();
        m_services.messages->show(
            messageById(sid::OldStringsNotConverted, MessageIcon::Error, {m_keyboardPath, f.path, m_doc.failureReason(f)}));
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
            m_doc.reportFileFailure(sid::CannotCreate, backupPath);
    }
    return true;
}

} // namespace morva
