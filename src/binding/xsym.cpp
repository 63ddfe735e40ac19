#include "xsym.h"

#include <string_view>

namespace morva {

bool isSequenceModifier(int modifier)
{
    return modifier >= ModNone && modifier <= ModMod5 && modifier != ModRepeat && modifier != ModLock;
}

int sequenceModifierOfLetter(char letter)
{
    for (int m = 0; m < kModifierCount; ++m) {
        if (isSequenceModifier(m) && kModifierNames[static_cast<size_t>(m)].letter == letter)
            return m;
    }
    return -1;
}

const std::string &ModifierMembers::operator[](size_t modifier) const
{
    static const std::array<std::string, kModifierCount> kMembers = [] {
        std::array<std::string, kModifierCount> members;
        for (size_t m = 0; m < kModifierCount; ++m)
            members[m] = kModifierNames[m].member;
        return members;
    }();
    static const std::string kNotHeld;
    return has(modifier) ? kMembers[modifier] : kNotHeld;
}

CXsym::CXsym()
{
    m_valueText.fill("0");
    m_keysymName.fill("NoSymbol");
}

CXsym::CXsym(const std::string &text) : CXsym()
{
    // The tokens are read in place and copied once, into their column.
    std::array<std::string_view, 9> tokens = {"None ", "0", "NoSymbol", "0", "NoSymbol", "0", "NoSymbol", "0", "NoSymbol"};
    const std::string_view rest(text);
    size_t count = 0;
    size_t pos = 0;
    auto separator = [](char c) { return c == ' ' || c == '@'; };
    while (pos < rest.size()) {
        while (pos < rest.size() && separator(rest[pos]))
            ++pos;
        if (pos == rest.size())
            break;
        size_t end = pos;
        while (end < rest.size() && !separator(rest[end]))
            ++end;
        if (count == tokens.size())
            throw BindingTextError("binding text has more than nine tokens");
        tokens[count++] = rest.substr(pos, end - pos);
        pos = end;
    }
    for (char c : tokens[0]) {
        for (size_t m = 0; m < kModifierNames.size(); ++m) {
            if (kModifierNames[m].letter == c)
                m_modifiers.set(m, true);
        }
    }
    for (size_t col = 0; col < kColumnCount; ++col) {
        m_valueText[col].assign(tokens[1 + 2 * col]);
        m_keysymName[col].assign(tokens[2 + 2 * col]);
    }
}

void CXsym::setModifier(int modifier, bool on)
{
    m_modifiers.set(static_cast<size_t>(modifier), on);
}

std::string CXsym::bindingText() const
{
    std::string letters;
    for (size_t m = 0; m < kModifierNames.size(); ++m) {
        if (m_modifiers.has(m))
            letters += kModifierNames[m].letter;
    }
    if (letters.empty())
        letters = "N";
    std::string text = letters;
    for (size_t col = 0; col < kColumnCount; ++col) {
        // Both halves must be there for the columns after it to read back in
        // place, so an empty half is written as its default: a keysym that
        // is not in the definition table keeps its name with value "0", a
        // column without a name is "NoSymbol".
        const std::string &value = m_valueText[col].empty() ? std::string("0") : m_valueText[col];
        const std::string &name = m_keysymName[col].empty() ? std::string("NoSymbol") : m_keysymName[col];
        text += " " + value + "@" + name;
    }
    return text;
}

} // namespace morva
