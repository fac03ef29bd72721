#include "engine/BlockPool.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// Size classes of 16 bytes up to 16 KiB (a particle system with its particles is a few KiB);
// larger requests go straight to the heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kBlockPoolMaxSize / kGranule + 1;
// A class with no free block carves a new one from the current chunk; a chunk is this big
// unless a reservation asks for more.
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct Pool {
    std::array<FreeNode*, kClasses> free{};
    char* next = nullptr;  // the unused rest of the current chunk
    std::size_t left = 0;
    // Every chunk lives as long as the process: its blocks circulate on the free lists.
    std::vector<void*> chunks;
    BlockPoolStats stats;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

void NewChunk(Pool& pool, std::size_t bytes) {
    // What is left of the old chunk goes to the free lists in the largest blocks it holds, so a
    // reservation wastes nothing.
    while (pool.left >= kGranule) {
        std::size_t c = std::min(pool.left / kGranule, kClasses - 1);
        auto* n = reinterpret_cast<FreeNode*>(pool.next);
        n->next = pool.free[c];
        pool.free[c] = n;
        pool.next += c * kGranule;
        pool.left -= c * kGranule;
    }
    bytes = (bytes + kGranule - 1) / kGranule * kGranule;
    pool.chunks.push_back(::operator new(bytes));
    pool.next = static_cast<char*>(pool.chunks.back());
    pool.left = bytes;
    pool.stats.chunkBytes += bytes;
    ++pool.stats.chunks;
}
}  // namespace

void* BlockAlloc(std::size_t size) {
    std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) return ::operator new(size);
    Pool& pool = ThePool();
    FreeNode*& head = pool.free[c];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    const std::size_t bytes = c * kGranule;
    if (pool.left < bytes) NewChunk(pool, kChunkBytes);
    void* p = pool.next;
    pool.next += bytes;
    pool.left -= bytes;
    pool.stats.carvedBytes += bytes;
    return p;
}

void BlockFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    Pool& pool = ThePool();
    n->next = pool.free[c];
    pool.free[c] = n;
}

void BlockReserve(std::size_t bytes) {
    Pool& pool = ThePool();
    if (pool.left < bytes) NewChunk(pool, std::max(bytes, kChunkBytes));
}

BlockPoolStats BlockStats() {
    BlockPoolStats s = ThePool().stats;
    s.unusedBytes = ThePool().left;
    return s;
}

}  // namespace engine
