#pragma once
// The one scene of an Engine. It owns every GameObject (their memory comes from the block pool,
// so spawning in play does not reach the heap once it has warmed up), keeps them in creation
// order, and removes destroyed objects at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // A template is a recipe that builds an object tree and returns its root.
    using Template = std::function<GameObject&(Scene&, GameObject* parent)>;
    // Builds the template and places its root at a world position.
    GameObject& BuildFrom(const Template& t, Vec3 position, GameObject* parent = nullptr);

    // Marks the object and its children destroyed; they are removed at the end of the frame
    // (handles resolve to nullptr from then on). IsDestroyed() is true at once.
    void Destroy(GameObject& obj);
    void Destroy(GameObject* obj) {
        if (obj) Destroy(*obj);
    }

    // First active object, in creation order, with a T component.
    template <class T>
    T* FindFirstOfType() const {
        for (const auto& o : objects_)
            if (o->shownInTree() && !o->IsDestroyed())
                if (auto* t = o->FindOwn<T>()) return t;
        return nullptr;
    }
    template <class T>
    void FindAllOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_)
            if ((includeInactive || o->shownInTree()) && !o->IsDestroyed()) o->FindAllOwn<T>(out);
    }
    GameObject* Find(std::string_view name) const;     // first active object so named
    GameObject* FindAny(std::string_view name) const;  // first active, else first of any
    // "A/b/c": the first object named A (active first), then its child path b/c.
    GameObject* FindPath(std::string_view path) const;

    template <class F>
    void ForEachObject(F&& fn) const {
        for (size_t i = 0; i < objects_.size(); ++i) fn(*objects_[i]);
    }
    size_t objectCount() const { return objects_.size(); }

    GameObject* Resolve(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

    Engine& engine() const { return engine_; }

    // Frame phases run by Engine::Frame.
    // With `only` set, just the components on that object run (the game is paused).
    void RunStartAndUpdate(uint64_t frame, ObjectId only = {});
    void RunLateUpdate(uint64_t frame, ObjectId only = {});
    void FlushDestroyed();
    void SendApplicationQuit();
    // Engine shutdown: destroys every object now, children before parents, running OnHidden
    // and OnDestroy as Destroy would at the end of a frame; the scene is empty afterwards.
    void Clear();

    // Every live component in creation order (the engine's subsystems walk this).
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class GameObject;
    // Where a handle looks its object up; the object itself is owned by objects_.
    struct Slot {
        GameObject* object = nullptr;
        uint32_t generation = 1;
    };

    void RegisterComponent(Component* c);
    void DeleteTree(GameObject* obj);
    static bool Due(const Component& c, bool started, uint64_t frame);

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    // The owners, in creation order. An object unlinked by the flush stays here (serial 0)
    // until the flush erases it, after the component list has let go of its components.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    std::vector<ObjectId> pendingDestroy_;
    uint64_t nextSerial_ = 1;
    bool componentsDirty_ = false;
};

// Free functions that go to the current engine's scene.
GameObject& BuildFrom(const Scene::Template& t, Vec3 position, GameObject* parent = nullptr);
void Destroy(GameObject& obj);
void Destroy(GameObject* obj);
Scene& CurrentScene();
template <class T>
T* FindFirstOfType() {
    return CurrentScene().FindFirstOfType<T>();
}

}  // namespace engine
