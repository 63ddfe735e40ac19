#pragma once
// CXsym: the binding of one key (or the result of a compose sequence): the X
// modifiers it stands for, whether it repeats, and the keysyms of its four
// columns; read from and written as binding text. Also the one table of
// modifier names and letters the whole program uses.
#include <array>
#include <cstdint>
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

// The modifiers a binding holds, each read as its member text ("Shift ") when
// held and as empty when not. Kept as bits: ten strings would make every key
// 320 bytes larger, and a large layout has hundreds of thousands of keys.
class ModifierMembers {
public:
    const std::string &operator[](size_t modifier) const;
    void set(size_t modifier, bool on)
    {
        const auto bit = static_cast<uint16_t>(1u << modifier);
        m_held = static_cast<uint16_t>(on ? m_held | bit : m_held & ~bit);
    }
    bool has(size_t modifier) const { return (m_held >> modifier) & 1u; }
    static constexpr size_t size() { return kModifierCount; }
    bool operator==(const ModifierMembers &other) const = default;

private:
    uint16_t m_held = 0;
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
    bool isSet(int modifier) const { return m_modifiers.has(static_cast<size_t>(modifier)); }
    void setModifier(int modifier, bool on);
    bool operator==(const CXsym &other) const = default;

    std::array<std::string, kColumnCount> m_valueText;
    std::array<std::string, kColumnCount> m_keysymName;
    ModifierMembers m_modifiers;
};

} // namespace morva
