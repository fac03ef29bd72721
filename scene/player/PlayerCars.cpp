#include "scene/player/PlayerCars.h"

#include <string>

#include "engine/Physics.h"
#include "game/player/CarController.h"
#include "scene/Picture.h"
#include "scene/WorldLayout.h"
#include "scene/art/SpriteNames.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

// The body inside the 3 x 5.6 car picture (120 x 224 px): 104 px wide from its flank to flank,
// 206 px from its nose to its tail.
constexpr Vec2 kBodyBox{2.6f, 5.15f};

GameObject& BuildCar(Scene& scene, GameObject* parent, int number) {
    GameObject& car = scene.CreateObject("PlayerCar" + std::to_string(number), parent);
    car.tag = "Player";
    const Vec2 size{L::kCarWidth, L::kCarLength};

    Picture(car, sprites::PlayerCar(number), size, 20);

    // The box covers the painted body, not the picture's margin for the drop shadow, so a crash
    // happens when the cars are seen to touch.
    auto& box = car.AddComponent<engine::BoxTrigger>();
    box.size = kBodyBox;
    box.isTrigger = true;
    auto& rigidbody = car.AddComponent<engine::PhysicsBody>();
    rigidbody.bodyType = engine::PhysicsBody::BodyType::Dynamic;
    rigidbody.gravityScale = 0.0f;

    // Headlight glow ahead of the nose; it goes dark on a crash.
    GameObject& light = scene.CreateObject("carLight_1", &car);
    light.transform().SetLocalPosition(Vec3{0.0f, size.y * 0.5f + 0.6f, 0.0f});
    Picture(light, sprites::kStarGlow, Vec2{size.x, 2.0f}, 19, Color{1.0f, 0.97f, 0.75f, 0.55f});

    // The trail picture hangs from its top edge, so it starts at the rear bumper.
    GameObject& trail = scene.CreateObject("carTrail", &car);
    trail.transform().SetLocalPosition(Vec3{0.0f, -size.y * 0.5f, 0.0f});
    Picture(trail, sprites::kCarTrail, Vec2{2.4f, 5.0f}, 19, Color{1.0f, 1.0f, 1.0f, 0.6f});

    CarController& controller = car.AddComponent<CarController>();
    controller.carLight_1 = Ref<GameObject>(&light);
    controller.carTrail = Ref<GameObject>(&trail);
    controller.RightCar = true;
    controller.LeftCar = false;
    return car;
}

}  // namespace

Scene::Template PlayerCarTemplate(int number) {
    return
        [number](Scene& scene, GameObject* parent) -> GameObject& { return BuildCar(scene, parent, number); };
}

}  // namespace scene
