#pragma once
// Handles to scene objects. A handle remembers the object's scene, slot and generation; once the
// object is destroyed (at the end of the frame in which Destroy was called) the slot's
// generation moves on and every handle to it resolves to nullptr. A handle asks the scene it was
// made in, whichever engine is current; it must not be read after that scene is gone.
#include <cstdint>
#include <type_traits>

namespace engine {

// A slot in a pool and the generation the slot had; the tag keeps ids of different pools apart.
template <class Tag>
struct SlotId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    constexpr bool valid() const { return index != UINT32_MAX; }
    constexpr bool operator==(const SlotId&) const = default;
};

using ObjectId = SlotId<struct ObjectTag>;

class GameObject;
class Component;
class Scene;

namespace detail {
ObjectId IdOf(const GameObject* o);
ObjectId IdOf(const Component* c);
const Scene* SceneOf(const GameObject* o);
const Scene* SceneOf(const Component* c);
// The live object under id in scene, or nullptr when it is gone.
GameObject* Resolve(const Scene& scene, ObjectId id);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {  // NOLINT: implicit so fields can be assigned from pointers
        if (p) {
            id_ = detail::IdOf(p);
            scene_ = detail::SceneOf(p);
        }
    }
    Ref(T& r) : Ref(&r) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : ptr_(o.get()) {  // NOLINT
        if (ptr_) {
            id_ = o.id_;
            scene_ = o.scene_;
        }
    }

    T* get() const { return (ptr_ && detail::Resolve(*scene_, id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() {
        ptr_ = nullptr;
        id_ = {};
        scene_ = nullptr;
    }

    // Two handles are equal when they resolve to the same live thing (both gone counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;

    T* ptr_ = nullptr;
    ObjectId id_{};
    const Scene* scene_ = nullptr;  // set whenever ptr_ is
};

}  // namespace engine
