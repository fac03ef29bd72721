/*
 * Sets up the ad, analytics and notification managers and the card on which the house service
 * shows its ads. Settings are read first, because their ids are copied into the ad manager. The
 * card is built against the service while this code still owns it; then the service is handed to
 * the manager. Driver fields and the "ad mode" command reach the service later through that
 * manager.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/HouseAdService.h"
#include "game/services/NotificationManager.h"
#include "game/services/ServicesSettings.h"
#include "game/ui/GameText.h"
#include "scene/SceneBuilders.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"
#include "scene/shop/UiKit.h"

namespace scene {

namespace {

using engine::Color;
using engine::Vec2;

// Placement name of the house service's rewarded ad; settings.json may name another.
constexpr const char* kDefaultRewardedPlacement = "rewardedVideo";

// The full-screen card the house-ad service shows: it covers (and so blocks) everything under it.
void BuildAdCard(engine::Scene& scene, HouseAdService& service) {
    namespace sp = scene::sprites;
    const Color white = theme::kWhite.As<Color>();
    engine::GameObject& card = scene.CreateObject("adCard");
    // Higher than the notices at 110 and the replay badge at 120, so the card is drawn over those
    // too.
    card.AddComponent<engine::Canvas>().sortingOrder = 1000;
    shopui::Fill(card);
    // This image fills the screen and stays a touch target, unlike the logo below; that is what
    // keeps touches from the screens underneath.
    card.AddComponent<engine::Image>().color = theme::kCover.As<Color>();

    shopui::Picture(scene, "adLogo", &card, {0, 520}, {760, 360}, white, engine::Sprites::Find(sp::kLogo))
        .raycastTarget = false;
    // A headline as wide as the card: it keeps to one line.
    ::ui::Translate(shopui::Label(scene, "adTitle", &card, {0, 250}, {960, 130}, N_("TWIN LANE GARAGE"),
                                  theme::font::kHeadline, theme::kStarGold.As<Color>(), true))
        .minFontSize = theme::font::kButton;
    ::ui::Translate(shopui::Label(scene, "adBody", &card, {0, 90}, {960, 180},
                                  N_("Ten cars. Four roads.\nOne swipe to drive them all."),
                                  theme::font::kBody, white));
    // Starts empty and is not run through Translate: the service gets the label and with it the
    // text to show.
    engine::Text& countdown = shopui::Label(scene, "countdownText", &card, {0, -150}, {800, 120}, "",
                                            theme::font::kLarge, theme::kLicenseCyan.As<Color>(), true);
    // No click handler is attached here; the button is passed to the service along with the card.
    engine::Button& skip = ::ui::TranslateCaption(shopui::MakeButton(
        scene, "skipButton", &card, {0, -420}, {560, 160}, white, N_("SKIP"), theme::font::kButton,
        theme::kInk.As<Color>(), engine::Sprites::Find(sp::ButtonWide(sp::ButtonColor::Red))));

    service.adCard = &card;
    service.countdownText = &countdown;
    service.skipButton = &skip;
    // Hidden last, once the service knows its parts, so the game starts without an ad on screen.
    card.SetShown(false);
}

}  // namespace

void BuildServicesScene(engine::Scene& scene) {
    const std::filesystem::path dataDir = DataFolder();

    ServicesSettings settings;
    // Set before loading so that the file can replace it; without a data folder this name stands.
    settings.rewardedPlacement = kDefaultRewardedPlacement;
    // An empty folder path skips the load altogether. Load answers with a problem text, empty when
    // there is nothing to report; a problem is only logged and the scene is still built.
    if (std::string problem = dataDir.empty() ? "" : settings.Load(dataDir / "settings.json");
        !problem.empty()) {
        engine::Log::Warning(problem);
    }

    auto house = std::make_unique<HouseAdService>();
    BuildAdCard(scene, *house);

    AdManager& ads = scene.CreateObject("AdManager").AddComponent<AdManager>();
    ads.GoogleAd_ID = settings.androidGameId;
    ads.IOSAd_ID = settings.iosGameId;
    ads.rewardedAdVideoID = settings.rewardedPlacement;
    // Ownership moves to the manager and the local pointer is null from here on. The service
    // object itself stays at the same address.
    ads.adService = std::move(house);

    scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    scene.CreateObject("NotificationManager").AddComponent<NotificationManager>();

    // The getters ask for the manager at each request, so they give its current values and not
    // those of build time.
    engine::DriverFields::Register("AdManager", "shopRewarded",
                                   [] { return AdManager::Instance()->shopRewarded; });
    engine::DriverFields::Register("AdManager", "IsRewardedAdReady",
                                   [] { return AdManager::Instance()->IsRewardedAdReady(); });
    engine::DriverFields::Register("AdManager", "GoogleAd_ID",
                                   [] { return AdManager::Instance()->GoogleAd_ID; });
    engine::DriverFields::Register("AdManager", "IOSAd_ID", [] { return AdManager::Instance()->IOSAd_ID; });
    engine::DriverFields::Register("AdManager", "rewardedAdVideoID",
                                   [] { return AdManager::Instance()->rewardedAdVideoID; });

    // Spaces around the argument are dropped first, so " skip " is read as "skip". The reply is
    // "ok" or a text starting with "error:", and on an error the mode in use is left as it was.
    engine::DriverFields::RegisterCommand("ad mode", [](std::string_view args) -> std::string {
        while (!args.empty() && args.front() == ' ') args.remove_prefix(1);
        while (!args.empty() && args.back() == ' ') args.remove_suffix(1);
        // Has no value until ParseMode succeeds; the failing branch returns before it could be
        // read.
        HouseAdService::Mode mode;
        if (!HouseAdService::ParseMode(args, mode)) {
            return "error: unknown ad mode '" + std::string(args) + "' (expected ready, skip, fail or none)";
        }
        AdManager* manager = AdManager::Instance();
        // A missing manager, a manager without a service and a service of another type all end as
        // null here, so the one check below covers the three cases.
        auto* house = manager ? dynamic_cast<HouseAdService*>(manager->adService.get()) : nullptr;
        if (!house) return "error: the ad service in use is not the house-ad service";
        house->SetMode(mode);
        return "ok";
    });
}

}  // namespace scene
