#pragma once
// Recycled memory for the objects a level makes and drops again and again: scene objects,
// their components and child lists, routine frames. A freed block goes on the free list of its
// size class and the next request of that class takes it back, so once a level has warmed up,
// spawning and destroying traffic does not reach the heap. A class with no free block carves a
// new one from a big chunk taken ahead; a level reserves enough of it at its start (BlockReserve),
// so even the first level of a process makes no heap allocation in play. Main thread only, like
// the scene.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Requests up to this size are recycled; bigger ones go to the heap every time.
inline constexpr std::size_t kBlockPoolMaxSize = 16384;

void* BlockAlloc(std::size_t size);
void BlockFree(void* p, std::size_t size) noexcept;
// Makes sure at least `bytes` can be carved into new blocks without going to the heap.
void BlockReserve(std::size_t bytes);

struct BlockPoolStats {
    std::size_t chunks = 0, chunkBytes = 0;  // taken from the heap
    std::size_t carvedBytes = 0;             // handed out as new blocks (not counting reuse)
    std::size_t unusedBytes = 0;             // left in the current chunk
};
BlockPoolStats BlockStats();

// A standard allocator over the blocks, for containers that live and die with scene objects.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockAlloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage is recycled: for lists that scene objects fill as they are made.
template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

// Class-level operators that route `new T` / `delete p` of a class and its subclasses to the blocks.
#define ENGINE_BLOCK_ALLOCATED                                     \
    static void* operator new(std::size_t n) {                     \
        return ::engine::BlockAlloc(n);                            \
    }                                                              \
    static void operator delete(void* p, std::size_t n) noexcept { \
        ::engine::BlockFree(p, n);                                 \
    }

}  // namespace engine
