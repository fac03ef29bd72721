/*
 * Lends out two things that outlive one crash: a camera's resting place and a list of effect
 * objects. BeginShake and EndShake share a count on the camera, so each begin needs exactly one
 * end. Effect looks for a hidden object in the list, which Warm and its own earlier calls fill,
 * and builds a new one only when it finds none.
 */
#include "game/scenery/EffectManager.h"

#include "engine/Scene.h"

using engine::GameObject;

engine::Vec3 CameraRest::BeginShake(GameObject& camera) {
    CameraRest* place = camera.FindOwn<CameraRest>();
    if (place == nullptr) place = &camera.AddComponent<CameraRest>();
    // Only the first of overlapping shakes records the rest; a second one raises the count from 1
    // to 2 and gets the stored position.
    if (place->shakes++ == 0) place->rest = camera.transform().localPosition();
    return place->rest;
}

void CameraRest::EndShake(GameObject& camera) {
    CameraRest* place = camera.FindOwn<CameraRest>();
    if (place == nullptr || place->shakes <= 0) return;
    if (--place->shakes == 0)
        camera.transform().SetLocalPosition(engine::Vec3{place->rest.x, place->rest.y, 0});
}

GameObject& EffectManager::Effect(const engine::Scene::Template& effect, engine::Vec2 position) {
    const engine::Vec3 at{position.x, position.y, 0.0f};
    Pooled* freeSlot = nullptr;
    for (Pooled& slot : placed) {
        GameObject* object = slot.object.get();
        if (object == nullptr) {
            // An entry whose object is gone is refilled below, so self-destroyed effects do not
            // make the list grow.
            if (freeSlot == nullptr) freeSlot = &slot;
            continue;
        }
        // Templates are matched by address, so an equal copy of a template finds no warm objects.
        if (slot.source == &effect && !object->shownSelf()) {
            object->transform().SetPosition(at);
            object->transform().SetEulerAngles(engine::Vec3{});
            object->SetShown(true);
            return *object;
        }
    }
    GameObject& created = owner().scene().BuildFrom(effect, at);
    created.transform().SetEulerAngles(engine::Vec3{});
    if (freeSlot != nullptr) {
        *freeSlot = Pooled{&effect, engine::Ref<GameObject>(&created)};
    } else {
        placed.push_back(Pooled{&effect, engine::Ref<GameObject>(&created)});
    }
    return created;
}

void EffectManager::Warm(const engine::Scene::Template& effect, int count) {
    engine::Scene& scene = owner().scene();
    for (int i = 0; i < count; ++i) {
        GameObject& created = scene.BuildFrom(effect, engine::Vec3{});
        created.SetShown(false);
        placed.push_back(Pooled{&effect, engine::Ref<GameObject>(&created)});
    }
}
