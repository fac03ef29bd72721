// The game spine: camera, lane markers, traffic points and the core managers.
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/core/AllLerp.h"
#include "game/core/GameplayManager.h"
#include "game/core/TimeManager.h"
#include "scene/SceneBuilders.h"
#include "scene/WorldLayout.h"

namespace scene {

namespace {

// Makes an object with a position and no component, outside any parent. The name is how it can be
// found in the scene, and the returned reference lets the caller link it to the manager.
engine::GameObject& Marker(engine::Scene& scene, const char* name, float x, float y) {
    engine::GameObject& marker = scene.CreateObject(name);
    marker.transform().SetPosition(engine::Vec3{x, y, 0});
    return marker;
}

// The text is the name a reader asks for and the member pointer is what it gets. The two are tied
// together only on these lines, so a renamed member keeps its old public name until the text is
// changed too.
void ExposeGameplay(const engine::Ref<GameplayManager>& gm) {
    const std::string cls = "GameplayManager";
    ExposeField(gm, cls, "isTesting", &GameplayManager::isTesting);
    ExposeField(gm, cls, "levelTypeTesting", &GameplayManager::levelTypeTesting);
    ExposeField(gm, cls, "levelNumberTesting", &GameplayManager::levelNumberTesting);
    ExposeField(gm, cls, "carSetTesting", &GameplayManager::carSetTesting);
    ExposeField(gm, cls, "resetLearningForAll", &GameplayManager::resetLearningForAll);
    ExposeField(gm, cls, "resetLevelData", &GameplayManager::resetLevelData);
    ExposeField(gm, cls, "starValue", &GameplayManager::starValue);
    ExposeField(gm, cls, "resetStars", &GameplayManager::resetStars);
    ExposeField(gm, cls, "resetLevelTypePurchase", &GameplayManager::resetLevelTypePurchase);
    ExposeField(gm, cls, "resetCarPurchase", &GameplayManager::resetCarPurchase);
    ExposeField(gm, cls, "resetRoadPurchase", &GameplayManager::resetRoadPurchase);
    ExposeField(gm, cls, "isPlaying", &GameplayManager::isPlaying);
    ExposeField(gm, cls, "gamePaused", &GameplayManager::gamePaused);
    ExposeField(gm, cls, "levelFailed", &GameplayManager::levelFailed);
    ExposeField(gm, cls, "levelComplete", &GameplayManager::levelComplete);
    ExposeField(gm, cls, "reset", &GameplayManager::reset);
    ExposeField(gm, cls, "interval", &GameplayManager::interval);
    ExposeField(gm, cls, "spawnTimeOffsetLow", &GameplayManager::spawnTimeOffsetLow);
    ExposeField(gm, cls, "spawnTimeOffsetHigh", &GameplayManager::spawnTimeOffsetHigh);
    ExposeField(gm, cls, "creatingPools", &GameplayManager::creatingPools);
    ExposeField(gm, cls, "askedForHelp", &GameplayManager::askedForHelp);
    ExposeField(gm, cls, "activateHelper", &GameplayManager::activateHelper);
    ExposeField(gm, cls, "newTypeUnlocked", &GameplayManager::newTypeUnlocked);
    ExposeField(gm, cls, "startError", &GameplayManager::startError);
    // These two are worked out by methods instead of being stored in a field, so they are given as
    // functions that call the manager when the value is read.
    Expose(gm, cls, "IsLearning", [](GameplayManager& m) { return m.IsLearning(); });
    Expose(gm, cls, "ShowTutorial", [](GameplayManager& m) { return m.ShowTutorial(); });
}

}  // namespace

// Builds from the bottom up: the camera and markers first, then the managers that refer to them,
// and the readable fields last, since they need both managers to exist.
void BuildCoreScene(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    // The shake writes z = 0, so the camera rests at z = 0.
    cameraObject.transform().SetLocalPosition(engine::Vec3{0, 0, 0});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = layout::kCameraOrthographicSize;

    // Lane markers: only their x matters (the lane centres); they stand on the cars' line.
    engine::GameObject& extremeLeft =
        Marker(scene, "ExtremeLeft", layout::kLaneExtremeLeftX, layout::kPlayerCarY);
    engine::GameObject& left = Marker(scene, "Left", layout::kLaneLeftX, layout::kPlayerCarY);
    engine::GameObject& right = Marker(scene, "Right", layout::kLaneRightX, layout::kPlayerCarY);
    engine::GameObject& extremeRight =
        Marker(scene, "ExtremeRight", layout::kLaneExtremeRightX, layout::kPlayerCarY);
    // The two traffic points share x = 0 and differ only in y, which sets where the traffic's path
    // starts and ends. Unlike the lane markers, they carry no lane.
    engine::GameObject& start = Marker(scene, "trafficStartPoint", 0, layout::kTrafficStartY);
    engine::GameObject& end = Marker(scene, "trafficEndPoint", 0, layout::kTrafficEndY);

    // AddComponent returns before the references are set, so code that it runs at once would not
    // find them yet. The seven assignments below belong together: leaving one out leaves the
    // manager with an unset reference, and nothing here reports it.
    GameplayManager& gameplay = scene.CreateObject("GameplayManager").AddComponent<GameplayManager>();
    gameplay.extremeLeft = engine::Ref<engine::GameObject>(&extremeLeft);
    gameplay.left = engine::Ref<engine::GameObject>(&left);
    gameplay.right = engine::Ref<engine::GameObject>(&right);
    gameplay.extremeRight = engine::Ref<engine::GameObject>(&extremeRight);
    gameplay.trafficStartPoint = engine::Ref<engine::GameObject>(&start);
    gameplay.trafficEndPoint = engine::Ref<engine::GameObject>(&end);
    gameplay.gameCamera = engine::Ref<engine::Camera>(&camera);

    TimeManager& time = scene.CreateObject("TimeManager").AddComponent<TimeManager>();
    // Nothing here keeps a reference to this object; adding it to the scene is all the setup it
    // gets.
    scene.CreateObject("AllLerp").AddComponent<AllLerp>();

    ExposeGameplay(engine::Ref<GameplayManager>(&gameplay));
    // One reference to the manager serves the three time values below.
    const engine::Ref<TimeManager> clock(&time);
    // "gameTime" and "GameTime" both call GameTime(), so either spelling reads the same value; a
    // change to one has to be made to the other.
    Expose(clock, "TimeManager", "gameTime", [](TimeManager& m) { return m.GameTime(); });
    Expose(clock, "TimeManager", "GameTime", [](TimeManager& m) { return m.GameTime(); });
    Expose(clock, "TimeManager", "RunTime", [](TimeManager& m) { return m.RunTime(); });
}

}  // namespace scene
