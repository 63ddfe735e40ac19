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

    std::string m_modifierName;
    int m_firstScanCode = 0;
    std::string m_firstKeyName;
    int m_secondScanCode = 0;
    std::string m_secondKeyName;
    std::string m_displayText;
};

// Entries of every "[compose]" section of the keyboard file's text, in file
// order; appended to keys and values.
void readComposeSection(const std::string &fileBytes, std::vector<std::string> &keys, std::vector<std::string> &values);

} // namespace morva
