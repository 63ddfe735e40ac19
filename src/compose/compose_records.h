#pragma once
// CWcomp: how one compose sequence (a modifier and two keys producing a
// binding) is shown: its modifier, both keys with their names, and the
// display text of the compose dialog. The key text "S1E.11C" names a
// sequence; its value text is binding text.
#include "binding/xsym.h"

#include <string>
#include <vector>

namespace morva {

class KeyNameService;

// "S1E.11C": the modifier's letter (member text "Shift "), then both scan codes.
std::string composeKeyText(const std::string &modifierName, int firstScanCode, int secondScanCode);

class CWcomp {
public:
    CWcomp(const std::string &keyText, const CXsym &binding, const KeyNameService &names);
    virtual ~CWcomp() = default;
    // Declared because the virtual destructor would otherwise leave only
    // copies; the compose list grows by moving its records.
    CWcomp(const CWcomp &) = default;
    CWcomp &operator=(const CWcomp &) = default;
    CWcomp(CWcomp &&) noexcept = default;
    CWcomp &operator=(CWcomp &&) noexcept = default;

    std::string m_modifierName;
    int m_firstScanCode = 0;
    std::string m_firstKeyName;
    int m_secondScanCode = 0;
    std::string m_secondKeyName;
    std::string m_displayText;
};

// The compose section: every section named "compose" in any letter case, as
// the INI layer finds sections. Its lines are read raw, not as INI entries:
// the key is the text before the first "=", the value all after it, blanks
// and quotes included, and the writer puts back exactly that text.
inline constexpr const char *kComposeSection = "compose";
// A line that is an entry: "=" and at least one character before it.
bool splitComposeLine(const std::string &line, std::string &key, std::string &value);
// The entries among the section's lines, in order; appended to keys and values.
void readComposeEntries(const std::vector<std::string> &lines, std::vector<std::string> &keys,
                        std::vector<std::string> &values);
// The entries of the compose section of a keyboard file's text.
void readComposeSection(const std::string &fileBytes, std::vector<std::string> &keys, std::vector<std::string> &values);

} // namespace morva
