// The hand animations: the hand slides the way the player should swipe and starts over. The
// tutorial fires its trigger every frame while a hint is up, so a state must look the same
// however often it restarts: the hand's place follows the clock, not the time since the start.
#include <cmath>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"

namespace scene::ui {

namespace {

constexpr float kPeriod = 1.0f;  // one slide and a short rest
constexpr float kSlide = 0.6f;

engine::Routine SwipeLoop(engine::GameObject& hand, engine::Vec2 direction, float distance,
                          const char* pose) {
    if (auto* image = hand.FindOwn<engine::Image>()) {
        const engine::SpriteId sprite = Sprite(pose);
        if (sprite != 0) image->sprite = sprite;
    }
    for (;;) {
        const float phase = std::fmod(engine::Time::time(), kPeriod) / kSlide;
        const float t = phase >= 1 ? 1.0f : 1 - (1 - phase) * (1 - phase);
        const engine::Vec2 offset = direction * (distance * (t - 0.5f));
        hand.transform().SetLocalPosition(engine::Vec3(offset));
        co_await engine::WaitFrame{};
    }
}

}  // namespace

void AddSwipeStates(engine::StatePlayer& animator, float distance, bool posePerMove) {
    struct Move {
        const char* name;
        engine::Vec2 direction;
        const char* pose;
    };
    const Move kMoves[] = {{"Swipe_Up", {0, 1}, sprites::kHandSwipeUp},
                           {"Swipe_Down", {0, -1}, sprites::kHandSwipeDown},
                           {"Swipe_Left", {-1, 0}, sprites::kHandSwipeLeft},
                           {"Swipe_Right", {1, 0}, sprites::kHandSwipeRight}};
    for (const Move& move : kMoves) {
        const engine::Vec2 direction = move.direction;
        const char* pose = posePerMove ? move.pose : sprites::kHandMenu;
        animator.AddState(move.name, [direction, distance, pose](engine::GameObject& hand) {
            return SwipeLoop(hand, direction, distance, pose);
        });
    }
}

}  // namespace scene::ui
