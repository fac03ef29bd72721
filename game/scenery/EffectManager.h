#pragma once
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"

// Where a shaken camera rests, on the camera's own object. A shake that starts while another one
// runs finds the camera off its place; it takes the rest from here rather than from the camera,
// and only the last shake to end puts the camera back.
class CameraRest : public engine::Component {
public:
    engine::Vec3 rest{};
    int shakes = 0;

    // The camera's rest as a new shake begins.
    static engine::Vec3 BeginShake(engine::GameObject& camera);
    // A shake is over (ended or stopped): the last one puts the camera at its rest, z = 0.
    static void EndShake(engine::GameObject& camera);
};

// Places effects (the crash burst) in the world. Effects remove themselves; one that only
// deactivated itself is reused for the next call with the same template, so warm copies made
// at scene build keep a crash from creating objects in play.
class EffectManager : public Singleton<EffectManager> {
public:
    engine::Scene::Template carBangEffect;

    engine::GameObject& Effect(const engine::Scene::Template& effect, engine::Vec2 position);
    // Makes `count` inactive copies of the template ready for Effect.
    void Warm(const engine::Scene::Template& effect, int count);

private:
    struct Pooled {
        const engine::Scene::Template* source = nullptr;
        engine::Ref<engine::GameObject> object;
    };
    std::vector<Pooled> placed;
};
