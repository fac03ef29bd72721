/*
 * Defines the lookups behind Ref here, where the object, component and scene types are complete;
 * Handle.h only declares them.
 */
#include "engine/Handle.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine::detail {

ObjectId IdOf(const GameObject* o) {
    return o->id();
}
// A component is tracked through its owner's id.
ObjectId IdOf(const Component* c) {
    return c->owner().id();
}
const Scene* SceneOf(const GameObject* o) {
    return &o->scene();
}
const Scene* SceneOf(const Component* c) {
    return &c->owner().scene();
}
GameObject* Resolve(const Scene& scene, ObjectId id) {
    return scene.Resolve(id);
}

}  // namespace engine::detail
