/*
 * Runs one purchase page of the star shop, from the button press to the stars being counted up.
 * SetButton registers the page with the shop and, for the one-ad pack, shows a rewarded ad.
 * GiveCoin stores the stars, folds the close button away and sends a bunch of coins to the star
 * counter; on arrival the total counts up and the button returns. spawnedCoin marks a flight in
 * progress, which OnHidden must clean up, and currentCoinValue keeps the total from before the
 * reward as the start of the count.
 */
#include "game/shop/BankPurchase.h"

#include <string>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/levels/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/shop/StarCounter.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

namespace {
constexpr float kCloseButtonTweenSeconds = 0.1f;
// The bunch rests for half a second and then flies for one, so it arrives about 1.5 seconds after
// GiveCoin.
constexpr float kFlightDelaySeconds = 0.5f;
constexpr float kFlightSeconds = 1.0f;
constexpr float kFoldSeconds = 0.2f;
}  // namespace

void BankPurchase::OnShown() {
    // The page can be shown many times; the flag keeps one click from running SetButton more than
    // once.
    if (!buttonBound) {
        if (auto* b = buyButton.get()) {
            b->WhenClicked([this] { SetButton(); });
            buttonBound = true;
        }
    }
    if (bankPack == ShopManager::BankPack::OneAd) {
        ShopManager* shop = ShopManager::Instance();
        // The ad is offered only while one is ready and adSeen is not set.
        shop->AdViewStatus(AdManager::Instance()->IsRewardedAdReady() && !shop->adSeen);
    }
}

void BankPurchase::OnHidden() {
    // The shop can be closed (back key) or the page switched while the bunch is still flying.
    // The stars are already stored; what must not be lost is the shop's close button.
    if (auto* coin = spawnedCoin.get()) {
        engine::Tweens::Stop(*coin, false);
        engine::Destroy(*coin);
        spawnedCoin = {};
        // Set at once instead of tweened, since the page is going away.
        RestoreCloseButton(false);
    }
}

void BankPurchase::SetButton() {
    ShopManager* shop = ShopManager::Instance();
    // Set before the ad is requested, so shop->bp already points to this page whatever the ad call
    // does.
    shop->bp = engine::Ref<BankPurchase>(this);
    if (bankPack == ShopManager::BankPack::OneAd) AdManager::Instance()->ShowShopRewardedAd();
}

void BankPurchase::GiveCoin(int starsEarned) {
    ActionManager* screens = ActionManager::Instance();
    if (auto* close = screens->storeCloseButton.get()) {
        engine::Ref<engine::GameObject> ref(close);
        // The tween ends later, so it holds a handle and checks it again in case the button is
        // gone by then.
        engine::Tweens::ToScaleY(*close, 0, kCloseButtonTweenSeconds).Then([ref] {
            if (auto* o = ref.get()) o->SetShown(false);
        });
    }
    LevelManager* levels = LevelManager::Instance();
    // Read before Earn, so the count can start at the old total: with 200 stars and 50 earned it
    // runs from 200 to 250.
    currentCoinValue = levels->GetStars();
    // Stored before any animation, so an interrupted delivery loses nothing.
    levels->stars().Earn(starsEarned);
    // Closed during the ad (the back key): nothing else brings the menu's total up to date.
    if (engine::GameObject* shopPanel = screens->ShopPanel.get(); !shopPanel || !shopPanel->shownInTree()) {
        screens->SetStars();
    }

    ShopManager* shop = ShopManager::Instance();
    engine::GameObject* parent = shop->coinBunchParent.get();
    if (!bunchOfCoinSpawn || !parent) {
        // Nothing to fly: count at once.
        RestoreCloseButton(true);
        // The target comes before the starting value in this argument list; swapping them would
        // count backwards.
        UpdateStarStatus(0, levels->GetStars(), currentCoinValue);
        return;
    }
    // Made under the bunch parent and resting on it: a UI object is placed by its parent.
    engine::GameObject& bunch = engine::BuildFrom(bunchOfCoinSpawn, {}, parent);
    // Kept so that OnHidden can find and remove the bunch if the page closes during the flight.
    spawnedCoin = engine::Ref<engine::GameObject>(&bunch);
    // Starts at double size and shrinks to normal during the flight.
    bunch.transform().SetLocalScale({2, 2, 2});
    bunch.transform().SetLocalPosition({0, 0, 0});
    // The amount is written on the bunch's second child; a bunch without one flies unlabelled.
    if (bunch.transform().childCount() > 1) {
        if (auto* label = bunch.transform().GetChild(1)->owner().FindOwn<engine::Text>()) {
            label->text = ui::Count(starsEarned);
        }
    }
    MoveMe(&bunch);
}

