/*
 * Hands out slots of one size, first from a list threaded through the freed slots, then by moving
 * a pointer through the newest block, and adds a block when that one is used up. Requests of
 * another size bypass both the blocks and the live count. One mutex is held while allocate and
 * free change this state, so addBlock does not lock it again.
 */
#include "object_pool.h"

#include "address_sanitizer.h"
#include "large_blocks.h"

#include <new>

namespace morva {

namespace {
// A keyboard of a hundred keys takes one small block; a large one soon
// reaches blocks of one huge page each.
constexpr std::size_t kFirstBlockObjects = 64;
constexpr std::size_t kLargestBlock = std::size_t{2} << 20;

// Under the sanitizers each object is its own heap block, so that a use
// after free is caught.
constexpr bool kPooled = !kUnderAddressSanitizer;

// A slot holds at least a pointer, since a freed one stores the link to the next, and is rounded
// up to keep its neighbours aligned: with an alignment of 16, 40 bytes become 48.
std::size_t slotSize(std::size_t objectSize)
{
    const std::size_t align = alignof(std::max_align_t);
    const std::size_t size = objectSize < sizeof(void *) ? sizeof(void *) : objectSize;
    return (size + align - 1) / align * align;
}
} // namespace

bool ObjectPool::pooling() { return kPooled; }

ObjectPool::ObjectPool(std::size_t objectSize) : m_objectSize(objectSize) {}

ObjectPool::~ObjectPool() { releaseBlocks(); }

void *ObjectPool::allocate(std::size_t size)
{
    if (size != m_objectSize)
        return ::operator new(size);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!kPooled) {
        void *object = ::operator new(size);
        ++m_live;
        return object;
    }
    void *object;
    if (m_freeList) {
        object = m_freeList;
        m_freeList = *static_cast<void **>(m_freeList);
    } else {
        // Both pointers are null before the first block and after a release, so this also covers
        // an empty pool.
        if (m_next == m_limit)
            addBlock();
        object = m_next;
        m_next += slotSize(m_objectSize);
    }
    ++m_live;
    return object;
}

void ObjectPool::free(void *object, std::size_t size) noexcept
{
    if (!object)
        return;
    if (size != m_objectSize) {
        ::operator delete(object);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!kPooled) {
        ::operator delete(object);
        --m_live;
        return;
    }
    *static_cast<void **>(object) = m_freeList;
    m_freeList = object;
    if (--m_live == 0)
        releaseBlocks();
}

std::size_t ObjectPool::liveObjects() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live;
}

std::size_t ObjectPool::blockCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocks.size();
}

void ObjectPool::addBlock()
{
    const std::size_t slot = slotSize(m_objectSize);
    std::size_t bytes = m_blocks.empty() ? kFirstBlockObjects * slot : m_blocks.back().bytes * 2;
    if (bytes > kLargestBlock)
        bytes = kLargestBlock > slot ? kLargestBlock : slot;
    // Reserving first means push_back cannot throw and lose the block just allocated.
    m_blocks.reserve(m_blocks.size() + 1);
    auto *begin = static_cast<char *>(allocateLargeBlock(bytes));
    m_blocks.push_back({begin, bytes});
    m_next = begin;
    // Ends on a whole slot so that m_next meets the limit exactly: 2 MB holds 43690 slots of 48
    // bytes, and the last 32 bytes stay unused.
    m_limit = begin + bytes / slot * slot;
}

void ObjectPool::releaseBlocks() noexcept
{
    for (const Block &block : m_blocks)
        freeLargeBlock(block.begin, block.bytes);
    m_blocks.clear();
    m_freeList = nullptr;
    m_next = m_limit = nullptr;
}

} // namespace morva
