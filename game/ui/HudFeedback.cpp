// The in-game feedback: flying stars, the star counters, the edge flashes, the streak pulse, the
// missed-streak picture and the level-end headlines.
#include "game/ui/HudFeedback.h"

#include <algorithm>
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
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"
#include "game/ui/StarFlightStart.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using engine::Tweens;
using ui::SetShown;
using ui::SetText;

// --- Flying stars -----------------------------------------------------------------------------

void HudFeedback::CreateStarPool() {
    GameplayManager* game = GameplayManager::Instance();
    game->creatingPools = true;
    // Only the handles are dropped here; ResetPooledStars is what destroys the stars themselves.
    o_.uiStarPool = {};
    GameObject* parent = o_.starPosition.get();
    if (o_.starUI && parent != nullptr) {
        // A negative amount is clamped to 0 before the cast, which would otherwise turn it into an
        // enormous size.
        o_.uiStarPool.reserve(static_cast<std::size_t>(std::max(o_.amountToPool, 0)));
        for (int i = 0; i < o_.amountToPool; ++i) {
            GameObject& star = engine::BuildFrom(o_.starUI, parent->transform().position(), parent);
            // Hidden means free: GetPooledStar hands out only stars that are not shown.
            star.SetShown(false);
            o_.uiStarPool.emplace_back(&star);
        }
    }
    game->creatingPools = false;
}

// Returns the first free star without marking it, so the caller must show it before asking again
// or it gets the same one. The result is nullptr when every star searched is in use or gone.
GameObject* HudFeedback::GetPooledStar() {
    const std::size_t count =
        std::min(o_.uiStarPool.size(), static_cast<std::size_t>(std::max(o_.amountToPool, 0)));
    // The search stops at the smaller of the pool's size and the amount now set: a pool of 10 with
    // an amount of 6 uses the first 6.
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* star = o_.uiStarPool[i].get();
        if (star != nullptr && !star->shownInTree()) return star;
    }
    return nullptr;
}

void HudFeedback::ResetPooledStars() {
    for (auto& star : o_.uiStarPool) {
        if (GameObject* s = star.get()) engine::Destroy(*s);
    }
    o_.uiStarPool = {};
}

// Grows the target to 1.15 and then back to 1, 0.1 seconds each way. It ends at scale 1 whatever
// the scale was before, so it suits only objects that rest at 1.
void HudFeedback::PulseScale(GameObject& target) {
    // The callback runs after the growth, when the target may be gone, so it keeps a handle and
    // looks the object up again.
    engine::Ref<GameObject> handle(&target);
    Tweens::ToScale(target, {1.15f, 1.15f, 1}, 0.1f).Then([handle] {
        if (GameObject* t = handle.get()) Tweens::ToScale(*t, {1, 1, 1}, 0.1f);
    });
}

void HudFeedback::UpdateCoinStatus() {
    SetText(o_.starCountShow, ui::Count(LevelManager::Instance()->star));
    if (GameObject* counter = o_.starCounterObj.get()) PulseScale(*counter);
}

