/*
 * Reads and writes little-endian integers and length-prefixed strings. The reader only refers to
 * the bytes it is given, so they must outlive it; each read checks what remains before it moves
 * the position, and throws ArchiveError when too little is left. A string's length takes one, two,
 * four or eight bytes, where the largest value of one size means that the next size follows. The
 * writer picks the shortest form that reads back unambiguously and never writes wide strings.
 */
#include "archive.h"

#include <QString>

namespace morva {

namespace {
[[noreturn]] void endOfFile() { throw ArchiveError("unexpected end of file"); }
} // namespace

uint8_t ArchiveReader::readByte()
{
    if (remaining() < 1)
        endOfFile();
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

uint16_t ArchiveReader::readUInt16()
{
    if (remaining() < 2)
        endOfFile();
    uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(m_bytes[m_pos]) | (static_cast<uint8_t>(m_bytes[m_pos + 1]) << 8));
    m_pos += 2;
    return v;
}

int32_t ArchiveReader::readInt32()
{
    if (remaining() < 4)
        endOfFile();
    uint32_t v = 0;
    // The highest byte goes in first: 78 56 34 12 in the archive gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(m_bytes[m_pos + static_cast<size_t>(i)]);
    m_pos += 4;
    return static_cast<int32_t>(v);
}

std::string ArchiveReader::readRaw(size_t count)
{
    if (remaining() < count)
        endOfFile();
    std::string out = m_bytes.substr(m_pos, count);
    m_pos += count;
    return out;
}

void ArchiveReader::requireRecords(uint64_t count, size_t recordSize) const
{
    // Dividing avoids a product that could overflow: with 10 bytes left and 4-byte records, a
    // count of 2 passes and 3 fails.
    if (recordSize && count > remaining() / recordSize)
        endOfFile();
}

uint64_t ArchiveReader::readLength(bool &wide)
{
    uint8_t b = readByte();
    if (b < 0xFF)
        return b;
    uint16_t w = readUInt16();
    // 0xFFFE marks 16-bit text; the length then starts over at one byte and counts UTF-16 units,
    // not bytes.
    if (w == 0xFFFE) {
        wide = true;
        b = readByte();
        if (b < 0xFF)
            return b;
        w = readUInt16();
    }
    if (w < 0xFFFF)
        return w;
    uint32_t d = readUInt32();
    if (d < 0xFFFFFFFFu)
        return d;
    uint64_t lo = readUInt32();
    uint64_t hi = readUInt32();
    return lo | (hi << 32);
}

std::string ArchiveReader::readString()
{
    bool wide = false;
    uint64_t length = readLength(wide);
    uint64_t bytes = wide ? length * 2 : length;
    // length is tested by itself because doubling it can wrap: 2^63 units would give 0 bytes.
    if (length > remaining() || bytes > remaining())
        endOfFile();
    std::string raw = readRaw(static_cast<size_t>(bytes));
    if (!wide)
        return raw;
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    for (size_t i = 0; i < utf16.size(); ++i)
        utf16[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size())).toLocal8Bit().toStdString();
}

void ArchiveWriter::writeUInt16(uint16_t v)
{
    m_bytes += static_cast<char>(v & 0xFF);
    m_bytes += static_cast<char>(v >> 8);
}

void ArchiveWriter::writeInt32(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        m_bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void ArchiveWriter::writeString(const std::string &text)
{
    uint64_t n = text.size();
    if (n < 0xFF) {
        m_bytes += static_cast<char>(n);
    } else if (n < 0xFFFE) {
        m_bytes += '\xFF';
        writeUInt16(static_cast<uint16_t>(n));
    } else if (n < 0xFFFFFFFFu) {
        // A length of 65534 already comes here, since 0xFFFE in the two-byte place would read as
        // the wide mark.
        m_bytes += '\xFF';
        writeUInt16(0xFFFF);
        writeInt32(static_cast<int32_t>(n));
    } else {
        m_bytes += '\xFF';
        writeUInt16(0xFFFF);
        writeInt32(-1);
        writeInt32(static_cast<int32_t>(n & 0xFFFFFFFFu));
        writeInt32(static_cast<int32_t>(n >> 32));
    }
    m_bytes += text;
}

} // namespace morva
