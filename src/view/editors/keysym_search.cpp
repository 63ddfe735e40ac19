/*
 * Holds the two search states as static objects, created on first use and shared by later callers,
 * and answers which names belong to a character set and which character a search text means.
 */
#include "keysym_search.h"

#include "app/keysym_table.h"

namespace morva {

KeysymSearchState &keysymPageSearch()
{
    static KeysymSearchState state;
    return state;
}

KeysymSearchState &keysymDialogSearch()
{
    static KeysymSearchState state;
    return state;
}

QStringList keysymNamesOfCharset(const KeysymTable &table, int charset)
{
    QStringList names;
    for (const auto &[name, definition] : table.definitions()) {
        if (definition.m_charsetIndex == charset)
            names << QString::fromLocal8Bit(name);
    }
    return names;
}

std::optional<char32_t> searchedCharacter(const QString &text)
{
    if (text.size() > 2 && text.startsWith("U+", Qt::CaseInsensitive)) {
        bool ok = false;
        uint code = text.mid(2).toUInt(&ok, 16);
        // Zero and values beyond Unicode are refused: "U+20AC" gives 0x20AC, "U+110000" gives
        // nothing.
        if (ok && code > 0 && code <= 0x10FFFF)
            return char32_t(code);
        return std::nullopt;
    }
    const QList<uint> codes = text.toUcs4();
    if (codes.size() == 1 && codes[0] > 0x7F)
        return char32_t(codes[0]);
    return std::nullopt;
}

} // namespace morva
