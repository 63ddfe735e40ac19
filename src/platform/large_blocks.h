#pragma once
// Memory for the largest arrays an open fills at once: the lines of a 16 MB
// keyboard file, a million macro bindings. A block of 2 MB or more is mapped
// on its own and the kernel is asked to back it with transparent huge pages,
// so that filling it costs one page fault per 2 MB instead of one per 4 KB;
// on a virtual machine those faults were half the time of such an open.
// Smaller blocks, all that an ordinary keyboard needs, come from the heap.
#include <cstddef>
#include <new>
#include <vector>

namespace morva {

// Throws std::bad_alloc when no memory is left, like operator new.
void *allocateLargeBlock(std::size_t bytes);
// bytes is what was asked of allocateLargeBlock for this block.
void freeLargeBlock(void *block, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "blocks are aligned as operator new aligns");
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(allocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { freeLargeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeBlockAllocator<U> &) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

} // namespace morva