void BankPurchase::MoveMe(engine::GameObject* coin) {
    if (!coin) return;
    engine::Ref<engine::GameObject> bunch(coin);
    // Both the delay and the flight belong to the bunch, so stopping its tweens ends the whole
    // sequence. Each step also looks the bunch up again through its handle, because it may have
    // been destroyed in between.
    engine::Tweens::CallAfter(*coin, kFlightDelaySeconds, [this, bunch] {
        engine::GameObject* b = bunch.get();
        if (!b) return;
        engine::Tweens::ToScale(*b, {1, 1, 1}, kFlightSeconds);
        engine::Tweens::ToLocalPosition(*b, FlightTarget(*b), kFlightSeconds).Then([this, bunch] {
            engine::GameObject* arrived = bunch.get();
            if (!arrived) return;
            // The total is read on arrival, so the count ends at the stars held then.
            UpdateStarStatus(0, LevelManager::Instance()->GetStars(), currentCoinValue);
            ShopManager* shop = ShopManager::Instance();
            if (shop->coinReachEffect) {
                engine::Transform* at = arrived->transform().parent();
                // Built under the bunch's own parent, so that the same local position puts the
                // effect exactly where the bunch landed.
                engine::GameObject& effect =
                    engine::BuildFrom(shop->coinReachEffect, {}, at ? &at->owner() : nullptr);
                effect.transform().SetLocalPosition(arrived->transform().localPosition());
            }
            // Cleared before the bunch is destroyed, so a later OnHidden finds no flight to abort.
            spawnedCoin = {};
            engine::Destroy(*arrived);
            RestoreCloseButton(true);
        });
    });
}

engine::Vec3 BankPurchase::FlightTarget(engine::GameObject& bunch) {
    engine::GameObject* reach = reachPoint.get();
    // Without a reach point the bunch stays where it is, yet the flight still completes and the
    // count and close button follow.
    if (!reach) return bunch.transform().localPosition();
    auto* from = bunch.FindOwn<engine::UiRect>();
    auto* to = reach->FindOwn<engine::UiRect>();
    if (!from || !to) return reach->transform().position();
    // The bunch still rests on its parent: the flight is the gap between the two rectangles'
    // centres, in the parent's scale (UI offsets are scaled with their parent).
    const engine::Rect a = from->ScreenRect();
    const engine::Rect b = to->ScreenRect();
    engine::Vec2 scale{1, 1};
    if (engine::Transform* p = bunch.transform().parent()) {
        if (auto* prt = p->owner().FindOwn<engine::UiRect>()) {
            const engine::Rect pr = prt->ScreenRect();
            const engine::Vec2 s = prt->size();
            // Screen pixels per local unit: a parent 1920 units wide and drawn 960 pixels wide
            // gives 0.5, so a gap of 100 pixels becomes 200 local units. An empty rectangle keeps
            // the scale of 1 and avoids dividing by zero.
            if (s.x > 0 && pr.w > 0) scale.x = pr.w / s.x;
            if (s.y > 0 && pr.h > 0) scale.y = pr.h / s.y;
        }
    }
    const engine::Vec3 rest = bunch.transform().localPosition();
    return {rest.x + (b.x + b.w * 0.5f - (a.x + a.w * 0.5f)) / scale.x,
            rest.y + (b.y + b.h * 0.5f - (a.y + a.h * 0.5f)) / scale.y, 0};
}

void BankPurchase::RestoreCloseButton(bool animate) {
    ActionManager* screens = ActionManager::Instance();
    engine::GameObject* close = screens ? screens->storeCloseButton.get() : nullptr;
    if (!close) return;
    // A fold from GiveCoin may still be running and would go on changing the height that is
    // restored here.
    engine::Tweens::Stop(*close, false);
    close->SetShown(true);
    if (animate) {
        engine::Tweens::ToScaleY(*close, 1, kCloseButtonTweenSeconds);
    } else {
        // Only the height was folded, so the other two axes keep their values.
        engine::Vec3 s = close->transform().localScale();
        s.y = 1;
        close->transform().SetLocalScale(s);
    }
}

void BankPurchase::UpdateStarStatus(int numberToChange, int to, int from) {
    StartRoutine(StarValueLerp(ActionManager::Instance()->storeCoinText, static_cast<float>(numberToChange),
                               static_cast<float>(from), static_cast<float>(to), 0.3f, 1.3f));
}

engine::Routine BankPurchase::StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue,
                                            float start, float end, float time, float speed) {
    // The steps below wait for the count to finish, so the page does not fold away while the
    // number is still moving.
    co_await starcount::Count(textToChange, changeThisValue, start, end, time, speed);
    starcount::ShowAccount(textToChange);
    // The one-ad page removes itself after paying out; the other packs stay on screen.
    if (bankPack == ShopManager::BankPack::OneAd) {
        engine::Ref<engine::GameObject> self(&owner());
        engine::Tweens::ToScaleY(owner(), 0, kFoldSeconds).Then([self] {
            if (auto* o = self.get()) o->SetShown(false);
        });
    }
}

void BankPurchase::AdButtonDisable(bool enable) {
    // The flag is passed on as it is: true makes the button clickable, false blocks it.
    if (auto* b = buyButton.get()) b->interactable = enable;
}
