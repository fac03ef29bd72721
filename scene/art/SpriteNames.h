#pragma once
// Names of every sprite the game paints at start-up (scene::BuildArtAndSound registers them all).
// Look sprites up with engine::Sprites::Find(name). Names are stable: other builders code against them.
//
// World sprites are registered with a pixels-per-unit value that makes their natural size the
// world size listed beside them (so a SpriteRenderer with size {0,0} draws them right).
// UI sprites are painted at the reference-pixel size listed in Theme.h (theme::ui), so an Image
// whose UiRect rectSize matches shows them undistorted.
#include <array>
#include <vector>
#include "engine/Messages.h"

namespace scene::sprites {

// ---- Player cars (world 3 x 5.6, pivot centre, nose up). Car n is entry n - 1.
inline constexpr int kPlayerCarCount = 10;
inline constexpr std::array<const char*, kPlayerCarCount> kPlayerCars = {
    "car_player_01", "car_player_02", "car_player_03", "car_player_04", "car_player_05",
    "car_player_06", "car_player_07", "car_player_08", "car_player_09", "car_player_10",
};
// Car number 1..10 -> sprite name; out-of-range numbers give car 1 so a bad save still draws a car.
constexpr const char* PlayerCar(int number) {
    return (number >= 1 && number <= kPlayerCarCount) ? kPlayerCars[number - 1] : kPlayerCars[0];
}
// Display names of the cars for the shop, in car order.
inline constexpr std::array<const char*, kPlayerCarCount> kPlayerCarTitles = {
    "Rookie", "Hornet", "Bolt", "Cruiser", "Vortex", "Nomad", "Blaze", "Phantom", "Titan", "Comet",
};

// ---- Traffic cars (world 3 x 5.6, pivot centre, nose DOWN: they drive towards the player).
// Dull, mid-brightness bodies with dark outlines; pickups are bright and round, so the two
// never differ by hue alone.
inline constexpr std::array<const char*, 6> kTrafficCars = {
    "car_traffic_sedan",  "car_traffic_hatch", "car_traffic_van",
    "car_traffic_pickup", "car_traffic_taxi",  "car_traffic_wagon",
};

// ---- Police vehicle (world 3 x 5.6, nose down). The light bar is a separate overlay of the same
// size as the body, drawn on top; flip between the two frames to flash it.
inline constexpr const char* kPoliceCar = "car_police";
inline constexpr std::array<const char*, 2> kPoliceLightFrames = {"police_lights_a", "police_lights_b"};
inline constexpr const char* kPoliceLightsOff = "police_lights_off";

// ---- Blinker (world 1 x 1, pivot centre): an amber glow, placed at a car's corner.
inline constexpr const char* kBlinker = "blinker";

// ---- Pickups.
inline constexpr const char* kLicense = "pickup_license";     // world 3.2 x 2.4: a bright card
inline constexpr const char* kStar = "pickup_star";           // world 2.2 x 2.2: gold star
inline constexpr const char* kStarGlow = "pickup_star_glow";  // world 3.2 x 3.2: soft halo behind it

// ---- Road (world sizes in Theme.h, theme::world). Tile pivot is the BOTTOM centre (0.5, 0),
// so a tile's top joint is at y + kRoadTileLength.
inline constexpr const char* kRoadTile = "road_tile";  // 20 wide: asphalt, edges, lane dashes
inline constexpr const char* kRoadBackground =
    "road_background";                                 // 27 x 48, pivot centre: full-screen ground
inline constexpr const char* kLaneDash = "lane_dash";  // world 0.35 x 3: one white dash
inline constexpr const char* kLaneEdge = "lane_edge";  // world 0.45 x 8: solid edge line piece

// ---- Roadside prop tiles: one per road of the track shop, road n is entry n - 1.
// Each tile is 27 wide (full screen), transparent over the road, pivot bottom centre.
inline constexpr int kRoadCount = 4;
inline constexpr std::array<const char*, kRoadCount> kPropTiles = {
    "props_road_1",  // meadow: grass, round trees, flowers
    "props_road_2",  // desert: sand, cacti, rocks
    "props_road_3",  // snow: snowbanks, pines, lamps
    "props_road_4",  // city at night: pavement, buildings, street lights
};
constexpr const char* PropTile(int roadNumber) {
    return (roadNumber >= 1 && roadNumber <= kRoadCount) ? kPropTiles[roadNumber - 1] : kPropTiles[0];
}
inline constexpr std::array<const char*, kRoadCount> kRoadTitles = {N_("Meadow"), N_("Desert"),
                                                                    N_("Snowfield"), N_("Night City")};
// Shop thumbnails of the roads (UI, theme::ui::kShopItem).
inline constexpr std::array<const char*, kRoadCount> kRoadPreviews = {
    "road_preview_1",
    "road_preview_2",
    "road_preview_3",
    "road_preview_4",
};

// ---- Effects (white or pre-coloured; particles tint them by colour over life).
inline constexpr const char* kSmokePuff = "fx_smoke";             // world 1.2 x 1.2, soft grey puff
inline constexpr const char* kCrashBurst = "fx_crash_burst";      // world 6 x 6, jagged orange/yellow star
inline constexpr const char* kSpark = "fx_spark";                 // world 0.6 x 0.6, white-hot dot
inline constexpr const char* kDebris = "fx_debris";               // world 0.7 x 0.5, dark shard
inline constexpr const char* kLicenseBurst = "fx_license_burst";  // world 5 x 5, cyan ring
inline constexpr const char* kSparkle = "fx_sparkle";             // world 0.8 x 0.8, four-point twinkle
inline constexpr const char* kCarTrail = "fx_car_trail";    // world 2.4 x 5, fading streak, pivot top centre
inline constexpr const char* kStarReach = "fx_star_reach";  // UI 160 x 160: burst where a star bunch lands

// ---- Hands (UI, theme::ui::kHand). The tutorial hand has one pose per swipe: the hand plus a
// motion arc in the swipe's direction. The menu hand points down with its index finger.
inline constexpr const char* kHandTutorial = "hand_tutorial";  // plain pointing hand
inline constexpr const char* kHandSwipeUp = "hand_swipe_up";
inline constexpr const char* kHandSwipeDown = "hand_swipe_down";
inline constexpr const char* kHandSwipeLeft = "hand_swipe_left";
inline constexpr const char* kHandSwipeRight = "hand_swipe_right";
inline constexpr const char* kHandMenu = "hand_menu";
inline constexpr const char* kSwipeArrow = "swipe_arrow";  // UI 200 x 120, arrow pointing right; rotate it

// ---- UI building blocks (sizes in theme::ui). Panels and buttons are white-on-colour already;
// tint only the ones noted as "white".
inline constexpr const char* kPixel = "ui_pixel";                // 8 x 8 plain white: fades, dimmers, bars
inline constexpr const char* kPanel = "ui_panel";                // generic rounded card, kPanel size
inline constexpr const char* kPanelEnd = "ui_panel_end";         // level-end panel
inline constexpr const char* kPanelEndTop = "ui_panel_end_top";  // its slices (theme::ui)
inline constexpr const char* kPanelEndMiddle = "ui_panel_end_middle";  // stretches to the content
inline constexpr const char* kPanelEndBottom = "ui_panel_end_bottom";
inline constexpr const char* kPanelObjective = "ui_panel_objective";  // objective card
inline constexpr const char* kPanelPopup = "ui_panel_popup";  // low-star pop-up, quit panel, paused card
inline constexpr const char* kPanelShop = "ui_panel_shop";    // the shop sheet
inline constexpr const char* kPanelGuide = "ui_panel_guide";  // new-level-type hint and the police guide
inline constexpr const char* kTopBar = "ui_topbar";           // in-game top bar (full width)
inline constexpr const char* kPill = "ui_pill";               // star counter / streak backdrop, kPill size
inline constexpr const char* kDimmer = "ui_dimmer";      // full-screen vertical dark gradient behind pop-ups
inline constexpr const char* kVignette = "ui_vignette";  // full-screen soft dark edges (menu)
inline constexpr const char* kEdgeAlert =
    "ui_edge_alert";  // 160 x 1920 white gradient strip (left edge; flipX for right); tint red/cyan
inline constexpr const char* kStreakMissed = "ui_streak_missed";  // 220 x 220 white cross in a ring; tint
inline constexpr const char* kShadow = "ui_shadow";               // soft round shadow blob, 256 x 96

// Buttons: a wide pill (kButtonWide) and a round one (kButtonRound) in each colour.
enum class ButtonColor { Green, Blue, Orange, Red, Purple, Yellow, Grey };
inline constexpr int kButtonColorCount = 7;
inline constexpr std::array<const char*, kButtonColorCount> kButtonsWide = {
    "ui_button_green",  "ui_button_blue",   "ui_button_orange", "ui_button_red",
    "ui_button_purple", "ui_button_yellow", "ui_button_grey",
};
inline constexpr std::array<const char*, kButtonColorCount> kButtonsRound = {
    "ui_button_round_green",  "ui_button_round_blue",   "ui_button_round_orange", "ui_button_round_red",
    "ui_button_round_purple", "ui_button_round_yellow", "ui_button_round_grey",
};
// A small square-ish button for page tabs and the pop-up's close (kButtonSmall).
inline constexpr std::array<const char*, kButtonColorCount> kButtonsSmall = {
    "ui_button_small_green",  "ui_button_small_blue",   "ui_button_small_orange", "ui_button_small_red",
    "ui_button_small_purple", "ui_button_small_yellow", "ui_button_small_grey",
};
constexpr const char* ButtonWide(ButtonColor c) {
    return kButtonsWide[static_cast<int>(c)];
}
constexpr const char* ButtonRound(ButtonColor c) {
    return kButtonsRound[static_cast<int>(c)];
}
constexpr const char* ButtonSmall(ButtonColor c) {
    return kButtonsSmall[static_cast<int>(c)];
}

// Icons: white glyphs with a soft dark drop shadow, kIcon square; put them on buttons and tint if needed.
inline constexpr const char* kIconStar = "icon_star";  // gold, not white: the currency
inline constexpr const char* kIconMusicOn = "icon_music_on";
inline constexpr const char* kIconMusicOff = "icon_music_off";
inline constexpr const char* kIconSoundOn = "icon_sound_on";
inline constexpr const char* kIconSoundOff = "icon_sound_off";
inline constexpr const char* kIconHome = "icon_home";
inline constexpr const char* kIconRetry = "icon_retry";
inline constexpr const char* kIconNext = "icon_next";
inline constexpr const char* kIconPlay = "icon_play";
inline constexpr const char* kIconShop = "icon_shop";
inline constexpr const char* kIconBank = "icon_bank";
inline constexpr const char* kIconCar = "icon_car";
inline constexpr const char* kIconRoad = "icon_road";
inline constexpr const char* kIconLock = "icon_lock";
inline constexpr const char* kIconClose = "icon_close";
inline constexpr const char* kIconBack = "icon_back";
inline constexpr const char* kIconCheck = "icon_check";
inline constexpr const char* kIconAd = "icon_ad";      // film/play badge: "watch an ad"
inline constexpr const char* kIconRate = "icon_rate";  // heart: rate us
inline constexpr const char* kIconQuit = "icon_quit";  // door/power
inline constexpr const char* kIconInfo = "icon_info";
inline constexpr const char* kIconLicense = "icon_license";  // small license card for the streak display
inline constexpr const char* kIconPolice = "icon_police";    // police light for the guide
inline constexpr const char* kIconPause = "icon_pause";      // two bars: the in-game pause button

// Every icon, for tests and previews.
inline constexpr std::array<const char*, 24> kIcons = {
    kIconStar,  kIconMusicOn, kIconMusicOff, kIconSoundOn, kIconSoundOff, kIconHome,
    kIconRetry, kIconNext,    kIconPlay,     kIconShop,    kIconBank,     kIconCar,
    kIconRoad,  kIconLock,    kIconClose,    kIconBack,    kIconCheck,    kIconAd,
    kIconRate,  kIconQuit,    kIconInfo,     kIconLicense, kIconPolice,   kIconPause,
};

// ---- Level-type carousel: one illustrated card per level type (type n is entry n - 1), kCard size,
// and the cover laid over a locked card.
inline constexpr std::array<const char*, 5> kLevelCards = {
    "card_level_1",  // two cars, same direction
    "card_level_2",  // cars apart and together
    "card_level_3",  // single lanes
    "card_level_4",  // mixed
    "card_level_5",  // police chase
};
constexpr const char* LevelCard(int levelType) {
    return (levelType >= 1 && levelType <= 5) ? kLevelCards[levelType - 1] : kLevelCards[0];
}
inline constexpr const char* kCardLocked = "card_locked_cover";
inline constexpr const char* kCarouselDot = "ui_dot";  // 28 x 28 white dot: page indicator; tint

// ---- Shop items: the three pictures of an item by state (kShopItem size) and the item cover.
inline constexpr const char* kShopItemNotBought = "shop_item_locked";
inline constexpr const char* kShopItemBought = "shop_item_owned";
inline constexpr const char* kShopItemSelected = "shop_item_selected";
inline constexpr const char* kShopItemCover = "shop_item_cover";
inline constexpr const char* kShopTab = "ui_shop_tab";      // page tab, kTab size (white; tint)
inline constexpr const char* kBankPack = "ui_bank_pack";    // the rewarded star pack card, kBankPack size
inline constexpr const char* kStarBunch = "ui_star_bunch";  // a heap of stars, 240 x 200

// ---- Title and window.
inline constexpr const char* kLogo = "ui_logo";      // two cars on a road badge, kLogo size
inline constexpr const char* kAppIcon = "app_icon";  // 256 x 256 window / launcher icon

// ---- Colour assist: the same pictures with a pattern of their own over the colour, so police
// vehicles, the traffic to dodge and the stars read apart without telling hues apart. Each is
// the plain name with "_assist": the game looks them up that way (Settings::Picture).
inline constexpr std::array<const char*, 6> kTrafficCarsAssist = {
    "car_traffic_sedan_assist",  "car_traffic_hatch_assist", "car_traffic_van_assist",
    "car_traffic_pickup_assist", "car_traffic_taxi_assist",  "car_traffic_wagon_assist",
};
inline constexpr const char* kPoliceCarAssist = "car_police_assist";
inline constexpr const char* kStarAssist = "pickup_star_assist";
// The menu's settings button: a gear, kIcon size.
inline constexpr const char* kIconSettings = "icon_settings";

// Every sprite name above, for tests and tools.
inline std::vector<const char*> AllSpriteNames() {
    std::vector<const char*> all;
    auto add = [&all](const auto& list) { all.insert(all.end(), list.begin(), list.end()); };
    add(kPlayerCars);
    add(kTrafficCars);
    add(kPoliceLightFrames);
    add(kPropTiles);
    add(kRoadPreviews);
    add(kButtonsWide);
    add(kButtonsRound);
    add(kButtonsSmall);
    add(kIcons);
    add(kLevelCards);
    add(kTrafficCarsAssist);
    for (const char* name : {kPoliceCar,      kPoliceLightsOff,
                             kBlinker,        kLicense,
                             kStar,           kStarGlow,
                             kRoadTile,       kRoadBackground,
                             kLaneDash,       kLaneEdge,
                             kSmokePuff,      kCrashBurst,
                             kSpark,          kDebris,
                             kLicenseBurst,   kSparkle,
                             kCarTrail,       kStarReach,
                             kHandTutorial,   kHandSwipeUp,
                             kHandSwipeDown,  kHandSwipeLeft,
                             kHandSwipeRight, kHandMenu,
                             kSwipeArrow,     kPixel,
                             kPanel,          kPanelEnd,
                             kPanelObjective, kPanelPopup,
                             kPanelShop,      kPanelGuide,
                             kTopBar,         kPill,
                             kDimmer,         kVignette,
                             kEdgeAlert,      kStreakMissed,
                             kShadow,         kCardLocked,
                             kCarouselDot,    kShopItemNotBought,
                             kShopItemBought, kShopItemSelected,
                             kShopItemCover,  kShopTab,
                             kBankPack,       kStarBunch,
                             kLogo,           kAppIcon}) {
        all.push_back(name);
    }
    for (const char* name : {kPoliceCarAssist, kStarAssist, kIconSettings}) all.push_back(name);
    return all;
}

// What the first screen (the menu) shows for a new player: a window paints it while it opens.
// (Another car or sound setting is painted when first drawn.)
inline constexpr std::array<const char*, 22> kFirstScreen = {
    kPlayerCars[0],  kLevelCards[0],  kLevelCards[1],   kLevelCards[2],   kLevelCards[3],   kLevelCards[4],
    kCardLocked,     kIconMusicOn,    kIconRate,        kIconShop,        kIconSoundOn,     kIconStar,
    kButtonsWide[0], kButtonsWide[2], kButtonsRound[1], kButtonsRound[2], kButtonsRound[4], kCarouselDot,
    kLogo,           kPill,           kVignette,        kIconSettings,
};

}  // namespace scene::sprites
