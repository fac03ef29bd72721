#include "app/bot/LevelWatch.h"

#include <algorithm>
#include <variant>

#include "engine/FieldRegistry.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace app::bot {

namespace {

template <class T>
T Field(const char* cls, const char* field, T fallback) {
    if (auto v = engine::Inspector::Get(cls, field))
        if (auto* p = std::get_if<T>(&*v)) return *p;
    return fallback;
}

}  // namespace

std::optional<LevelResult> LevelWatch::Observe(engine::Scene& scene, uint64_t frame, int fallbackType) {
    bool playing = Field<bool>("GameplayManager", "isPlaying", false);
    bool failed = Field<bool>("GameplayManager", "levelFailed", false);
    if (playing && !inLevel_) {
        inLevel_ = true;
        resultSent_ = false;
        playStartFrame_ = frame;
        crashFrame_ = 0;
        maxStars_ = 0;
    }
    if (!inLevel_) return std::nullopt;
    maxStars_ = std::max(maxStars_, Field<int>("LevelManager", "star", 0));
    if (failed && crashFrame_ == 0) crashFrame_ = frame - playStartFrame_;
    bool panel = scene.Find("SwitchLevelPanel") != nullptr;
    std::optional<LevelResult> result;
    if (panel && !resultSent_) {
        resultSent_ = true;
        LevelResult r;
        r.levelType = Field<int>("LevelManager", "levelType", fallbackType);
        r.learning = Field<bool>("ActionManager", "isLearning", false);
        r.level = r.learning ? 0 : Field<int>("LevelManager", "currentLevel", 0);
        r.won = Field<bool>("GameplayManager", "levelComplete", false);
        r.stars = maxStars_;
        r.frames = frame - playStartFrame_;
        r.crashFrame = r.won ? 0 : crashFrame_;
        result = r;
    }
    if (!panel && resultSent_ && !playing) inLevel_ = false;
    return result;
}

}  // namespace app::bot
