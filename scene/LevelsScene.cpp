// Level tables and level progress, and the notice a player gets when a level cannot be loaded.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/ui/GameText.h"
#include "scene/SceneBuilders.h"
#include "scene/art/SpriteNames.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene {

namespace {

// A level whose row of the level table is broken is not started and the player lands on the
// menu again; without a word the Play button would just seem dead. The log names the file, line
// and column; the player is told which level and why, for a few seconds.
class LevelRefusedNotice : public engine::Component {
public:
    engine::Ref<engine::GameObject> notice;
    engine::Ref<engine::Text> label;
    float showSeconds = 5;

    void AfterUpdate() override {
        const std::string& error = GameplayManager::Instance()->startError;
        if (error != seen_) {
            seen_ = error;
            left_ = 0;
            if (!error.empty()) {
                left_ = showSeconds;
                if (engine::Text* text = label.get())
                    text->text = ::ui::Fill(::ui::Tr("Level %d can't be loaded: its level table is broken"),
                                            {std::to_string(LevelManager::Instance()->currentLevel)});
            }
        }
        if (left_ > 0) left_ -= engine::Time::frameTime();
        const bool on = left_ > 0;
        if (engine::GameObject* n = notice.get(); n && n->shownSelf() != on) n->SetShown(on);
    }

private:
    std::string seen_;
    float left_ = 0;
};

void BuildLevelRefusedNotice(engine::Scene& scene) {
    using ui::Anchor;
    // Over the fade cover, like the save banner; between the logo and the level-type cards.
    engine::GameObject& canvas = ui::MakeCanvas(scene, "LevelNoticeCanvas", 110);
    engine::Image& pill = ui::Picture(scene, "LevelRefusedNotice", &canvas, Anchor::Top, {0, -515}, {900, 64},
                                      ui::look::kWhite, ui::Sprite(sprites::kPill));
    pill.raycastTarget = false;
    engine::Text& text = ui::Label(scene, "levelRefusedText", &pill.owner(), Anchor::Center, {0, 0},
                                   {860, 64}, "", {theme::font::kSmall - 6, ui::look::kText, false});
    pill.owner().SetShown(false);
    LevelRefusedNotice& watcher = canvas.AddComponent<LevelRefusedNotice>();
    watcher.notice = &pill.owner();
    watcher.label = &text;
}

}  // namespace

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

    BuildLevelRefusedNotice(scene);
}

}  // namespace scene
