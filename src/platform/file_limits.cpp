/*
 * Holds a byte limit for each kind of file and compares it with the size stat reports, without
 * opening the file.
 */
#include "platform/file_limits.h"

#include <sys/stat.h>

namespace morva {

namespace {
constexpr uint64_t kKiB = 1024, kMiB = 1024 * kKiB;
} // namespace

uint64_t sizeLimit(FileKind kind)
{
    switch (kind) {
    case FileKind::Keyboard: return 1 * kMiB;
    case FileKind::Layout: return 256 * kKiB;
    case FileKind::LabelFile: return 1 * kMiB;
    case FileKind::MacroStore: return 4 * kMiB;
    case FileKind::KeysymTable: return 1 * kMiB;
    case FileKind::LayoutTable: return 256 * kKiB;
    case FileKind::Help: return 4 * kMiB;
    case FileKind::Bundle: return 4 * kMiB;
    case FileKind::WindowsLayout: return 1 * kMiB;
    case FileKind::PhysicalLayout: return 1 * kMiB;
    }
    // Reached only by a value outside the enum.
    return 0;
}

std::optional<uint64_t> sizeOverLimit(const std::string &path, FileKind kind)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto size = static_cast<uint64_t>(st.st_size);
    // The limit itself still passes: a Layout of 262144 bytes gives nothing, one of 262145 gives
    // its size.
    if (size <= sizeLimit(kind))
        return std::nullopt;
    return size;
}

} // namespace morva
