/*
 * Turns flags polled once a frame into one result per level: play starting opens a level, the
 * panel's first appearance reports it, and the watch then waits to be ready again.
 */
#include "app/bot/LevelWatch.h"

#include <algorithm>

namespace app::bot {

std::optional<LevelResult> LevelWatch::Observe(engine::Scene& scene, uint64_t frame, int fallbackType) {
    bool playing = isPlaying_.Get(false);
    bool failed = levelFailed_.Get(false);
    if (playing && !inLevel_) {
        inLevel_ = true;
        resultSent_ = false;
        playStartFrame_ = frame;
        crashFrame_ = 0;
        maxStars_ = 0;
    }
    if (!inLevel_) return std::nullopt;
    // Keeps the highest reading, so a counter that drops before the panel shows loses no stars.
    maxStars_ = std::max(maxStars_, star_.Get(0));
    if (failed && crashFrame_ == 0) crashFrame_ = frame - playStartFrame_;
    bool panel = panel_.Find(scene, 0) != nullptr;
    std::optional<LevelResult> result;
    if (panel && !resultSent_) {
        resultSent_ = true;
        LevelResult r;
        r.levelType = levelType_.Get(fallbackType);
        r.learning = isLearning_.Get(false);
        r.level = r.learning ? 0 : currentLevel_.Get(0);
        r.won = levelComplete_.Get(false);
        r.stars = maxStars_;
        r.frames = frame - playStartFrame_;
        r.crashFrame = r.won ? 0 : crashFrame_;
        result = r;
    }
    // A panel that stays up gives no second result; the next level can open only after a frame
    // with neither panel nor play.
    if (!panel && resultSent_ && !playing) inLevel_ = false;
    return result;
}

}  // namespace app::bot
