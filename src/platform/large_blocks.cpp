#include "large_blocks.h"

#include "address_sanitizer.h"

#include <cstdint>
#include <sys/mman.h>

namespace morva {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The sanitizers check heap blocks only; under them every block is one.
constexpr bool kMapLargeBlocks = !kUnderAddressSanitizer;

bool mapped(std::size_t bytes) { return kMapLargeBlocks && bytes >= kHugePage; }

std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }
} // namespace

void *allocateLargeBlock(std::size_t bytes)
{
    if (!mapped(bytes))
        return ::operator new(bytes);
    // Map one huge page more than needed and unmap the ends, so that the
    // block starts on a huge page boundary.
    const std::size_t size = roundedUp(bytes);
    void *map = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start)
        munmap(map, aligned - start);
    if (const std::size_t tail = start + size + kHugePage - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    // Advice only: where huge pages are off, the block is ordinary memory.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void freeLargeBlock(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (!mapped(bytes)) {
        ::operator delete(block);
        return;
    }
    munmap(block, roundedUp(bytes));
}

} // namespace morva