engine::Routine HudFeedback::DestroyWhenLanded(engine::Ref<GameObject> star) {
    // The mover deactivates a star when it lands; nothing reuses purchase stars, so drop them.
    co_await engine::WaitWhile{[star] {
        // The wait also ends when something else has destroyed the star, hence the second lookup
        // before Destroy.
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
    // Half the size is added to the corner: x 100 with width 40 gives a centre of 120.
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

// Flies one star between two UI objects, built fresh for each call and not taken from the pool;
// DestroyWhenLanded removes it afterwards. Without a template, a menu star or either end, nothing
// happens.
void HudFeedback::CoinUiToUi(GameObject* fromPosition, GameObject* toPosition) {
    engine::Image* icon = o_.menuStarImg.get();
    if (!o_.starUI || icon == nullptr || fromPosition == nullptr || toPosition == nullptr) return;
    GameObject& parent = icon->owner();
    // UI pictures sit where their layout puts them, not at their transform position, so the
    // star flies in offsets from the menu star: towards a marker under it placed over the target.
    GameObject* marker = nullptr;
    // The marker is looked up by name and reused, so repeated purchases do not pile up markers
    // under the menu star.
    if (engine::Transform* found = parent.transform().Find("starTarget")) marker = &found->owner();
    if (marker == nullptr) {
        marker = &engine::CurrentScene().CreateObject("starTarget", &parent);
        marker->AddComponent<engine::UiRect>().rectSize = {0, 0};
    }
    const engine::Vec2 origin = ScreenCentre(parent);
    // Target minus origin gives the offset: a menu star at (900, 50) and a target at (500, 300)
    // put the marker at (-400, 250).
    marker->transform().SetLocalPosition(engine::Vec3(ScreenCentre(*toPosition) - origin));

    GameObject& star = engine::BuildFrom(o_.starUI, parent.transform().position(), &parent);
    if (auto* start = star.FindOwn<StarFlightStart>()) start->fromWorld = false;
    if (MoveMe* mover = star.FindOwn<MoveMe>()) mover->targetPosition = marker;
    star.transform().SetLocalPosition(engine::Vec3(ScreenCentre(*fromPosition) - origin));
    // The star must be shown before the routine starts, because DestroyWhenLanded takes a hidden
    // star for a landed one and would destroy it.
    star.SetShown(true);
    host_.StartRoutine(DestroyWhenLanded(&star));
}

void HudFeedback::SetStars() {
    // The total is also kept in the controller's field, so the number shown and the field agree
    // after this call.
    o_.totalGameStar = LevelManager::Instance()->GetStars();
    SetText(o_.totalStarText, ui::Count(o_.totalGameStar));
}

// --- Alerts -----------------------------------------------------------------------------------

void HudFeedback::SetAlertColour(engine::Color colour) {
    if (engine::Image* left = o_.l_Alert.get()) left->color = colour;
    if (engine::Image* right = o_.r_alert.get()) right->color = colour;
}

void HudFeedback::ShowAlertCanvas(bool accident) {
    SetShown(o_.alertObj, accident);
    // The canvas is already shown at this point, so the steady colour is all that reduced motion
    // needs.
    if (accident && Settings::ReducedMotion()) {
        SetAlertColour(o_.redDark);  // steady: no pulse
        return;
    }
    if (accident) {
        // PingPong repeats without end; the pulse runs until ShowAlertCanvas(false) stops the
        // tweens.
        Tweens::Blend(host_.owner(), o_.redLite, o_.redDark, 0.5f, [this](engine::Color c) {
            SetAlertColour(c);
        }).PingPong();
        return;
    }
    // Ends the endless red pulse and, with it, every other tween still running.
    const bool outer = o_.cancellingTweens;
    // The previous value is put back afterwards instead of plain false, so a call made inside
    // another cancellation does not clear the flag too early for the outer one.
    o_.cancellingTweens = true;
    Tweens::StopAll(true);
    o_.cancellingTweens = outer;
}

void HudFeedback::LicenseCollectEffectCanvas(bool starCollected) {
    // This also hides the edges when no star was collected or motion is reduced, and the method
    // then ends without a flash.
    SetShown(o_.alertObj, starCollected && !Settings::ReducedMotion());
    if (!starCollected || Settings::ReducedMotion()) return;
    // One flash lasts 0.4 seconds: 0.2 from light to dark cyan, 0.2 back, and then the canvas is
    // hidden. The steps are chained, so stopping the first tween without its follow-up would leave
    // the canvas shown.
    Tweens::Blend(host_.owner(), o_.cyanLite, o_.cyanDark, 0.2f, [this](engine::Color c) {
        SetAlertColour(c);
    }).Then([this] {
        Tweens::Blend(host_.owner(), o_.cyanDark, o_.cyanLite, 0.2f, [this](engine::Color c) {
            SetAlertColour(c);
        }).Then([this] { SetShown(o_.alertObj, false); });
    });
}

void HudFeedback::ScaleStreakText(bool streakGot) {
    if (!streakGot) return;
    engine::Text* label = o_.streakTxt.get();
    if (label == nullptr) return;
    engine::Transform* parent = label->transform().parent();
    // The parent is pulsed rather than the label, so whatever else sits under it scales along.
    if (parent != nullptr) PulseScale(parent->owner());
}

void HudFeedback::StreakMissed(engine::Ref<engine::Image> image) {
    engine::Image* img = image.get();
    if (img == nullptr) return;
    AllLerp* lerp = AllLerp::Instance();
    // Reduced motion: shown at once and for as long, then gone, without fading in and out.
    if (Settings::ReducedMotion()) {
        img->color.a = 1;
        host_.StartRoutine(lerp->ColorLerp(2, *img, 0, 0, 1, 20));
        return;
    }
    // Both fades are started here in the same call and neither waits for the other; their order
    // rests on the arguments alone, so change the two lines together.
    host_.StartRoutine(lerp->ColorLerp(0, *img, 0, 1, 0.5f, 0.5f));
    host_.StartRoutine(lerp->ColorLerp(0.5f, *img, 1, 0, 1, 0.5f));
}

// --- Level-end headlines ----------------------------------------------------------------------

namespace {

std::string RandomLine(const std::vector<std::string>& lines) {
    // An empty list must return here, as the upper bound below would become -1.
    if (lines.empty()) return {};
    // Both bounds are included, hence the minus one: three lines give an index from 0 to 2.
    return lines[static_cast<std::size_t>(
        engine::Random::IntInclusive(0, static_cast<int>(lines.size()) - 1))];
}

}  // namespace

std::string HudFeedback::RandomPraiseText() {
    // The lists hold message ids, so a line is picked first and only then translated.
    return ui::Tr(RandomLine(o_.praise));
}

std::string HudFeedback::RandomLoseText() {
    return ui::Tr(RandomLine(o_.loseMessage));
}
