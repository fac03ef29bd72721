#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Inspect.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/HouseAdService.h"
#include "game/services/NotificationManager.h"
#include "game/services/ServicesSettings.h"
#include "scene/SceneBuilders.h"
#include "scene/shop/UiKit.h"

namespace scene {

namespace {

using engine::Color;
using engine::Vec2;

// Placement name of the house service's rewarded ad; settings.json may name another.
constexpr const char* kDefaultRewardedPlacement = "rewardedVideo";

// The full-screen card the house-ad service shows: it covers (and so blocks) everything under it.
void BuildAdCard(engine::Scene& scene, HouseAdService& service) {
    engine::GameObject& card = scene.CreateObject("adCard");
    card.AddComponent<engine::Canvas>().sortingOrder = 1000;
    shopui::Fill(card);
    card.AddComponent<engine::Image>().color = Color{0.05f, 0.06f, 0.10f, 0.96f};

    shopui::Label(scene, "adTitle", &card, {0, 420}, {960, 160}, "TWIN LANE", 120, Color{1, 0.82f, 0.2f, 1}, true);
    shopui::Label(scene, "adBody", &card, {0, 220}, {960, 200}, "Two cars. One swipe.\nNew roads in the garage.",
                  56, Color{1, 1, 1, 1});
    engine::Text& countdown =
        shopui::Label(scene, "countdownText", &card, {0, -120}, {800, 120}, "", 64, Color{0.8f, 0.9f, 1, 1}, true);
    engine::Button& skip = shopui::MakeButton(scene, "skipButton", &card, {0, -420}, {420, 140},
                                              Color{0.85f, 0.25f, 0.25f, 1}, "Skip", 60, Color{1, 1, 1, 1});

    service.adCard = &card;
    service.countdownText = &countdown;
    service.skipButton = &skip;
    card.SetActive(false);
}

}  // namespace

void BuildServicesScene(engine::Scene& scene) {
    const std::filesystem::path dataDir = DataFolder();

    ServicesSettings settings;
    settings.rewardedPlacement = kDefaultRewardedPlacement;
    if (std::string problem = dataDir.empty() ? "" : settings.Load(dataDir / "settings.json"); !problem.empty()) {
        engine::Log::Warning(problem);
    }

    auto house = std::make_unique<HouseAdService>();
    BuildAdCard(scene, *house);

    AdManager& ads = scene.CreateObject("AdManager").AddComponent<AdManager>();
    ads.GoogleAd_ID = settings.androidGameId;
    ads.IOSAd_ID = settings.iosGameId;
    ads.rewardedAdVideoID = settings.rewardedPlacement;
    ads.adService = std::move(house);

    scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();

    engine::Inspector::Register("AdManager", "shopRewarded", [] { return AdManager::Instance()->shopRewarded; });
    engine::Inspector::Register("AdManager", "IsRewardedAdReady",
                                [] { return AdManager::Instance()->IsRewardedAdReady(); });
    engine::Inspector::Register("AdManager", "rewardedAdVideoID",
                                [] { return AdManager::Instance()->rewardedAdVideoID; });

    engine::Inspector::RegisterCommand("ad mode", [](std::string_view args) -> std::string {
        while (!args.empty() && args.front() == ' ') args.remove_prefix(1);
        while (!args.empty() && args.back() == ' ') args.remove_suffix(1);
        HouseAdService::Mode mode;
        if (!HouseAdService::ParseMode(args, mode)) {
            return "error: unknown ad mode '" + std::string(args) + "' (expected ready, skip, fail or none)";
        }
        AdManager* manager = AdManager::Instance();
        auto* house = manager ? dynamic_cast<HouseAdService*>(manager->adService.get()) : nullptr;
        if (!house) return "error: the ad service in use is not the house-ad service";
        house->SetMode(mode);
        return "ok";
    });
}

}  // namespace scene
