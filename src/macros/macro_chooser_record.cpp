/*
 * Packs text and 32-bit numbers into a fixed byte array and reads them back. The constructor fills
 * in the request, and setChosen later overwrites the name and sets the result to 1. Numbers are
 * stored byte by byte, lowest first, so the layout does not depend on the host's byte order.
 */
#include "macro_chooser_record.h"

#include <algorithm>

namespace morva {

MacroChooserRecord::MacroChooserRecord(const std::string &title, const std::string &keyboardPath,
                                       const std::string &macroName)
{
    write32(kFlagsAt, kFlags);
    putText(kTitleAt, kTitleEnd, title);
    putText(kPathAt, kPathEnd, keyboardPath);
    putText(kNameAt, kNameZeroAt, macroName.substr(0, kMaxName));
    write32(kNameZeroAt, 0);
}

void MacroChooserRecord::setChosen(const std::string &macroName)
{
    putText(kNameAt, kNameZeroAt, macroName.substr(0, kMaxName));
    write32(kResultAt, 1);
}

std::string MacroChooserRecord::text(size_t from, size_t end) const
{
    auto first = m_bytes.begin() + static_cast<std::ptrdiff_t>(from);
    // With no zero byte in the field, find returns its end, so the text cannot run into the next
    // field.
    auto last = std::find(first, m_bytes.begin() + static_cast<std::ptrdiff_t>(end), uint8_t(0));
    return std::string(first, last);
}

void MacroChooserRecord::putText(size_t from, size_t end, const std::string &text)
{
    // Always NUL-terminated inside its field.
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(from), m_bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
    // One byte stays for the terminator: the name field, 405 to 440, holds 34 characters.
    size_t n = std::min(text.size(), end - from - 1);
    std::copy_n(text.begin(), n, m_bytes.begin() + static_cast<std::ptrdiff_t>(from));
}

uint32_t MacroChooserRecord::read32(size_t at) const
{
    return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16
           | uint32_t(m_bytes[at + 3]) << 24;
}

void MacroChooserRecord::write32(size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        m_bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace morva
