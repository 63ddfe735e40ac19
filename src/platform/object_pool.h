#pragma once
// ObjectPool: memory for the objects of one class of which an open makes
// hundreds of thousands (the keys of a large layout), carved from blocks that
// grow to 2 MB and then come from large_blocks.h, backed by huge pages. Freed
// objects are reused; when the last one is freed (the document emptied)
// every block goes back to the system.
#include <cstddef>
#include <mutex>
#include <vector>

namespace morva {

class ObjectPool {
public:
    explicit ObjectPool(std::size_t objectSize);
    ObjectPool(const ObjectPool &) = delete;
    ObjectPool &operator=(const ObjectPool &) = delete;
    ~ObjectPool();

    // A size other than the pool's (a derived class) goes to operator new;
    // free must then be given the same size.
    void *allocate(std::size_t size);
    void free(void *object, std::size_t size) noexcept;

    std::size_t liveObjects() const;
    std::size_t blockCount() const;
    // False in the sanitizer builds, where every object is a heap block.
    static bool pooling();

private:
    struct Block {
        char *begin;
        std::size_t bytes;
    };
    void addBlock();
    void releaseBlocks() noexcept;

    const std::size_t m_objectSize;
    mutable std::mutex m_mutex;
    std::vector<Block> m_blocks;
    void *m_freeList = nullptr;
    char *m_next = nullptr;
    char *m_limit = nullptr;
    std::size_t m_live = 0;
};

} // namespace morva
