#include "gettext_catalog.h"

#include "platform/file_transaction.h"

#include <cstdint>

namespace morva {

namespace {
constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderSize = 28;
// A catalog of xkeyboard-config is some hundred kilobytes; a file far larger
// is no catalog of a package.
constexpr size_t kMaxCatalog = 64 * 1024 * 1024;

class Reader {
public:
    Reader(const std::string &bytes, bool swapped) : m_bytes(bytes), m_swapped(swapped) {}
    bool word(size_t at, uint32_t &value) const
    {
        if (at > m_bytes.size() || m_bytes.size() - at < 4)
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(m_bytes.data() + at);
        value = m_swapped ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                          : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        return true;
    }
    // The string of table entry i: its length and offset, the bytes inside
    // the catalog. Up to the first NUL: a plural's first form.
    bool entry(uint32_t table, uint32_t i, std::string &text) const
    {
        uint32_t length = 0, offset = 0;
        const size_t at = size_t(table) + size_t(i) * 8;
        if (!word(at, length) || !word(at + 4, offset) || offset > m_bytes.size() || m_bytes.size() - offset < length)
            return false;
        text.assign(m_bytes.data() + offset, length);
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        return true;
    }

private:
    const std::string &m_bytes;
    bool m_swapped;
};
} // namespace

GettextCatalog GettextCatalog::parse(const std::string &bytes)
{
    GettextCatalog catalog;
    if (bytes.size() < kHeaderSize)
        return catalog;
    uint32_t magic = 0;
    Reader(bytes, false).word(0, magic);
    const bool swapped = magic != kMagic;
    const Reader reader(bytes, swapped);
    uint32_t count = 0, originals = 0, translations = 0;
    reader.word(0, magic);
    if (magic != kMagic || !reader.word(8, count) || !reader.word(12, originals) || !reader.word(16, translations))
        return catalog;
    // Each entry takes 16 bytes of the tables: no more entries than that.
    if (count > bytes.size() / 16)
        return catalog;
    for (uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!reader.entry(originals, i, original) || !reader.entry(translations, i, translation))
            continue;
        // The empty text holds the catalog's own header; a context
        // ("context\x04text") is no text of the interface.
        if (original.empty() || translation.empty() || original.find('\x04') != std::string::npos)
            continue;
        catalog.m_translations.emplace(std::move(original), std::move(translation));
    }
    return catalog;
}

bool GettextCatalog::load(const std::string &path)
{
    std::string bytes;
    if (readFile(path, bytes, kMaxCatalog) != ReadResult::Read)
        return false;
    *this = parse(bytes);
    return !empty();
}

std::string GettextCatalog::translate(const std::string &text) const
{
    const auto found = m_translations.find(text);
    return found == m_translations.end() ? text : found->second;
}

std::string gettextCatalogPath(const std::string &localeDir, const std::string &language, const std::string &domain)
{
    return localeDir + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
}

} // namespace morva
