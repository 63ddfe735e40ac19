#pragma once
// One physical key: scan code, the key index of its outline, its name, the
// user's label and its binding.
#include "binding/scan_code.h"
#include "binding/xsym.h"

#include <cstddef>
#include <string>

namespace morva {

class KeyNameService;
class MessageService;

class CKeyW {
public:
    CKeyW() = default;
    CKeyW(int keyIndex, int scanCode, std::string keyName)
        : m_keyIndex(keyIndex), m_scanCode(scanCode), m_keyName(std::move(keyName)) {}
    // A key is copied only by what it is (index, scan code, name), never
    // with its label and binding: say which.
    CKeyW(const CKeyW &) = delete;
    CKeyW &operator=(const CKeyW &) = delete;
    // A new key with the other's identity, an empty label and the default binding.
    static CKeyW identityOf(const CKeyW &other) { return CKeyW(other.m_keyIndex, other.m_scanCode, other.m_keyName); }
    // Takes the other's identity; label and binding keep their values.
    void takeIdentityOf(const CKeyW &other);
    virtual ~CKeyW() = default;
    // Keys come from a pool of their own: a large layout makes hundreds of
    // thousands of them at once.
    static void *operator new(std::size_t size);
    static void operator delete(void *key, std::size_t size) noexcept;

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
