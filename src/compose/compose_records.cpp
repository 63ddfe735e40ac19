/*
 * Converts compose sequences between key text, scan codes and the line shown to the user. Reading
 * goes from the file's bytes through the raw section lines to two parallel lists, where a key and
 * its value share an index. A record is then built from one key text and its binding, and parts
 * missing from the key text are shown with defaults instead of being refused.
 */
#include "compose_records.h"

#include "binding/scan_code.h"
#include "platform/key_names.h"
#include "platform/ini_document.h"

namespace morva {

std::string composeKeyText(const std::string &modifierName, int first, int second)
{
    std::string text;
    for (int m = 0; m < kModifierCount; ++m) {
        // The name must equal the member text, trailing blank included; "Shift" without it matches
        // nothing and no letter is written.
        if (isSequenceModifier(m) && modifierName == kModifierNames[static_cast<size_t>(m)].member)
            text = std::string(1, kModifierNames[static_cast<size_t>(m)].letter);
    }
    return text + scanCodeText(first) + "." + scanCodeText(second);
}

namespace {
std::string platformKeyName(const KeyNameService &names, int scanCode)
{
    // Keeps the nine bits of a key's identity, so 0x21E is looked up as 0x1E.
    std::string name = names.keyName(scanCode & 0x1FF);
    // A blank keeps the brackets in the display text from closing on nothing.
    return name.empty() ? " " : name;
}
} // namespace

CWcomp::CWcomp(const std::string &keyText, const CXsym &binding, const KeyNameService &names)
{
    m_modifierName = " ";
    int modifier = keyText.empty() ? -1 : sequenceModifierOfLetter(keyText[0]);
    if (modifier >= 0)
        m_modifierName = kModifierNames[static_cast<size_t>(modifier)].member;
    size_t dot = keyText.size() > 1 ? keyText.rfind('.') : std::string::npos;
    // For "S1E.11C" the dot is at 3, so the two characters from 1 give 0x1E and the rest gives
    // 0x11C. A dot at 0 is refused because dot - 1 would wrap around. Without a usable dot both
    // codes stay 0.
    if (dot != std::string::npos && dot >= 1) {
        m_firstScanCode = static_cast<int>(parseHex(std::string_view(keyText).substr(1, dot - 1)));
        m_secondScanCode = static_cast<int>(parseHex(std::string_view(keyText).substr(dot + 1)));
    }
    m_firstKeyName = platformKeyName(names, m_firstScanCode);
    m_secondKeyName = platformKeyName(names, m_secondScanCode);

    std::string text = m_modifierName + " [" + m_firstKeyName + "] " + "+ [" + m_secondKeyName + "]" + " = ";
    for (int m = 0; m < kModifierCount; ++m) {
        if (binding.isSet(m))
            text += kModifierNames[static_cast<size_t>(m)].member;
    }
    text += " (";
    for (int col = 0; col < kColumnCount; ++col) {
        if (col)
            text += ", ";
        const std::string &name = binding.m_keysymName[static_cast<size_t>(col)];
        // An empty name shows as "[ ]", so the four columns can still be told apart.
        text += name.empty() ? "[ ]" : " " + name + " ";
    }
    text += ")";
    m_displayText = text;
}

bool splitComposeLine(const std::string &line, std::string &key, std::string &value)
{
    size_t eq = line.find('=');
    // key and value are left untouched on failure.
    if (eq == std::string::npos || eq == 0)
        return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

void readComposeEntries(const std::vector<std::string> &lines, std::vector<std::string> &keys,
                        std::vector<std::string> &values)
{
    std::string key, value;
    for (const std::string &line : lines) {
        if (splitComposeLine(line, key, value)) {
            // Pushed as a pair to keep the lists parallel; repeated keys are kept, each with its
            // own value.
            keys.push_back(key);
            values.push_back(value);
        }
    }
}

void readComposeSection(const std::string &fileBytes, std::vector<std::string> &keys, std::vector<std::string> &values)
{
    readComposeEntries(IniDocument::parse(fileBytes).sectionBodies(kComposeSection), keys, values);
}

} // namespace morva
