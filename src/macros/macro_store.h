#pragma once
// MacroStore: the macros themselves, names and texts, kept in "macros.ini"
// in the keyboard directory ([Macros] name=text). A text's line breaks are
// stored as "\n" and its backslashes as "\\". Old keyboard files kept their
// strings in a [strings] section; importing turns each into a macro and
// lists the new names in the keyboard file's [Macro_List].
#include "macros/macros_io.h"
#include "platform/profile.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace morva {

class MacroStore {
public:
    // One conversion of old strings makes at most a macro for each modifier
    // and key a binding can name (ten modifiers, scan codes up to 0x1FF).
    static constexpr size_t kMaxConverted = 10 * 0x1FF;

    MacroStore(Profile &profile, std::string storePath) : m_profile(profile), m_path(std::move(storePath)) {}

    std::vector<std::string> names();
    std::string text(const std::string &name);
    bool has(const std::string &name);
    bool define(const std::string &name, const std::string &text);
    bool remove(const std::string &name);
    // Why the last define or remove failed.
    const FileTransaction::Failure &lastFailure() const { return m_profile.lastFailure(); }

    // Converts the [strings] bindings of the keyboard file into macros and
    // writes their names, one per binding and in the same order, as the
    // entries of [Macro_List]. Returns the number converted (0: nothing).
    int importOldMacros(const std::string &keyboardPath);

    // The name the conversion gives the string of a binding entry ("S1E") of
    // a keyboard ("old"): "old_S1E", cut to what the macro chooser carries.
    static std::string convertedName(const std::string &keyboardName, const std::string &entry);

private:
    // The wanted name, or one numbered after it, that no other macro of
    // the stored ones (by lower-case name) has, or that has this text.
    std::string uniqueName(const std::string &wanted, const std::string &text, const EntriesByName &stored);
    Profile &m_profile;
    std::string m_path;
    std::unordered_map<std::string, int> m_nextNumber;
};

// A macro text as macros.ini holds it on one line, and back.
std::string storedMacroText(const std::string &text);
std::string macroTextFromStored(const std::string &stored);

} // namespace morva
