#include "x_keymap.h"

#include "app/keysym_table.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "platform/printable_text.h"
#include "platform/x_scan_codes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace morva {

namespace {
bool isKeysymName(const std::string &name)
{
    // The digits are keysyms "0" to "9" to both xmodmap and XKB; longer
    // numbers would be read as keysym values.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return true;
    if (name.empty() || name == "NoSymbol" || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
} // namespace

XKeymap xKeymapOf(const CMorvaDoc &doc)
{
    XKeymap map;
    for (const auto &key : doc.keys()) {
        const uint32_t keycode = xKeycodeFromScanCode(key.m_scanCode);
        if (keycode == 0) {
            map.unmapped.push_back(key.m_keyName.empty() ? scanCodeText(key.m_scanCode) : key.m_keyName);
            continue;
        }
        XKey x;
        x.keycode = keycode;
        x.scanCode = key.m_scanCode;
        x.keyName = key.m_keyName;
        for (size_t c = 0; c < x.columns.size(); ++c) {
            x.columns[c].value = keysymValue(key.m_binding.m_valueText[c]);
            x.columns[c].name = key.m_binding.m_keysymName[c];
        }
        for (size_t m = 0; m < kXModifierBindings.size(); ++m) {
            if (key.m_binding.isSet(kXModifierBindings[m]))
                x.modifiers = static_cast<uint8_t>(x.modifiers | (1u << m));
        }
        x.repeat = key.m_binding.isSet(ModRepeat);
        map.keys.push_back(std::move(x));
    }
    std::stable_sort(map.keys.begin(), map.keys.end(), [](const XKey &a, const XKey &b) { return a.keycode < b.keycode; });
    return map;
}

std::string leftOutComments(const XKeymap &map, const std::string &commentMark)
{
    std::string text;
    for (const std::string &key : map.unmapped)
        text += commentMark + " The key " + printableText(key) + " has no X keycode and is left out.\n";
    return text;
}

std::string keysymText(const XKeysym &keysym)
{
    if (keysym.value == 0)
        return "NoSymbol";
    if (isKeysymName(keysym.name))
        return keysym.name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", keysym.value);
    return hex;
}

} // namespace morva
