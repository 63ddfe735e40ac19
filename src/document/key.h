#pragma once
// One physical key: scan code, the key index of its outline, its name, the
// user's label and its binding.
#include "binding/scan_code.h"
#include "binding/xsym.h"

#include <string>

namespace morva {

class KeyNameService;
class MessageService;

class CKeyW {
public:
    CKeyW() = default;
    // A new key has an empty label and the default binding.
    CKeyW(int keyIndex, int scanCode, std::string keyName)
        : m_keyIndex(keyIndex), m_scanCode(scanCode), m_keyName(std::move(keyName)) {}

    bool sameKey(const CKeyW &other) const { return m_scanCode == other.m_scanCode; }
    void setBindingFromText(const std::string &text) { m_binding = CXsym(text); }
    // The modifier read-out ("Shift Mod1 "); "None " for a key without
    // modifiers.
    std::string summarizeModifiers() const;
    // The same, and for a key without modifiers the binding's None member
    // is then set.
    std::string summarizeModifiersMarkingNone();

    int m_keyIndex = -1;
    int m_scanCode = 0;
    std::string m_keyName;
    std::string m_keyLabel;
    CXsym m_binding;
};

// Asks for the name of a scan code; when there is none, gives the scan code's
// hexadecimal text and, once per process, tells the user (string sid::KeysWithoutNames).
class KeyNamer {
public:
    KeyNamer(const KeyNameService &names, MessageService *messages) : m_names(names), m_messages(messages) {}
    std::string nameOf(int scanCode) const;
    static void resetOnceFlag();

private:
    const KeyNameService &m_names;
    MessageService *m_messages;
};

} // namespace morva
