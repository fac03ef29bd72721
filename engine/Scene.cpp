#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine) {
    // Sized for a busy level, so spawning and destroying in play does not grow them.
    slots_.reserve(2048);
    freeSlots_.reserve(2048);
    objects_.reserve(2048);
    components_.reserve(4096);
    pendingDestroy_.reserve(256);
}

Scene::~Scene() {
    Clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* obj = objects_.back().get();
    obj->id_ = {index, slots_[index].generation};
    obj->serial_ = nextSerial_++;
    slots_[index].object = obj;
    if (parent) {
        obj->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&obj->transform_);
        obj->shownInTree_ = parent->shownInTree_;
    }
    return *obj;
}

GameObject& Scene::BuildFrom(const Template& t, Vec3 position, GameObject* parent) {
    GameObject& root = t(*this, parent);
    root.transform().SetPosition(position);
    return root;
}

void Scene::Destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    // Mark the whole subtree now so IsDestroyed() answers at once; removal waits for the flush.
    auto mark = [this](auto& self, GameObject& o) -> void {
        o.destroyed_ = true;
        engine_.routines().StopAllOn(o.id_);
        for (Transform* c : o.transform_.children_) self(self, *c->owner_);
    };
    mark(mark, obj);
    pendingDestroy_.push_back(obj.id_);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->shownInTree_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindAny(std::string_view name) const {
    if (GameObject* o = Find(name)) return o;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (slash == std::string_view::npos) return FindAny(head);
    std::string_view rest = path.substr(slash + 1);
    // Prefer an active root whose path resolves, then any.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& o : objects_) {
            if (o->destroyed_ || o->name != head || (pass == 0 && !o->shownInTree_)) continue;
            if (Transform* t = o->transform_.Find(rest)) return &t->owner();
        }
    return nullptr;
}

void Scene::RegisterComponent(Component* c) {
    c->createdFrame_ = engine_.frameCount();
    components_.push_back(c);
}

// Whether a hook of c runs in this frame: c has started (or, for Start, has not), is alive, was
// made before this frame, and is enabled on an active object. The object is read only once c is
// known to be alive.
bool Scene::Due(const Component& c, bool started, uint64_t frame) {
    if (c.started_ != started || c.dead_ || c.createdFrame_ >= frame) return false;
    const GameObject& o = *c.owner_;
    return c.enabled && o.shownInTree_ && !o.destroyed_;
}

namespace {
bool Selected(const Component& c, ObjectId only) {
    return only == ObjectId{} || c.owner().id() == only;
}
}  // namespace

void Scene::RunStartAndUpdate(uint64_t frame, ObjectId only) {
    // Index loops throughout: hooks may create objects (their components join the end and
    // wait for the next frame).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!Due(*c, false, frame) || !Selected(*c, only)) continue;
        c->started_ = true;
        c->Start();
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (Due(*c, true, frame) && Selected(*c, only)) c->Update();
    }
}

void Scene::RunLateUpdate(uint64_t frame, ObjectId only) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (Due(*c, true, frame) && Selected(*c, only)) c->AfterUpdate();
    }
}

void Scene::DeleteTree(GameObject* obj) {
    // Children first, so a parent's OnDestroy still sees a consistent tree above it.
    while (!obj->transform_.children_.empty()) DeleteTree(obj->transform_.children_.back()->owner_);
    for (auto& c : obj->components_) {
        if (c->dead_) continue;
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnHidden();
        }
        c->OnDestroy();
        c->Detached();
        c->dead_ = true;
    }
    engine_.routines().StopAllOn(obj->id_);
    if (obj->transform_.parent_) std::erase(obj->transform_.parent_->children_, &obj->transform_);
    obj->transform_.parent_ = nullptr;
    Slot& s = slots_[obj->id_.index];
    s.object = nullptr;
    ++s.generation;
    freeSlots_.push_back(obj->id_.index);
    obj->serial_ = 0;  // marks it for removal from objects_
    componentsDirty_ = true;
}

void Scene::FlushDestroyed() {
    if (pendingDestroy_.empty()) return;
    // OnDestroy may destroy more; keep going until nothing is pending.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* o = Resolve(pendingDestroy_[i]);
        if (o) {
            o->destroyed_ = true;
            DeleteTree(o);
        }
    }
    pendingDestroy_.clear();
    // The component list reads the dead components, so it lets go of them before their
    // objects are deleted.
    if (componentsDirty_) {
        std::erase_if(components_, [](Component* c) { return c->dead_; });
        componentsDirty_ = false;
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->serial_ == 0; });
}

void Scene::SendApplicationQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->dead_) components_[i]->OnEngineQuit();
}

void Scene::Clear() {
    // Every root is marked and queued (roots already destroyed but not yet flushed too), then
    // one flush deletes every tree with its hooks, as at the end of a frame.
    pendingDestroy_.clear();
    for (const auto& o : objects_) {
        if (o->transform_.parent_) continue;
        if (o->destroyed_)
            pendingDestroy_.push_back(o->id_);
        else
            Destroy(*o);
    }
    FlushDestroyed();
    // Objects made by OnDestroy hooks during that flush go too, without hooks; their handles
    // answer "gone" like every other.
    for (const auto& o : objects_) {
        Slot& s = slots_[o->id_.index];
        s.object = nullptr;
        ++s.generation;
    }
    components_.clear();
    objects_.clear();
}

GameObject& BuildFrom(const Scene::Template& t, Vec3 position, GameObject* parent) {
    return CurrentScene().BuildFrom(t, position, parent);
}
void Destroy(GameObject& obj) {
    obj.scene().Destroy(obj);
}
void Destroy(GameObject* obj) {
    if (obj) obj->scene().Destroy(*obj);
}
Scene& CurrentScene() {
    return Engine::Require().scene();
}

}  // namespace engine
