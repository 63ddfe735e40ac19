#pragma once
// The little-endian archive the layout file is written in: 32-bit integers
// and length-prefixed strings.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace morva {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArchiveReader {
public:
    explicit ArchiveReader(const std::string &bytes) : m_bytes(bytes) {}
    int32_t readInt32();
    uint32_t readUInt32() { return static_cast<uint32_t>(readInt32()); }
    std::string readRaw(size_t count);
    // A string in any prefix form; the wide form comes back in the locale's
    // encoding.
    std::string readString();
    size_t remaining() const { return m_bytes.size() - m_pos; }
    // Fails with the end-of-file error unless count records of at least
    // recordSize bytes can still follow.
    void requireRecords(uint64_t count, size_t recordSize) const;

private:
    uint8_t readByte();
    uint16_t readUInt16();
    uint64_t readLength(bool &wide);
    const std::string &m_bytes;
    size_t m_pos = 0;
};

class ArchiveWriter {
public:
    void writeInt32(int32_t v);
    void writeString(const std::string &text);
    const std::string &bytes() const { return m_bytes; }

private:
    void writeUInt16(uint16_t v);
    std::string m_bytes;
};

} // namespace morva
