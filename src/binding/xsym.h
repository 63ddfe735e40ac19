#pragma once
// CXsym: the binding of one key (or the result of a compose sequence): the X
// modifiers it stands for, whether it repeats, and the keysyms of its four
// columns; read from and written as binding text. Also the one table of
// modifier names and letters the whole program uses.
#include <array>
#include <stdexcept>
#include <string>

namespace morva {

enum ModifierIndex { ModNone, ModRepeat, ModShift, ModLock, ModControl, ModMod1, ModMod2, ModMod3, ModMod4, ModMod5 };
inline constexpr int kModifierCount = 10;
inline constexpr int kColumnCount = 4;

struct ModifierName {
    const char *name;   // "Shift"
    char letter;        // 'S'
    const char *member; // "Shift "
};
// In the order used wherever a modifier set is listed.
inline constexpr std::array<ModifierName, kModifierCount> kModifierNames = {{
    {"None", 'N', "None "},
    {"Repeat", 'R', "Repeat "},
    {"Shift", 'S', "Shift "},
    {"Lock", 'L', "Lock "},
    {"Control", 'C', "Control "},
    {"Mod1", '1', "Mod1 "},
    {"Mod2", '2', "Mod2 "},
    {"Mod3", '3', "Mod3 "},
    {"Mod4", '4', "Mod4 "},
    {"Mod5", '5', "Mod5 "},
}};

// Compose sequences and macro bindings name the modifier held with their
// first key from eight of these: None, Shift, Control, Mod1 to Mod5.
bool isSequenceModifier(int modifier);
// The sequence modifier written with this letter; -1 for any other letter.
int sequenceModifierOfLetter(char letter);

// A binding text of more than nine tokens.
class BindingTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class CXsym {
public:
    CXsym();
    explicit CXsym(const std::string &bindingText); // throws BindingTextError
    virtual ~CXsym() = default;
    CXsym(const CXsym &) = default;
    CXsym &operator=(const CXsym &) = default;
    CXsym(CXsym &&) noexcept = default;
    CXsym &operator=(CXsym &&) noexcept = default;

    std::string bindingText() const;
    bool isSet(int modifier) const { return !m_modifiers[static_cast<size_t>(modifier)].empty(); }
    void setModifier(int modifier, bool on);
    bool operator==(const CXsym &other) const = default;

    std::array<std::string, kColumnCount> m_valueText;
    std::array<std::string, kColumnCount> m_keysymName;
    std::array<std::string, kModifierCount> m_modifiers;
};

} // namespace morva
