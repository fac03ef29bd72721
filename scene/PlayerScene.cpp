#include <string>

#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/core/GameplayManager.h"
#include "game/player/CarController.h"
#include "game/player/CarManager.h"
#include "game/player/PlayerHelper.h"
#include "game/player/TouchScript.h"
#include "scene/SceneBuilders.h"
#include "scene/WorldLayout.h"
#include "scene/player/PlayerCars.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Inspector;
using engine::Ref;
using engine::Scene;
using engine::Value;
using engine::Vec3;
namespace L = layout;

GameObject& Marker(Scene& scene, const char* name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& point = scene.CreateObject(name, parent);
    point.transform().SetPosition(at);
    return point;
}

void RegisterTouchScript(TouchScript& touch) {
    Ref<TouchScript> ref(&touch);
    auto flag = [ref](bool TouchScript::*field) {
        return [ref, field]() -> Value { return ref ? Value{(*ref.get()).*field} : Value{false}; };
    };
    Inspector::Register("TouchScript", "tap", flag(&TouchScript::tap));
    Inspector::Register("TouchScript", "tap_two", flag(&TouchScript::tap_two));
    Inspector::Register("TouchScript", "swipeLeft", flag(&TouchScript::swipeLeft));
    Inspector::Register("TouchScript", "swipeRight", flag(&TouchScript::swipeRight));
    Inspector::Register("TouchScript", "swipeUp", flag(&TouchScript::swipeUp));
    Inspector::Register("TouchScript", "swipeDown", flag(&TouchScript::swipeDown));
    Inspector::Register("TouchScript", "SwipeLeft", flag(&TouchScript::swipeLeft));
    Inspector::Register("TouchScript", "SwipeRight", flag(&TouchScript::swipeRight));
    Inspector::Register("TouchScript", "SwipeUp", flag(&TouchScript::swipeUp));
    Inspector::Register("TouchScript", "SwipeDown", flag(&TouchScript::swipeDown));
    Inspector::Register("TouchScript", "Tap", flag(&TouchScript::tap));
    Inspector::Register("TouchScript", "TapTwo", flag(&TouchScript::tap_two));
}

void RegisterCarManager(CarManager& cars) {
    CarManager* m = &cars;
    auto reg = [](const char* field, std::function<Value()> get) {
        Inspector::Register("CarManager", field, std::move(get));
    };
    reg("correctMove", [m] { return Value{m->correctMove}; });
    reg("canControlCar", [m] { return Value{m->canControlCar}; });
    reg("shiftSpeed", [m] { return Value{m->shiftSpeed}; });
    reg("shiftTime", [m] { return Value{m->shiftTime}; });
    reg("rotateTime", [m] { return Value{m->rotateTime}; });
    reg("clockRotateAngle", [m] { return Value{m->clockRotateAngle}; });
    reg("antiClockRotateAngle", [m] { return Value{m->antiClockRotateAngle}; });
    reg("moveRight", [m] { return Value{m->moveRight}; });
    reg("moveLeft", [m] { return Value{m->moveLeft}; });
    reg("spread", [m] { return Value{m->spread}; });
    reg("closer", [m] { return Value{m->closer}; });
    reg("defaulterMissed", [m] { return Value{m->defaulterMissed}; });
    reg("nearestCarType", [m] { return Value{m->nearestCarType}; });
    reg("carLaneType", [m] { return Value{static_cast<int>(m->carLaneType)}; });
    reg("SelectedCar", [m] { return Value{m->SelectedCar}; });
    reg("selectedCarNumber", [m] { return Value{m->selectedCarNumber}; });
    reg("totaCarNumber", [m] { return Value{m->totaCarNumber}; });
    reg("extremeRightPos.x", [m] { return Value{m->extremeRightPos.x}; });
    reg("extremeLeftPos.x", [m] { return Value{m->extremeLeftPos.x}; });
    reg("rightPos.x", [m] { return Value{m->rightPos.x}; });
    reg("leftPos.x", [m] { return Value{m->leftPos.x}; });
}

}  // namespace

void BuildPlayerScene(Scene& scene) {
    GameObject& touchObject = scene.CreateObject("TouchScript");
    RegisterTouchScript(touchObject.AddComponent<TouchScript>());

    // Holder targets: the cars wait below the screen, drive up to their line, and leave
    // over the top edge after a win.
    GameObject& startPos = Marker(scene, "StartFromStartPos", Vec3{0.0f, L::kPlayerSpawnY, 0.0f});
    GameObject& endPos = Marker(scene, "EndToEndPos", Vec3{0.0f, L::kPlayerCarY, 0.0f});
    GameObject& farEnd = Marker(scene, "CarsFarEnd", Vec3{0.0f, L::kPlayerExitY, 0.0f});
    // Hints are given when a set crosses this line: high enough that the set is in full view
    // while play is paused, low enough that it is clearly the next one.
    GameObject& helperLine = Marker(scene, "typeHelperPoint", Vec3{0.0f, L::kPlayerCarY + 16.0f, 0.0f});

    GameObject& holder = scene.CreateObject("CarManager");
    holder.transform().SetPosition(startPos.transform().position());
    CarManager& cars = holder.AddComponent<CarManager>();
    cars.gameplayManager = Ref<GameplayManager>(scene.FindObjectOfType<GameplayManager>());
    cars.StartFromStartPos = Ref<GameObject>(&startPos);
    cars.EndToEndPos = Ref<GameObject>(&endPos);
    cars.CarsFarEnd = Ref<GameObject>(&farEnd);
    cars.typeHelperPoint = Ref<GameObject>(&helperLine);

    // Spawn points sit on the holder's line, one per lane.
    const float y = L::kPlayerSpawnY;
    cars.extremeLeftSpawnPoint =
        Ref<GameObject>(&Marker(scene, "extremeLeftSpawnPoint", Vec3{L::kLaneExtremeLeftX, y, 0.0f}, &holder));
    cars.leftSpawnPoint = Ref<GameObject>(&Marker(scene, "leftSpawnPoint", Vec3{L::kLaneLeftX, y, 0.0f}, &holder));
    cars.rightSpawnPoint =
        Ref<GameObject>(&Marker(scene, "rightSpawnPoint", Vec3{L::kLaneRightX, y, 0.0f}, &holder));
    cars.extremeRightSpawnPoint = Ref<GameObject>(
        &Marker(scene, "extremeRightSpawnPoint", Vec3{L::kLaneExtremeRightX, y, 0.0f}, &holder));

    for (int number = 1; number <= cars.totaCarNumber; ++number) cars.carList.push_back(PlayerCarTemplate(number));

    GameObject& helperObject = scene.CreateObject("PlayerHelper");
    PlayerHelper& helper = helperObject.AddComponent<PlayerHelper>();
    helper.carManager = Ref<CarManager>(&cars);
    cars.playerHelper = Ref<PlayerHelper>(&helper);

    RegisterCarManager(cars);
}

}  // namespace scene
