/*
 * Builds the player's side of the game scene: the touch reader, the holder that carries the cars
 * with its targets and spawn points, and the helper object. BuildPlayerScene makes these objects,
 * links them by handles and publishes their public state for the driver. ListenToTheCars ties the
 * cars' contact reports to sound, screens, effects and level counters. An object has to exist
 * before a handle to it is taken, and this sets the order of the steps.
 */
#include <string>

#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarController.h"
#include "game/player/CarManager.h"
#include "game/player/PlayerHelper.h"
#include "game/player/TouchScript.h"
#include "game/scenery/EffectManager.h"
#include "game/scenery/MoveMe.h"
#include "game/ui/ActionManager.h"
#include "scene/SceneBuilders.h"
#include "scene/WorldLayout.h"
#include "scene/player/PlayerCars.h"

namespace scene {

namespace {

using engine::DriverFields;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Value;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;

// Makes an object that carries nothing but a place. The position is set after the parent is
// attached and is a world position, so a marker under the holder takes full coordinates, not an
// offset from it.
GameObject& Marker(Scene& scene, const char* name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& point = scene.CreateObject(name, parent);
    point.transform().SetPosition(at);
    return point;
}

// Publishes the touch flags as live reads: each request looks at the current value through a
// handle. Once the component is gone the answer is false, whereas fields registered through Expose
// answer "none".
void RegisterTouchScript(TouchScript& touch) {
    Ref<TouchScript> ref(&touch);
    // Turns a pointer to a bool member into a getter. The handle and the member pointer are
    // captured by value, since the getter is called after this function has returned.
    auto flag = [ref](bool TouchScript::*field) {
        return [ref, field]() -> Value { return ref ? Value{(*ref.get()).*field} : Value{false}; };
    };
    DriverFields::Register("TouchScript", "tap", flag(&TouchScript::tap));
    DriverFields::Register("TouchScript", "tap_two", flag(&TouchScript::tap_two));
    DriverFields::Register("TouchScript", "swipeLeft", flag(&TouchScript::swipeLeft));
    DriverFields::Register("TouchScript", "swipeRight", flag(&TouchScript::swipeRight));
    DriverFields::Register("TouchScript", "swipeUp", flag(&TouchScript::swipeUp));
    DriverFields::Register("TouchScript", "swipeDown", flag(&TouchScript::swipeDown));
    // Second spellings of the same flags: SwipeLeft and swipeLeft read one bool, so the two names
    // can't disagree.
    DriverFields::Register("TouchScript", "SwipeLeft", flag(&TouchScript::swipeLeft));
    DriverFields::Register("TouchScript", "SwipeRight", flag(&TouchScript::swipeRight));
    DriverFields::Register("TouchScript", "SwipeUp", flag(&TouchScript::swipeUp));
    DriverFields::Register("TouchScript", "SwipeDown", flag(&TouchScript::swipeDown));
    DriverFields::Register("TouchScript", "Tap", flag(&TouchScript::tap));
    DriverFields::Register("TouchScript", "TapTwo", flag(&TouchScript::tap_two));
}

// ExposeField serves a plain member; Expose takes a small function where the value must first be
// converted or cut down to one part.
void RegisterCarManager(CarManager& cars) {
    const Ref<CarManager> m(&cars);
    const char* cls = "CarManager";
    ExposeField(m, cls, "correctMove", &CarManager::correctMove);
    ExposeField(m, cls, "canControlCar", &CarManager::canControlCar);
    ExposeField(m, cls, "shiftSpeed", &CarManager::shiftSpeed);
    ExposeField(m, cls, "shiftTime", &CarManager::shiftTime);
    ExposeField(m, cls, "rotateTime", &CarManager::rotateTime);
    ExposeField(m, cls, "clockRotateAngle", &CarManager::clockRotateAngle);
    ExposeField(m, cls, "antiClockRotateAngle", &CarManager::antiClockRotateAngle);
    ExposeField(m, cls, "moveRight", &CarManager::moveRight);
    ExposeField(m, cls, "moveLeft", &CarManager::moveLeft);
    ExposeField(m, cls, "spread", &CarManager::spread);
    ExposeField(m, cls, "closer", &CarManager::closer);
    ExposeField(m, cls, "defaulterMissed", &CarManager::defaulterMissed);
    ExposeField(m, cls, "nearestCarType", &CarManager::nearestCarType);
    Expose(m, cls, "carLaneType", [](CarManager& c) { return static_cast<int>(c.carLaneType); });
    ExposeField(m, cls, "SelectedCar", &CarManager::SelectedCar);
    ExposeField(m, cls, "selectedCarNumber", &CarManager::selectedCarNumber);
    ExposeField(m, cls, "totaCarNumber", &CarManager::totaCarNumber);
    // The dotted names are whole registry keys, not paths that get followed. Only x is published,
    // the coordinate that tells the lanes apart.
    Expose(m, cls, "extremeRightPos.x", [](CarManager& c) { return c.extremeRightPos.x; });
    Expose(m, cls, "extremeLeftPos.x", [](CarManager& c) { return c.extremeLeftPos.x; });
    Expose(m, cls, "rightPos.x", [](CarManager& c) { return c.rightPos.x; });
    Expose(m, cls, "leftPos.x", [](CarManager& c) { return c.leftPos.x; });
}

// Who listens to what the cars meet, in the order each contact needs: the sound and the screens
// as it happens, the level's own bookkeeping where the outcome depends on it (a crash fails the
// level last, after the alert, the sound, the shake and the burst).
void ListenToTheCars(CarReports& reports) {
    // Manager instances are fetched inside the listeners, not here, because the builders for the
    // screens and the audio run after this one. They must exist by the time the first contact is
    // reported.
    reports.licenseCollected.Add([](CarController&, GameObject&) {
        AudioManager* audio = AudioManager::Instance();
        audio->SFXOneShotSound(audio->licenseCollected);
    });
    reports.licenseCollected.Add(
        [](CarController&, GameObject&) { ActionManager::Instance()->LicenseCollectEffectCanvas(true); });

    reports.crashed.Add([](CarController&, Vec2) { ActionManager::Instance()->ShowAlertCanvas(true); });
    reports.crashed.Add([](CarController&, Vec2) {
        AudioManager* audio = AudioManager::Instance();
        audio->SFXOneShotSound(audio->trafficHit);
    });
    // The shake is a routine started on the car that crashed, so the listeners added below do not
    // wait for it to end.
    reports.crashed.Add(
        [](CarController& car, Vec2) { car.StartRoutine(GameplayManager::Instance()->Shake(0.3f, 0.15f)); });
    // The burst goes to the contact point that came with the report, not to the car's own
    // position.
    reports.crashed.Add([](CarController&, Vec2 point) {
        EffectManager* effects = EffectManager::Instance();
        effects->Effect(effects->carBangEffect, point);
    });
    reports.crashed.Add([](CarController&, Vec2) { LevelManager::Instance()->OnLevelFail(); });

    reports.starPicked.Add([](CarController&, GameObject&) {
        AudioManager* audio = AudioManager::Instance();
        // The count is taken from the list itself, so clips can be added or removed without a
        // change here.
        audio->RandomClip(static_cast<int>(audio->starCollect.size()), audio->starCollect);
    });
    reports.starPicked.Add([](CarController&, GameObject&) { LevelManager::Instance()->IncreaseStar(); });
    reports.starPicked.Add([](CarController&, GameObject& star) {
        ActionManager* actions = ActionManager::Instance();
        // An empty pool only means no star flies; the star still counts.
        if (GameObject* flying = actions->GetPooledStar()) {
            // Place and target are set before the star is shown, so it doesn't appear where an
            // earlier flight left it. A pooled star without a MoveMe is still shown, at the
            // pick-up point.
            flying->transform().SetPosition(star.transform().position());
            if (MoveMe* mover = flying->FindOwn<MoveMe>()) mover->targetPosition = actions->starPosition;
            flying->SetShown(true);
        }
    });

    reports.policePushed.Add([](CarController&, GameObject&) {
        // A pushed police vehicle never reaches the end, so it counts here as done.
        LevelManager* levels = LevelManager::Instance();
        // Both counts rise together: with 6 reached and 5 passed, one push gives 7 and 6.
        levels->vehicleReached += 1;
        levels->carPassed += 1;
    });
    reports.policePushed.Add([](CarController&, GameObject&) {
        AudioManager* audio = AudioManager::Instance();
        audio->SFXOneShotSound(audio->policeHit);
    });
    reports.policePushed.Add([](CarController& car, GameObject&) {
        car.StartRoutine(GameplayManager::Instance()->Shake(0.2f, 0.15f));
    });
}

}  // namespace

// The touch reader and the markers come first because the holder and its manager are set up from
// them. The field registration comes last and needs only the finished manager.
void BuildPlayerScene(Scene& scene) {
    GameObject& touchObject = scene.CreateObject("TouchScript");
    TouchScript& touch = touchObject.AddComponent<TouchScript>();
    RegisterTouchScript(touch);

    // Holder targets: the cars wait below the screen, drive up to their line, and leave
    // over the top edge after a win.
    GameObject& startPos = Marker(scene, "StartFromStartPos", Vec3{0.0f, L::kPlayerSpawnY, 0.0f});
    // The three targets and the hint line have no parent on purpose: as children of the holder
    // they would move along with it, and it could never arrive.
    GameObject& endPos = Marker(scene, "EndToEndPos", Vec3{0.0f, L::kPlayerCarY, 0.0f});
    GameObject& farEnd = Marker(scene, "CarsFarEnd", Vec3{0.0f, L::kPlayerExitY, 0.0f});
    // Hints are given when a set crosses this line: high enough that the set is in full view
    // while play is paused, low enough that it is clearly the next one.
    GameObject& helperLine = Marker(scene, "typeHelperPoint", Vec3{0.0f, L::kPlayerCarY + 16.0f, 0.0f});

    GameObject& holder = scene.CreateObject("CarManager");
    // The holder is put on its start line before the spawn points become its children. Moving it
    // afterwards would carry them off their lanes' start positions.
    holder.transform().SetPosition(startPos.transform().position());
    CarManager& cars = holder.AddComponent<CarManager>();
    ListenToTheCars(cars.reports);
    // Looked up once, while building, so the GameplayManager must already be in the scene when
    // this builder runs.
    cars.gameplayManager = Ref<GameplayManager>(scene.FindFirstOfType<GameplayManager>());
    cars.touchScript = Ref<TouchScript>(&touch);
    cars.StartFromStartPos = Ref<GameObject>(&startPos);
    cars.EndToEndPos = Ref<GameObject>(&endPos);
    cars.CarsFarEnd = Ref<GameObject>(&farEnd);
    cars.typeHelperPoint = Ref<GameObject>(&helperLine);

    // Spawn points sit on the holder's line, one per lane.
    const float y = L::kPlayerSpawnY;
    // Being children of the holder, the four points keep their lane spacing and travel with it as
    // it drives.
    cars.extremeLeftSpawnPoint = Ref<GameObject>(
        &Marker(scene, "extremeLeftSpawnPoint", Vec3{L::kLaneExtremeLeftX, y, 0.0f}, &holder));
    cars.leftSpawnPoint =
        Ref<GameObject>(&Marker(scene, "leftSpawnPoint", Vec3{L::kLaneLeftX, y, 0.0f}, &holder));
    cars.rightSpawnPoint =
        Ref<GameObject>(&Marker(scene, "rightSpawnPoint", Vec3{L::kLaneRightX, y, 0.0f}, &holder));
    cars.extremeRightSpawnPoint = Ref<GameObject>(
        &Marker(scene, "extremeRightSpawnPoint", Vec3{L::kLaneExtremeRightX, y, 0.0f}, &holder));

    // Car numbers start at 1 and list positions at 0, so car 1 goes in first and car n lands n - 1
    // places after it. The manager's own total sets the length; a total of 0 adds nothing.
    for (int number = 1; number <= cars.totaCarNumber; ++number)
        cars.carList.push_back(PlayerCarTemplate(number));

    GameObject& helperObject = scene.CreateObject("PlayerHelper");
    PlayerHelper& helper = helperObject.AddComponent<PlayerHelper>();
    helper.carManager = Ref<CarManager>(&cars);
    helper.touchScript = Ref<TouchScript>(&touch);
    // The manager and the helper refer to each other, so this half of the link has to wait until
    // both exist.
    cars.playerHelper = Ref<PlayerHelper>(&helper);

    RegisterCarManager(cars);
}

}  // namespace scene
