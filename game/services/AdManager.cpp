/*
 * Takes a rewarded ad from request to payout. Start registers this object as the service's
 * listener, and Update pumps the service so that its callbacks arrive. shopRewarded tells the two
 * kinds of ad apart: ShowShopRewardedAd sets it, and OnAdFinished reads it to choose between the
 * shop's fixed payment and the level-end panel's outcome.
 */
#include "game/services/AdManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/levels/LevelManager.h"
#include "game/shop/BankPurchase.h"
#include "game/shop/ShopManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

namespace {
// The shop's rewarded pack always pays this much.
constexpr int kShopAdStars = 65;
}  // namespace

void AdManager::Start() {
    if (adService && !listening) {
        // Registered before InitializeAds, so a callback raised by the initialisation finds its
        // listener.
        adService->AddListener(*this);
        listening = true;
    }
    InitializeAds();
}

void AdManager::Update() {
    if (adService) adService->Pump(engine::Time::frameTime());
}

void AdManager::OnDestroy() {
    // The listener goes while this object and the service it owns both still exist, before the
    // base class cleans up.
    if (adService && listening) adService->RemoveListener(*this);
    listening = false;
    Singleton<AdManager>::OnDestroy();
}

void AdManager::InitializeAds() {
    // A repeated call does nothing once the service is initialised.
    if (!adService || adService->IsInitialized()) return;
    adService->Initialize(GoogleAd_ID, /*testMode=*/false);
}

bool AdManager::IsRewardedAdReady() const {
    // The order lets a missing or uninitialised service answer false without being asked about the
    // placement.
    return adService && adService->IsInitialized() && adService->IsReady(rewardedAdVideoID);
}

void AdManager::ShowRewardedVideo() {
    // Set at the request, before the result is known; a failed level-end ad sets it back to false.
    ActionManager::Instance()->adWatched = true;
    if (adService) adService->Show(rewardedAdVideoID);
}

void AdManager::ShowShopRewardedAd() {
    // Set before Show, so the callbacks already know which kind of ad they belong to.
    shopRewarded = true;
    ActionManager::Instance()->adWatched = true;
    if (adService) adService->Show(rewardedAdVideoID);
}

void AdManager::RewardedAdButtonStatus() {
    if (adService && adService->IsReady(rewardedAdVideoID)) {
        if (auto* t = ActionManager::Instance()->switchPanelAwsmText.get()) t->text = ui::Tr("! Missed !");
    } else {
        engine::Log::Write("Rewarded video is not ready at the moment! Please try again later!");
    }
}

void AdManager::CheckAdSTatus() {
    const bool initialised = adService && adService->IsInitialized();
    const bool ready = adService && adService->IsReady(rewardedAdVideoID);
    engine::Log::Write(std::string("Ad Initialized : ") + (initialised ? "True" : "False"));
    engine::Log::Write(std::string("Rewarded Ad Ready : ") + (ready ? "True" : "False"));
}

void AdManager::OnAdReady(std::string_view /*placementId*/) {}

// Changes no state; a failed showing is settled when OnAdFinished brings ShowResult::Failed.
void AdManager::OnAdError(std::string_view /*message*/) {}

void AdManager::OnAdStarted(std::string_view /*placementId*/) {
    if (!shopRewarded) levelEndAdStarted = true;
    ActionManager::Instance()->WatchingAd();
}

void AdManager::OnAdFinished(std::string_view /*placementId*/, ShowResult result) {
    if (shopRewarded) {
        // Cleared before the result is checked, so that after a skipped or failed shop ad the next
        // level-end ad is not taken for a shop one.
        shopRewarded = false;
        if (result != ShowResult::Finished) return;
        ShopManager* shop = ShopManager::Instance();
        if (BankPurchase* pack = shop->bp.get()) {
            pack->GiveCoin(kShopAdStars);
            shop->adSeen = true;
            if (auto* b = pack->buyButton.get()) b->interactable = false;
        } else {
            // No pack to animate the delivery: still pay, the ad was watched.
            LevelManager::Instance()->stars().Earn(kShopAdStars);
            shop->adSeen = true;
        }
        return;
    }

    const bool started = levelEndAdStarted;
    // Reset whatever the result, so the flag does not carry over to the next ad; the copy above
    // serves the failure case.
    levelEndAdStarted = false;
    ActionManager* screens = ActionManager::Instance();
    switch (result) {
        case ShowResult::Failed:
            engine::Log::Warning("The ad did not finish due to an error.");
            // Not the player's doing: the rewarded-ad button stays for another try (a skip is final).
            screens->adWatched = false;
            // The start collapsed Home and Next/Retry; without them the panel has no way out.
            if (started)
                screens->ShowSwitchUIButtons();
            else if (engine::Button* b = screens->rewardedAdButton.get())
                b->owner().SetShown(true);
            break;
        case ShowResult::Skipped:
            screens->ShowSwitchUIButtons();
            break;
        case ShowResult::Finished:
            // The reward is the account's at once; the count only moves the labels.
            LevelManager::Instance()->BankLevelStars();
            StartRoutine(LevelManager::Instance()->AddStarOnWatchingAd(
                [] { ActionManager::Instance()->ShowSwitchUIButtons(); }));
            break;
    }
}
