#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "platform/headless/ScriptedInput.h"

namespace app::bot {

namespace {

// The card of a level type on the menu's carousel.
std::optional<Sight> CardOf(int levelType) {
    if (levelType < 1 || levelType > 5) return std::nullopt;
    return Sight(int(Sight::LevelTypeCard1) + levelType - 1);
}

engine::KeyCode KeyFor(Pair p) {
    switch (SwipeFor(p)) {
        case Swipe::Right:
            return engine::KeyCode::RightArrow;
        case Swipe::Left:
            return engine::KeyCode::LeftArrow;
        case Swipe::Up:
            return engine::KeyCode::UpArrow;
        case Swipe::Down:
            return engine::KeyCode::DownArrow;
    }
    return engine::KeyCode::DownArrow;
}

constexpr uint64_t kMenuPauseFrames = 20;
constexpr uint64_t kCommandTrustFrames = 30;  // how long the bot trusts its own last move

}  // namespace

BotPlayer::BotPlayer(platform::ScriptedInput& hands, BotConfig cfg, std::array<float, kLanes> laneX)
    : hands_(hands), cfg_(cfg), eyes_(laneX) {
    delayFrames_ = std::clamp(int(std::lround(cfg_.reactionSeconds * 60.0f)), 0, int(kDelayCapacity) - 1);
}

void BotPlayer::Press(engine::KeyCode key) {
    hands_.Key(key, true);
    keyHeld_ = key;
}

void BotPlayer::Update() {
    ++frame_;
    // A key goes down for one frame, then up, as a quick tap.
    if (keyHeld_) {
        hands_.Key(*keyHeld_, false);
        keyHeld_.reset();
    }
    engine::Scene& scene = owner().scene();
    // Drive by the rules of the level on the road, which is not the wanted type when random
    // input (the soak) started another level before the bot could get back to the menu.
    Observation obs;
    obs.levelType = levelType_.Get(cfg_.levelType);
    obs.hitters = obs.levelType == 5;
    bool onRoad = eyes_.Look(scene, engine::Time::frameTime(), obs);
    WatchLevel();
    if (onRoad)
        Drive(obs);
    else {
        commanded_.reset();
        delayFill_ = 0;
    }
    if (cfg_.navigateMenus) Navigate();
}

void BotPlayer::Drive(const Observation& seen) {
    Observation obs = seen;
    engine::GameObject* left = eyes_.Find(owner().scene(), Sight::LeftCar);
    uint64_t serial = left ? (uint64_t(left->id().index) << 32 | left->id().generation) : 0;
    if (serial != leftCarSerial_) {
        // New cars: forget the moves made for the last ones.
        leftCarSerial_ = serial;
        commanded_.reset();
        delayFill_ = 0;
    }
    if (commanded_ && frame_ - commandFrame_ < kCommandTrustFrames) obs.current = *commanded_;

    // What the bot decides now, it does `delayFrames_` frames later.
    Pair want = pilot_.Decide(obs);
    delay_[(delayHead_ + delayFill_) % kDelayCapacity] =
        want == obs.current ? std::nullopt : std::optional<Pair>(want);
    if (delayFill_ <= size_t(delayFrames_)) {
        ++delayFill_;
        if (delayFill_ <= size_t(delayFrames_)) return;
    }
    std::optional<Pair> decided = delay_[delayHead_];
    delayHead_ = (delayHead_ + 1) % kDelayCapacity;
    --delayFill_;
    if (!decided || *decided == obs.current || keyHeld_) return;
    Pair act = *decided;
    if (!Autopilot::Allowed(obs.levelType, act)) return;
    Press(KeyFor(act));
    commanded_ = act;
    commandFrame_ = frame_;
}

engine::GameObject* BotPlayer::Shown(Sight s) {
    return eyes_.Find(owner().scene(), s);
}

engine::GameObject* BotPlayer::Shown(Sight s, std::string_view child) {
    engine::GameObject* o = eyes_.FindPath(owner().scene(), s, child);
    return o && o->shownInTree() && !o->IsDestroyed() ? o : nullptr;
}

bool BotPlayer::Click(engine::GameObject* o) {
    if (!o) return false;
    auto* button = o->FindOwn<engine::Button>();
    auto* rect = o->FindOwn<engine::UiRect>();
    if (!button || !rect || !button->interactable) return false;
    engine::Rect r = rect->ScreenRect();
    if (r.w <= 1 || r.h <= 1) return false;  // still folded away by a tween
    engine::Vec2 c = r.center();
    pointerX_ = c.x;
    pointerY_ = engine::kReferenceHeight - c.y;  // the hands speak screen pixels, y down
    dragDx_ = 0;
    pointerStep_ = 1;
    return true;
}

void BotPlayer::WatchLevel() {
    if (std::optional<LevelResult> r = watch_.Observe(owner().scene(), frame_, cfg_.levelType))
        if (onLevelEnd) onLevelEnd(*r);
}

void BotPlayer::Navigate() {
    // A click or a drag in progress: down, (moves), up over a few frames.
    if (pointerStep_ > 0) {
        using platform::ScriptedPhase;
        constexpr int kDragMoves = 6;
        if (pointerStep_ == 1)
            hands_.Pointer(ScriptedPhase::Down, {pointerX_, pointerY_});
        else if (dragDx_ != 0 && pointerStep_ <= 1 + kDragMoves)
            hands_.Pointer(ScriptedPhase::Move,
                           {pointerX_ + dragDx_ * float(pointerStep_ - 1) / kDragMoves, pointerY_});
        else {
            hands_.Pointer(ScriptedPhase::Up, {pointerX_ + dragDx_, pointerY_});
            pointerStep_ = 0;
            menuWaitUntil_ = frame_ + kMenuPauseFrames;
            return;
        }
        ++pointerStep_;
        return;
    }
    if (frame_ < menuWaitUntil_) return;
    if (Shown(Sight::TransitionPanel)) return;  // wait for the fades

    if (Shown(Sight::QuitPanel)) {
        Click(Shown(Sight::OnCancelQuiting));
        return;
    }
    if (Shown(Sight::SwitchLevelPanel)) {
        if (!watch_.reported()) return;
        if (engine::GameObject* home = Shown(Sight::SecondaryHomeButton)) {
            Click(home);
            return;
        }
        // Another level type is wanted: back to the menu, where the carousel picks it.
        if (levelType_.Get(cfg_.levelType) != cfg_.levelType) {
            if (engine::GameObject* home = Shown(Sight::HomeButton)) {
                Click(home);
                return;
            }
        }
        if (Shown(Sight::NextretryButton)) {
            if (beforeNextLevel) beforeNextLevel();
            // Looked up again: the hook may have changed the screen.
            Click(Shown(Sight::NextretryButton));
        }
        return;
    }
    if (Shown(Sight::GuideObj2)) {
        Click(Shown(Sight::OnPressOk));
        return;
    }
    if (Shown(Sight::LowCoinWarning)) {
        Click(Shown(Sight::CloseShowLowCoinPopUp));
        return;
    }
    if (Shown(Sight::ShopPanel)) {
        Click(Shown(Sight::OnCloseStore));
        return;
    }
    if (!Shown(Sight::MenuPanel)) return;

    // On the menu: bring the level type's card to the middle, then Play.
    int shown = levelType_.Get(cfg_.levelType);
    if (shown != cfg_.levelType) {
        engine::GameObject* view = Shown(Sight::LevelTypeCarousel);
        auto* rect = view ? view->FindOwn<engine::UiRect>() : nullptr;
        if (!rect) return;
        engine::Vec2 c = rect->ScreenRect().center();
        pointerX_ = c.x;
        pointerY_ = engine::kReferenceHeight - c.y;
        // Dragging the content to the left brings the next card.
        dragDx_ = shown < cfg_.levelType ? -300.0f : 300.0f;
        pointerStep_ = 1;
        return;
    }
    const std::optional<Sight> card = CardOf(cfg_.levelType);
    if (card && Shown(*card, "button") && !Shown(*card, "playButton")) {
        problem_ = "level type " + std::to_string(cfg_.levelType) + " is locked in this save";
        return;
    }
    if (!Click(Shown(Sight::PressPlay)) && card) Click(Shown(*card, "playButton"));
}

}  // namespace app::bot
