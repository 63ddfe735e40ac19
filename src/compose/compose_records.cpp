#include "compose_records.h"

#include "binding/scan_code.h"
#include "platform/key_names.h"
#include "platform/line_pieces.h"

namespace morva {

std::string composeKeyText(const std::string &modifierName, int first, int second)
{
    std::string text;
    for (int m = 0; m < kModifierCount; ++m) {
        if (isSequenceModifier(m) && modifierName == kModifierNames[static_cast<size_t>(m)].member)
            text = std::string(1, kModifierNames[static_cast<size_t>(m)].letter);
    }
    return text + scanCodeText(first) + "." + scanCodeText(second);
}

namespace {
std::string platformKeyName(const KeyNameService &names, int scanCode)
{
    std::string name = names.keyName(scanCode & 0x1FF);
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
    if (dot != std::string::npos && dot >= 1) {
        m_firstScanCode = parseHex(keyText.substr(1, dot - 1));
        m_secondScanCode = parseHex(keyText.substr(dot + 1));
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
        text += name.empty() ? "[ ]" : " " + name + " ";
    }
    text += ")";
    m_displayText = text;
}

void readComposeSection(const std::string &fileBytes, std::vector<std::string> &keys, std::vector<std::string> &values)
{
    const std::vector<std::string> pieces = readLinePieces(fileBytes);
    size_t i = 0;
    while (i < pieces.size()) {
        if (pieces[i++] != "[compose]\n")
            continue;
        while (i < pieces.size()) {
            const std::string &piece = pieces[i++];
            if (piece[0] == '[' || piece == "\n")
                break; // the ending line is consumed
            std::string line = withoutNewline(piece);
            size_t eq = line.find('=');
            if (line.empty() || eq == std::string::npos || eq == 0)
                continue;
            keys.push_back(line.substr(0, eq));
            values.push_back(line.substr(eq + 1));
        }
    }
}

} // namespace morva
