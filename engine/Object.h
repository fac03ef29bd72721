#pragma once
// Scene objects and their transforms. A GameObject is owned by its Scene; code elsewhere holds
// Ref<GameObject> handles. The transform is embedded in the object.
//
// Transforms are 2D with depth: position x, y (z is carried but not drawn), a rotation about
// the screen axis (rotation.z), and x/y rotations that drawing shows as a foreshortening of
// the sprite (enough for card flips). Parent scale and z rotation apply to children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Scene;
class GameObject;

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 position() const;  // world
    void SetPosition(Vec3 p);
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 worldScale() const;                       // world scale (product of the chain)
    Vec3 rotation() const { return localEuler_; }  // local, degrees
    void SetEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localRotation() const { return localEuler_; }
    void SetLocalRotation(Vec3 e) { localEuler_ = e; }
    float rotationZ() const;  // world rotation about z, degrees
    void SetRotationZ(float worldDegrees);

    // Moves in the object's own frame: d is turned by rotationZ before it is added.
    void Translate(Vec3 d);
    // World <-> local of this transform (includes its own position, rotation and scale).
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 up() const;     // world direction of local +y
    Vec3 right() const;  // world direction of local +x

    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_[size_t(i)]; }
    // A direct child by name, or a path "a/b/c" of child names.
    Transform* Find(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& t) const;  // t itself or an ancestor

    GameObject& owner() const { return *owner_; }

private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*, BlockAllocator<Transform*>> children_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_{};
};

class GameObject {
public:
    ENGINE_BLOCK_ALLOCATED
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";

    ObjectId id() const { return id_; }
    bool shownSelf() const { return shownSelf_; }
    bool shownInTree() const { return shownInTree_; }
    void SetShown(bool on);
    // Destroy was called; the object stays readable until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Runs OnCreated at once (and OnShown when the object is active in the hierarchy).
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* FindOwn() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
        return nullptr;
    }
    template <class T>
    void FindAllOwn(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
    }
    // This object first, then its children depth first.
    template <class T>
    T* FindBelow(bool includeInactive = false) const {
        if (!includeInactive && !shownInTree_) return nullptr;
        if (auto* t = FindOwn<T>()) return t;
        for (Transform* child : transform_.children_)
            if (auto* t = child->owner().template FindBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAllBelow(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !shownInTree_) return;
        FindAllOwn<T>(out);
        for (Transform* child : transform_.children_)
            child->owner().template FindAllBelow<T>(out, includeInactive);
    }
    template <class T>
    T* FindAbove() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->owner().template FindOwn<T>()) return c;
        return nullptr;
    }

    bool HasTag(std::string_view t) const { return tag == t; }

    using ComponentList = std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string objectName);

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();  // recompute shownInTree for this subtree, firing hooks

    Scene* scene_;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>> components_;
    ObjectId id_{};
    uint64_t serial_ = 0;  // creation order
    bool shownSelf_ = true;
    bool shownInTree_ = true;
    bool destroyed_ = false;
};

}  // namespace engine
