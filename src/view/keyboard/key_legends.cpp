#include "key_legends.h"

#include "app/keysym_table.h"

#include <xkbcommon/xkbcommon.h>

namespace morva {

namespace {
constexpr int kShortNameLength = 4;

QString legendOf(const std::string &valueText, const std::string &name)
{
    const uint32_t keysym = keysymValue(valueText);
    if (keysym == 0 || name == "NoSymbol")
        return QString();
    const char32_t character = xkb_keysym_to_utf32(keysym);
    // Printable characters as they are; control characters and keysyms
    // without a character (Escape, Shift_L) by a short name.
    if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0)) {
        const char32_t one[1] = {character};
        return QString::fromUcs4(one, 1);
    }
    const QString full = QString::fromLocal8Bit(name);
    return full.size() <= kShortNameLength + 1 ? full : full.left(kShortNameLength);
}
} // namespace

KeyLegends keyLegends(const CXsym &binding)
{
    KeyLegends legends;
    for (size_t column = 0; column < legends.size(); ++column)
        legends[column] = legendOf(binding.m_valueText[column], binding.m_keysymName[column]);
    // A column that repeats another says nothing new: X servers copy
    // columns 1 and 2 into 3 and 4, and a key without a shifted keysym
    // repeats its first.
    if (legends[3] == legends[1])
        legends[3].clear();
    if (legends[2] == legends[0])
        legends[2].clear();
    if (legends[1] == legends[0])
        legends[1].clear();
    return legends;
}

} // namespace morva
