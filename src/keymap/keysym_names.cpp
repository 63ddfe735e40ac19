/*
 * Translates between keysyms, their names and their characters through libxkbcommon, with a table
 * of dead keys for glyphs where it gives no character. Failures come back as an empty string, an
 * empty optional or 0.
 */
#include "keysym_names.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

namespace {
constexpr DeadKey kDeadKeys[] = {
#include "dead_keys.inc"
};

// Leaves out the control ranges below 0x20 and from 0x7F to 0x9F; the space counts as printable.
bool printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }
} // namespace

std::string xkbKeysymName(uint32_t keysym)
{
    char name[64];
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? std::string(name) : std::string();
}

char32_t keysymCharacter(uint32_t keysym)
{
    return xkb_keysym_to_utf32(keysym);
}

std::optional<uint32_t> xkbKeysymFromName(const std::string &name)
{
    // libxkbcommon also reads "0x..." as a value; that is no name.
    if (name.size() > 1 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'))
        return std::nullopt;
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    return keysym;
}

uint32_t xkbKeysymOfCharacter(char32_t character)
{
    return xkb_utf32_to_keysym(character);
}

std::span<const DeadKey> deadKeys() { return kDeadKeys; }

QString keysymGlyph(uint32_t keysym)
{
    const char32_t c = keysymCharacter(keysym);
    // A keysym with a control character, such as Return, gets an empty glyph and does not go on to
    // the dead keys.
    if (c != 0)
        return printable(c) ? QString::fromUcs4(&c, 1) : QString();
    for (const DeadKey &dead : kDeadKeys) {
        if (dead.keysym == keysym)
            return QString::fromUcs4(dead.accent);
    }
    return QString();
}

} // namespace morva
