// The document's macro bindings: loading (with the conversion of old
// strings), records and saving.
#include "document/morva_doc.h"

#include "platform/paths.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/file_transaction.h"
#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

void CMorvaDoc::loadMacroBindings()
{
    CMacrosIO io(m_profile);
    const std::string &file = m_keyboardPath;
    std::vector<std::string> keys;
    io.GetBindingKeys(file, keys);
    if (keys.empty()) {
        MacroStore store(m_profile, macroStorePath());
        if (store.importOldMacros(file) != 0)
            convertOldStrings();
        io.GetBindingKeys(file, keys);
    }
    m_macroBindings.clear();
    for (const std::string &keyText : keys) {
        std::vector<std::string> values;
        io.GetBindingValues(file, keyText, values);
        addMacroBinding(keyText, values.empty() ? std::string() : values.back());
    }
}

void CMorvaDoc::addMacroBinding(const std::string &keyText, const std::string &macroName)
{
    m_macroBindings.add(keyText, macroName, keyNameOfScanCode(macroBindingScanCode(keyText)));
}

bool CMorvaDoc::saveMacroBindings(const std::string &path)
{
    CMacrosIO io(m_profile);
    io.DeleteSection(path, kMacroBindings);
    for (const MacroBindingList::Entry &entry : m_macroBindings) {
        if (!io.WriteBinding(path, entry.keyText, entry.macroName))
            return false;
    }
    return true;
}

void CMorvaDoc::convertOldStrings()
{
    CMacrosIO io(m_profile);
    const std::string &file = m_keyboardPath;
    std::vector<std::string> strings, macroList;
    size_t a = static_cast<size_t>(io.GetKeyNames(file, kOldStrings, "", strings));
    if (a == 0)
        return;
    size_t b = static_cast<size_t>(io.GetKeyNames(file, kMacroList, "", macroList));
    if (b == 0 || b > a)
        return;
    io.DeleteSection(file, kMacroBindings);
    size_t s = 0;
    for (size_t i = 0; i < b; ++i) {
        while (s < strings.size() && !strings[s].empty() && strings[s][0] == '@')
            ++s;
        if (s == strings.size())
            break;
        io.WriteString(file, kMacroBindings, strings[s++], macroList[i]);
    }
    MessageRequest r = messageById(sid::OldStringsConverted, MessageIcon::Question, {}, MessageButtons::YesNo);
    r.caption = m_env.text(sid::OldStringsCaption);
    r.ownedByMainWindow = false;
    r.beep = true;
    if (m_services.messages->show(r) == MessageAnswer::Yes) {
        // The user keeps the old definitions in a file of their own.
        std::string backup;
        for (const std::string &line : m_profile.document(file).rawSection(kOldStrings))
            backup += line + "\n";
        writeFileAtomically(file + ".strings", backup);
    }
    io.DeleteSection(file, kOldStrings);
}

} // namespace morva
