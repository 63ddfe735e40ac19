/*
 * Derives a key's cap text from its binding and puts it in place of the key names in a list.
 */
#include "cap_names.h"

#include "app/keysym_table.h"
#include "binding/xsym.h"
#include "document/morva_doc.h"
#include "keymap/keysym_names.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

std::string capCharacter(const CXsym &binding)
{
    uint32_t plain = keysymValue(binding.m_valueText[0]);
    const uint32_t shifted = keysymValue(binding.m_valueText[1]);
    // Only a case pair takes the shifted keysym: a with A gives A, while 1 with ! stays 1.
    if (shifted != 0 && shifted != plain && xkb_keysym_to_upper(plain) == shifted)
        plain = shifted;
    return keysymGlyph(plain).toLocal8Bit().toStdString();
}

void nameKeysAsCaps(const CMorvaDoc &doc, std::vector<KeyNotCarried> &keys,
                    const std::function<std::string(const std::string &)> &keyWord)
{
    for (KeyNotCarried &key : keys) {
        const CKeyW *onKeyboard = doc.keyOfScanCode(key.scanCode);
        const std::string cap = onKeyboard ? capCharacter(onKeyboard->m_binding) : std::string();
        // A lone space would not show in a message, so it takes the word too.
        key.keyName = cap.empty() || cap == " " ? keyWord(key.keyName) : cap;
    }
}

} // namespace morva
