#pragma once
// CMacroDescr: one macro binding as the macro dialog lists it: the display
// text of its key ("Shift [A]"), the macro's name and the summary of both.
#include <string>

namespace morva {

class CMacroDescr {
public:
    CMacroDescr(std::string displayText, std::string macroName)
        : m_displayText(std::move(displayText)), m_macroName(std::move(macroName)),
          m_summary(m_displayText + " = " + m_macroName) {}
    virtual ~CMacroDescr() = default;
    // Declared because the virtual destructor would otherwise leave only
    // copies: a list of a million bindings grows by moving, not copying.
    CMacroDescr(const CMacroDescr &) = default;
    CMacroDescr &operator=(const CMacroDescr &) = default;
    CMacroDescr(CMacroDescr &&) noexcept = default;
    CMacroDescr &operator=(CMacroDescr &&) noexcept = default;

    std::string m_displayText;
    std::string m_macroName;
    std::string m_summary;
};

// The display text of a binding key text: "S1E" with the key name "A" gives
// "Shift [A]"; an unknown modifier letter gives " [A]".
std::string macroBindingDisplayText(const std::string &keyText, const std::string &keyName);
// The scan code of a binding key text ("S1E" gives 0x1E).
int macroBindingScanCode(const std::string &keyText);

} // namespace morva
