// Level tables and level progress.
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "scene/SceneBuilders.h"

namespace scene {

void BuildLevelsScene(engine::Scene& scene) {
    LevelData& data = scene.CreateObject("LevelData").AddComponent<LevelData>();
    LevelManager& levels = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    levels.levelData = engine::Ref<LevelData>(&data);
    levels.levelType = 1;

    const engine::Ref<LevelManager> lm(&levels);
    const std::string cls = "LevelManager";
    ExposeField(lm, cls, "totalSetToSpawn", &LevelManager::totalSetToSpawn);
    ExposeField(lm, cls, "totalVehicleSpawned", &LevelManager::totalVehicleSpawned);
    ExposeField(lm, cls, "vehicleReached", &LevelManager::vehicleReached);
    ExposeField(lm, cls, "carPassed", &LevelManager::carPassed);
    ExposeField(lm, cls, "levelCompleted", &LevelManager::levelCompleted);
    ExposeField(lm, cls, "currentLevel", &LevelManager::currentLevel);
    ExposeField(lm, cls, "maxLevel", &LevelManager::maxLevel);
    ExposeField(lm, cls, "levelType", &LevelManager::levelType);
    ExposeField(lm, cls, "streak", &LevelManager::streak);
    ExposeField(lm, cls, "streakCompleted", &LevelManager::streakCompleted);
    ExposeField(lm, cls, "lastSet", &LevelManager::lastSet);
    ExposeField(lm, cls, "star", &LevelManager::star);
    ExposeField(lm, cls, "TotalStarsCollected", &LevelManager::TotalStarsCollected);
    Expose(lm, cls, "Level_Type", [](LevelManager& m) {
        return std::vector<std::string>(m.Level_Type.begin(), m.Level_Type.end());
    });
    Expose(lm, cls, "LaneShifterUnlockLevel", [](LevelManager& m) { return m.LaneShifterUnlockLevel(); });
    Expose(lm, cls, "StreakCompleted", [](LevelManager& m) { return m.StreakCompleted(); });
}

}  // namespace scene
