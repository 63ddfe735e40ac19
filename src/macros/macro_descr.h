#pragma once
// CMacroDescr: one macro binding as the macro dialog lists it: the display
// text of its key ("Shift [A]") and the summary of it with the macro's name
// (which the binding itself holds: a list of a million bindings keeps it once).
#include <string>

namespace morva {

class CMacroDescr {
public:
    CMacroDescr(std::string displayText, const std::string &macroName)
        : m_displayText(std::move(displayText)), m_summary(summaryOf(m_displayText, macroName)) {}

    std::string m_displayText;
    std::string m_summary;

private:
    static std::string summaryOf(const std::string &displayText, const std::string &macroName)
    {
        std::string summary;
        summary.reserve(displayText.size() + 3 + macroName.size());
        return summary.append(displayText).append(" = ").append(macroName);
    }
};

// The display text of a binding key text: "S1E" with the key name "A" gives
// "Shift [A]"; an unknown modifier letter gives " [A]".
std::string macroBindingDisplayText(const std::string &keyText, const std::string &keyName);
// The scan code of a binding key text ("S1E" gives 0x1E).
int macroBindingScanCode(const std::string &keyText);

} // namespace morva
