#pragma once
// Rewarded ads: initialises the ad service, answers readiness, shows the level-end and the
// shop ad, and turns the service's result into the reward.
#include <memory>
#include <string>
#include <string_view>

#include "game/core/Singleton.h"
#include "game/services/AdService.h"

class AdManager : public Singleton<AdManager>, public AdListener {
public:
    // Account settings; filled from the services settings by the scene.
    std::string GoogleAd_ID;
    std::string IOSAd_ID;
    std::string rewardedAdVideoID;
    bool shopRewarded = false;

    // The ad network client; the scene plugs in the embedded house-ad service.
    std::unique_ptr<AdService> adService;

    void Start() override;
    // Lets the service hand its callbacks over on the main thread.
    void Update() override;
    void OnDestroy() override;

    void InitializeAds();
    bool IsRewardedAdReady() const;
    // An ad is on the screen: the back key is the ad's, not the screens'.
    bool IsShowingAd() const { return adService && adService->IsShowing(); }
    void ShowRewardedVideo();
    void ShowShopRewardedAd();
    void RewardedAdButtonStatus();
    void CheckAdSTatus();

    void OnAdReady(std::string_view placementId) override;
    void OnAdError(std::string_view message) override;
    void OnAdStarted(std::string_view placementId) override;
    void OnAdFinished(std::string_view placementId, ShowResult result) override;

private:
    bool listening = false;
    // A level-end ad that has started has collapsed the level-end buttons; a failure after that
    // must bring them back or the panel is left without a way out.
    bool levelEndAdStarted = false;
};
