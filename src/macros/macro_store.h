#pragma once
// MacroStore: the macros themselves, names and texts, kept in "macros.ini"
// in the keyboard directory ([Macros] name=text). A text's line breaks are
// stored as "\n" and its backslashes as "\\". Old keyboard files kept their
// strings in a [strings] section; importing turns each into a macro and
// lists the new names in the keyboard file's [Macro_List].
#include "platform/profile.h"

#include <string>
#include <vector>

namespace morva {

class MacroStore {
public:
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

private:
    std::string uniqueName(const std::string &wanted, const std::string &text);
    Profile &m_profile;
    std::string m_path;
};

// A macro text as macros.ini holds it on one line, and back.
std::string storedMacroText(const std::string &text);
std::string macroTextFromStored(const std::string &stored);

} // namespace morva
