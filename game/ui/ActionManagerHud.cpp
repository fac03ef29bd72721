// In-game feedback of ActionManager: the flying-star pool, the star counter, the menu's star
// total, the crash alert, the license flash, the streak pulse and the level-end headlines.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "game/core/AllLerp.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/scenery/MoveMe.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"
#include "game/ui/StarFlightStart.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Tweens;
using ui::SetShown;
using ui::SetText;

// --- Flying stars -----------------------------------------------------------------------------

void ActionManager::CreateStarPool() {
    GameplayManager* game = GameplayManager::Instance();
    game->creatingPools = true;
    uiStarPool = {};
    GameObject* parent = starPosition.get();
    if (starUI && parent != nullptr) {
        uiStarPool.reserve(static_cast<std::size_t>(std::max(amountToPool, 0)));
        for (int i = 0; i < amountToPool; ++i) {
            GameObject& star = engine::BuildFrom(starUI, parent->transform().position(), parent);
            star.SetShown(false);
            uiStarPool.emplace_back(&star);
        }
    }
    game->creatingPools = false;
}

GameObject* ActionManager::GetPooledStar() {
    const std::size_t count =
        std::min(uiStarPool.size(), static_cast<std::size_t>(std::max(amountToPool, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* star = uiStarPool[i].get();
        if (star != nullptr && !star->shownInTree()) return star;
    }
    return nullptr;
}

void ActionManager::ResetPooledStars() {
    for (auto& star : uiStarPool) {
        if (GameObject* s = star.get()) engine::Destroy(*s);
    }
    uiStarPool = {};
}

void ActionManager::PulseScale(GameObject& target) {
    engine::Ref<GameObject> handle(&target);
    Tweens::ToScale(target, {1.15f, 1.15f, 1}, 0.1f).Then([handle] {
        if (GameObject* t = handle.get()) Tweens::ToScale(*t, {1, 1, 1}, 0.1f);
    });
}

void ActionManager::UpdateCoinStatus() {
    SetText(starCountShow, ui::Count(LevelManager::Instance()->star));
    if (GameObject* counter = starCounterObj.get()) PulseScale(*counter);
}

engine::Routine ActionManager::DestroyWhenLanded(engine::Ref<GameObject> star) {
    // The mover deactivates a star when it lands; nothing reuses purchase stars, so drop them.
    co_await engine::WaitWhile{[star] {
        GameObject* s = star.get();
        return s != nullptr && s->shownSelf();
    }};
    if (GameObject* s = star.get()) engine::Destroy(*s);
}

namespace {

// The centre of a UI object on the reference screen.
engine::Vec2 ScreenCentre(GameObject& obj) {
    auto* rect = obj.FindOwn<engine::UiRect>();
    if (rect == nullptr) return obj.transform().position().xy();
    const engine::Rect r = rect->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

void ActionManager::CoinUiToUi(GameObject* fromPosition, GameObject* toPosition) {
    engine::Image* icon = menuStarImg.get();
    if (!starUI || icon == nullptr || fromPosition == nullptr || toPosition == nullptr) return;
    GameObject& parent = icon->owner();
    // UI pictures sit where their layout puts them, not at their transform position, so the
    // star flies in offsets from the menu star: towards a marker under it placed over the target.
    GameObject* marker = nullptr;
    if (engine::Transform* found = parent.transform().Find("starTarget")) marker = &found->owner();
    if (marker == nullptr) {
        marker = &engine::CurrentScene().CreateObject("starTarget", &parent);
        marker->AddComponent<engine::UiRect>().rectSize = {0, 0};
    }
    const engine::Vec2 origin = ScreenCentre(parent);
    marker->transform().SetLocalPosition(engine::Vec3(ScreenCentre(*toPosition) - origin));

    GameObject& star = engine::BuildFrom(starUI, parent.transform().position(), &parent);
    if (auto* start = star.FindOwn<StarFlightStart>()) start->fromWorld = false;
    if (MoveMe* mover = star.FindOwn<MoveMe>()) mover->targetPosition = marker;
    star.transform().SetLocalPosition(engine::Vec3(ScreenCentre(*fromPosition) - origin));
    star.SetShown(true);
    StartRoutine(DestroyWhenLanded(&star));
}

void ActionManager::SetStars() {
    totalGameStar = LevelManager::Instance()->GetStars();
    SetText(totalStarText, ui::Count(totalGameStar));
}

void ActionManager::OnStarAccountChanged(const StarAccount::Change& change) {
    // Purchases, the bank and the level-end count move their labels from the old total to the new
    // themselves; a merged save has no animation, so the totals shown move by what it brought.
    if (change.cause != StarAccount::Cause::Merged) return;
    totalGameStar += change.after - change.before;
    SetText(totalStarText, std::to_string(totalGameStar));
    if (engine::GameObject* shop = ShopPanel.get(); shop && shop->shownInTree())
        SetText(storeCoinText, std::to_string(change.after));
}

// --- Alerts -----------------------------------------------------------------------------------

void ActionManager::SetAlertColour(engine::Color colour) {
    if (engine::Image* left = l_Alert.get()) left->color = colour;
    if (engine::Image* right = r_alert.get()) right->color = colour;
}

void ActionManager::ShowAlertCanvas(bool accident) {
    SetShown(alertObj, accident);
    if (accident && Settings::ReducedMotion()) {
        SetAlertColour(redDark);  // steady: no pulse
        return;
    }
    if (accident) {
        Tweens::Blend(owner(), redLite, redDark, 0.5f, [this](engine::Color c) {
            SetAlertColour(c);
        }).PingPong();
        return;
    }
    // Ends the endless red pulse and, with it, every other tween still running.
    const bool outer = cancellingTweens;
    cancellingTweens = true;
    Tweens::StopAll(true);
    cancellingTweens = outer;
}

void ActionManager::LicenseCollectEffectCanvas(bool starCollected) {
    SetShown(alertObj, starCollected && !Settings::ReducedMotion());
    if (!starCollected || Settings::ReducedMotion()) return;
    Tweens::Blend(owner(), cyanLite, cyanDark, 0.2f, [this](engine::Color c) {
        SetAlertColour(c);
    }).Then([this] {
        Tweens::Blend(owner(), cyanDark, cyanLite, 0.2f, [this](engine::Color c) {
            SetAlertColour(c);
        }).Then([this] { SetShown(alertObj, false); });
    });
}

void ActionManager::ScaleStreakText(bool streakGot) {
    if (!streakGot) return;
    engine::Text* label = streakTxt.get();
    if (label == nullptr) return;
    engine::Transform* parent = label->transform().parent();
    if (parent != nullptr) PulseScale(parent->owner());
}

void ActionManager::StreakMissed(engine::Ref<engine::Image> image) {
    engine::Image* img = image.get();
    if (img == nullptr) return;
    AllLerp* lerp = AllLerp::Instance();
    // Reduced motion: shown at once and for as long, then gone, without fading in and out.
    if (Settings::ReducedMotion()) {
        img->color.a = 1;
        StartRoutine(lerp->ColorLerp(2, *img, 0, 0, 1, 20));
        return;
    }
    StartRoutine(lerp->ColorLerp(0, *img, 0, 1, 0.5f, 0.5f));
    StartRoutine(lerp->ColorLerp(0.5f, *img, 1, 0, 1, 0.5f));
}

// --- Level-end headlines ----------------------------------------------------------------------

namespace {

std::string RandomLine(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    return lines[static_cast<std::size_t>(
        engine::Random::IntInclusive(0, static_cast<int>(lines.size()) - 1))];
}

}  // namespace

std::string ActionManager::RandomPraiseText() {
    return ui::Tr(RandomLine(praise));
}

std::string ActionManager::RandomLoseText() {
    return ui::Tr(RandomLine(loseMessage));
}
