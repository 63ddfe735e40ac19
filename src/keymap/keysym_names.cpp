#include "keysym_names.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

namespace {
constexpr DeadKey kDeadKeys[] = {
#include "dead_keys.inc"
};

// Windows layouts name dead keys by a spacing accent; the mark it stands
// for finds the dead keysym. The first row of a mark is the one written.
struct SpacingAccent {
    char32_t spacing, mark;
};
constexpr SpacingAccent kSpacingAccents[] = {
    {0x60, 0x300},   {0xb4, 0x301},   {0x5e, 0x302},  {0x7e, 0x303},  {0xaf, 0x304},  {0x2d8, 0x306},
    {0x2d9, 0x307},  {0xa8, 0x308},   {0x2da, 0x30a}, {0x2dd, 0x30b}, {0x2c7, 0x30c}, {0xb8, 0x327},
    {0x2db, 0x328},  {0x37a, 0x345},  {0x309b, 0x3099}, {0x309c, 0x309a},
    // Read, never written.
    {0x27, 0x301},   {0x22, 0x308},   {0x2c6, 0x302}, {0x2dc, 0x303}, {0x2c9, 0x304}, {0xb0, 0x30a},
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

uint32_t keysymUpper(uint32_t keysym) { return xkb_keysym_to_upper(keysym); }

std::span<const DeadKey> deadKeys() { return kDeadKeys; }

char32_t deadKeyCharacter(uint32_t keysym)
{
    for (const DeadKey &dead : kDeadKeys) {
        if (dead.keysym != keysym)
            continue;
        for (const SpacingAccent &accent : kSpacingAccents) {
            if (accent.mark == dead.accent[1])
                return accent.spacing;
        }
        return dead.accent[1];
    }
    return 0;
}

uint32_t deadKeysymOfCharacter(char32_t character)
{
    char32_t mark = character;
    for (const SpacingAccent &accent : kSpacingAccents) {
        if (accent.spacing == character) {
            mark = accent.mark;
            break;
        }
    }
    for (const DeadKey &dead : kDeadKeys) {
        if (dead.accent[1] == mark)
            return dead.keysym;
    }
    return 0;
}

QString deadKeyAccent(uint32_t keysym)
{
    const char32_t character = deadKeyCharacter(keysym);
    if (character == 0)
        return QString();
    // A mark without a spacing form is shown on its circle, as the caps draw it.
    if (QChar::category(character) == QChar::Mark_NonSpacing) {
        const char32_t onCircle[] = {0x25CC, character};
        return QString::fromUcs4(onCircle, 2);
    }
    return QString::fromUcs4(&character, 1);
}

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
