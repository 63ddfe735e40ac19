// The document's macro bindings: loading (with the conversion of old
// strings), records and saving.
#include "document/morva_doc.h"

#include "app/morva_app.h"
#include "macros/macro_store.h"
#include "macros/macros_io.h"
#include "platform/file_transaction.h"
#include "platform/services.h"

namespace morva {

const char *macroModifierName(char letter)
{
    switch (letter) {
    case 'N': return "None";
    case 'S': return "Shift";
    case 'C': return "Control";
    case '1': return "Mod1";
    case '2': return "Mod2";
    case '3': return "Mod3";
    case '4': return "Mod4";
    case '5': return "Mod5";
    default: return nullptr;
    }
}

// Reads the bindings into the parallel key, name and record vectors. A file without bindings first
// gets its old strings converted, and the key list is then read a second time because the
// conversion writes new bindings.
void CMorvaDoc::loadMacroBindings()
{
    CMacrosIO io(m_profile);
    const std::string &file = m_app.m_keyboardPath;
    std::vector<std::string> keys;
    io.GetBindingKeys(file, keys);
    if (keys.empty()) {
        MacroStore store(m_profile, macroStorePath());
        // The import has to run first: it writes the macro list that convertOldStrings pairs with
        // the old strings. On 0 nothing is converted and the strings section stays as it was.
        if (store.importOldMacros(file) != 0)
            convertOldStrings();
        io.GetBindingKeys(file, keys);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        std::vector<std::string> values;
        io.GetBindingValues(file, keys[i], values);
        addBindingRecord(i, keys[i], values);
    }
}

void CMorvaDoc::addBindingRecord(size_t index, const std::string &keyText, const std::vector<std::string> &values)
{
    // The three vectors are grown together so that one index finds the key text, macro name and
    // record of the same binding.
    if (m_macroKeys.size() <= index)
        m_macroKeys.resize(index + 1);
    if (m_macroNames.size() <= index)
        m_macroNames.resize(index + 1);
    if (m_macroRecords.size() <= index)
        m_macroRecords.resize(index + 1);
    m_macroKeys[index] = keyText;
    const char *modifier = keyText.empty() ? nullptr : macroModifierName(keyText[0]);
    std::string keyName = keyText.empty() ? std::string() : keyNameOfScanCode(parseHex(keyText.substr(1)));
    std::string display = std::string(modifier ? modifier : "") + " [" + keyName + "]";
    std::string macroName = values.empty() ? std::string() : values.back();
    m_macroNames[index] = macroName;
    m_macroRecords[index] = std::make_unique<CMacroDescr>(display, macroName);
}

bool CMorvaDoc::saveMacroBindings(const std::string &path)
{
    CMacrosIO io(m_profile);
    // The section is emptied first, so bindings removed in memory and old continuation entries do
    // not survive the save.
    io.DeleteSection(path, kMacroBindings);
    for (size_t i = 0; i < m_macroRecords.size(); ++i) {
        if (!io.WriteBinding(path, m_macroKeys[i], m_macroNames[i]))
            return false;
    }
    return true;
}

// Turns old strings into bindings by position: the first string entry gets the first name of the
// macro list, and so on. Entries starting with "@" continue the string before them and take no
// name.
void CMorvaDoc::convertOldStrings()
{
    CMacrosIO io(m_profile);
    const std::string &file = m_app.m_keyboardPath;
    std::vector<std::string> strings, macroList;
    size_t a = static_cast<size_t>(io.GetKeyNames(file, kOldStrings, "", strings));
    if (a == 0)
        return;
    size_t b = static_cast<size_t>(io.GetKeyNames(file, kMacroList, "", macroList));
    // Continuations count in a but not in b, so a may be larger. For S1E, @S1E.1 and S1F with two
    // macros, a is 3 and b is 2; S1F gets the second macro.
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
    MessageRequest r = messageById(61243, MessageIcon::Question, {}, MessageButtons::YesNo);
    r.caption = m_app.text(61244);
    r.ownedByMainWindow = false;
    r.beep = true;
    if (m_services.messages->show(r) == MessageAnswer::Yes) {
        // The user keeps the old definitions in a file of their own.
        std::string backup;
        // The raw lines must be collected before the section is deleted below.
        for (const std::string &line : m_profile.document(file).rawSection(kOldStrings))
            backup += line + "\n";
        writeFileAtomically(file + ".strings", backup);
    }
    // This runs whatever the answer was. With the strings gone, a later load has nothing to
    // import, even if the file has no bindings left.
    io.DeleteSection(file, kOldStrings);
}

} // namespace morva
