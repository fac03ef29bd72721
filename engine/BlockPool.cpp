#include "engine/BlockPool.h"

#include <array>

namespace engine {

namespace {
// Size classes of 16 bytes up to 16 KiB (a particle system with its particles is a few KiB);
// larger requests go straight to the heap.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kBlockPoolMaxSize / kGranule + 1;
struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}
}  // namespace

void* BlockAlloc(std::size_t size) {
    std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) return ::operator new(size);
    FreeNode*& head = FreeLists()[c];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(c* kGranule);
}

void BlockFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = FreeLists()[c];
    FreeLists()[c] = n;
}

}  // namespace engine
