/*
 * Turns what a user enters for a keysym into a name, the value as text and the value itself.
 * keysymOfEntry() tries the text as one character first and, when it is none, as a name; both
 * paths prefer the keysym definition table's value text and fall back on hexadecimal of
 * libxkbcommon's value. An empty result means the entry is refused.
 */
#include "keysym_entry.h"

#include "app/keysym_table.h"
#include "keymap/keysym_names.h"

#include <QList>

#include <xkbcommon/xkbcommon.h>

#include <cstdio>

namespace morva {

namespace {
constexpr const char *kNoSymbol = "NoSymbol";
constexpr char32_t kLastCodePoint = 0x10FFFF;
} // namespace

std::string keysymValueText(uint32_t keysym)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(keysym));
    return text;
}

std::optional<KeysymChoice> keysymOfName(const KeysymTable &table, const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    if (const CSymbDefinition *d = table.find(name))
        return KeysymChoice{name, d->m_valueText, d->m_value};
    // Tested by name first, because libxkbcommon answers NoSymbol for unknown names too.
    if (name == kNoSymbol)
        return KeysymChoice{name, "0", 0};
    // Exact spelling only: the file keeps the name as typed, and an X server
    // reads names with their letter case.
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    return KeysymChoice{name, keysymValueText(keysym), keysym};
}

std::optional<KeysymChoice> keysymOfCharacter(const KeysymTable &table, char32_t character)
{
    if (character == 0 || character > kLastCodePoint)
        return std::nullopt;
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    const std::string name = xkbKeysymName(keysym);
    if (name.empty())
        return std::nullopt;
    // The table's text is used only when its value agrees with the character's keysym.
    if (const CSymbDefinition *d = table.find(name); d && d->m_value == keysym)
        return KeysymChoice{name, d->m_valueText, keysym};
    return KeysymChoice{name, keysymValueText(keysym), keysym};
}

std::optional<char32_t> characterOfText(const QString &text)
{
    // U+00E9 gives 0xE9. A bare U+ is too short for this branch and fails below as two characters.
    if (text.size() > 2 && text.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint code = text.mid(2).toUInt(&ok, 16);
        if (ok && code > 0 && code <= kLastCodePoint)
            return char32_t(code);
        return std::nullopt;
    }
    // Counted in code points, since a character beyond U+FFFF takes two QChars.
    const QList<uint> codes = text.toUcs4();
    if (codes.size() == 1)
        return char32_t(codes[0]);
    return std::nullopt;
}

std::optional<KeysymChoice> keysymOfEntry(const KeysymTable &table, const QString &text)
{
    // The text is not trimmed yet, so a single space counts as a character, and a lone 5 as the
    // digit.
    if (auto character = characterOfText(text))
        return keysymOfCharacter(table, *character);
    // A name is a single word; the text around it is left over from typing.
    const QString name = text.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(' ')))
        return std::nullopt;
    return keysymOfName(table, name.toLocal8Bit().toStdString());
}

bool looksLikeKeysymName(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        // isLetterOrNumber() also accepts letters outside ASCII, hence the separate limit.
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

} // namespace morva
