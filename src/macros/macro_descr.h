#pragma once
#include <string>

namespace morva {

// One macro binding as the macro dialog lists it.
class CMacroDescr {
public:
    CMacroDescr(std::string displayText, std::string macroName)
        : m_displayText(std::move(displayText)), m_macroName(std::move(macroName)),
          m_summary(m_displayText + " = " + m_macroName) {}
    virtual ~CMacroDescr() = default;

    std::string m_displayText;
    std::string m_macroName;
    std::string m_summary;
};

// Modifier letter of a macro binding key text and the name shown for it.
const char *macroModifierName(char letter); // nullptr for an unknown letter

} // namespace morva
