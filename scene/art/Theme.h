#pragma once
// The look of Twin Lane in one place: palette, type sizes, UI metrics and safe margins for the
// 1080 x 1920 portrait reference, and the world sizes the art is painted for.
// UI values are reference pixels (y up, origin bottom-left, like the canvas).
#include <cstdint>

namespace scene::theme {

// 8-bit colour. Convert with As<engine::Color>() (or any {r, g, b, a} float aggregate).
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    template <class C>
    constexpr C As() const {
        return C{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Rgba8 WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};
constexpr Rgba8 Hex(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}

// ---- Palette: bright arcade colours on a deep violet-blue night.
inline constexpr Rgba8 kInk = Hex(0x1E2233);  // outlines, dark text
inline constexpr Rgba8 kWhite = Hex(0xFFFFFF);
inline constexpr Rgba8 kTextDark = Hex(0x2A2F45);
inline constexpr Rgba8 kTextMuted = Hex(0x5E6684);  // 4.5:1 on the panels' light bottom
inline constexpr Rgba8 kTextLight = Hex(0xFFFFFF);
inline constexpr Rgba8 kPanelTop = Hex(0xFFFFFF);
inline constexpr Rgba8 kPanelBottom = Hex(0xE9EDF8);
inline constexpr Rgba8 kPanelEdge = Hex(0xC9D1E8);

inline constexpr Rgba8 kMenuBgTop = Hex(0x4B2BB8);  // menu backdrop gradient
inline constexpr Rgba8 kMenuBgBottom = Hex(0x1FA2F0);
inline constexpr Rgba8 kCover = Hex(0x15132B);     // fade cover colour
inline constexpr Rgba8 kDim = Hex(0x0B0A1A, 170);  // dimmer behind pop-ups

inline constexpr Rgba8 kStarGold = Hex(0xFFCC1F);  // the currency: stars, star totals
inline constexpr Rgba8 kStarDeep = Hex(0xF28C0F);
inline constexpr Rgba8 kLicenseCyan = Hex(0x35E8F0);  // licenses and the license flash
inline constexpr Rgba8 kAlertRed = Hex(0xFF3B4E);     // crash alert

inline constexpr Rgba8 kGreen = Hex(0x32D27A), kGreenDark = Hex(0x1B9A55);
inline constexpr Rgba8 kBlue = Hex(0x3A8DFF), kBlueDark = Hex(0x2259C4);
inline constexpr Rgba8 kOrange = Hex(0xFF8F2E), kOrangeDark = Hex(0xD5601A);
inline constexpr Rgba8 kRed = Hex(0xFF4D5E), kRedDark = Hex(0xC22538);
inline constexpr Rgba8 kPurple = Hex(0x9C5CFF), kPurpleDark = Hex(0x6533C8);
inline constexpr Rgba8 kYellow = Hex(0xFFD23F), kYellowDark = Hex(0xD99A0B);
inline constexpr Rgba8 kGrey = Hex(0xA7AFC2), kGreyDark = Hex(0x6E778C);

inline constexpr Rgba8 kAsphalt = Hex(0x3B404D);
inline constexpr Rgba8 kAsphaltDark = Hex(0x30343F);
inline constexpr Rgba8 kLaneWhite = Hex(0xF2F2F2);
inline constexpr Rgba8 kEdgeYellow = Hex(0xFFD23F);

// Text colours for the headline of the level-end panel, and the blinking text pair. The bright
// win gold reads on the dark HUD; on the panel's white card the headline blinks between two
// deeper golds that keep 3:1.
inline constexpr Rgba8 kWinText = Hex(0xFFB800);
inline constexpr Rgba8 kWinTextOnCard = Hex(0xC77700);
inline constexpr Rgba8 kWinTextOnCardDeep = Hex(0xB35900);
inline constexpr Rgba8 kLoseText = Hex(0xFF4D5E);
inline constexpr Rgba8 kBlinkA = Hex(0xFFFFFF);
inline constexpr Rgba8 kBlinkB = Hex(0xFFD23F);

// ---- Type (DejaVu Sans; sizes in reference pixels, >= 32 so 540 x 960 stays legible).
namespace font {
inline constexpr int kTitle = 96;     // the level-end headline: "Unstoppable!" fits on one line
inline constexpr int kHeadline = 92;  // panel titles
inline constexpr int kLarge = 72;     // star totals, streak numbers
inline constexpr int kButton = 60;    // labels on wide buttons
inline constexpr int kBody = 48;      // objective line, guide text
inline constexpr int kSmall = 38;     // prices, captions
inline constexpr int kTiny = 32;      // the smallest text anywhere
}  // namespace font

// ---- UI metrics (reference pixels). Sprites are painted at exactly these sizes.
namespace ui {
struct Size {
    float w = 0, h = 0;
};
inline constexpr Size kReference{1080, 1920};

// Keep interactive things and text inside these margins (phone notches, rounded corners, gesture bars).
inline constexpr float kSafeLeft = 48;
inline constexpr float kSafeRight = 48;
inline constexpr float kSafeTop = 110;
inline constexpr float kSafeBottom = 80;
inline constexpr float kGap = 32;           // between neighbouring widgets
inline constexpr float kPadding = 48;       // inside a panel
inline constexpr float kCornerRadius = 40;  // panels; buttons are full pills
inline constexpr float kMinTouch = 120;     // smallest touch target side

inline constexpr Size kButtonWide{560, 160};
inline constexpr Size kButtonRound{168, 168};
inline constexpr Size kButtonSmall{220, 120};
inline constexpr Size kIcon{96, 96};
inline constexpr Size kPanel{900, 1100};
inline constexpr Size kPanelEnd{920, 1180};
inline constexpr Size kPanelObjective{840, 420};
inline constexpr Size kPanelPopup{840, 640};
inline constexpr Size kPanelShop{1000, 1700};
inline constexpr Size kPanelGuide{880, 720};
inline constexpr Size kTopBar{1080, 210};
inline constexpr Size kPill{320, 110};
inline constexpr Size kCard{720, 980};
// The little road on a carousel card, in the card art's pixels (the art is painted at
// kCardArtScale of kCard). The menu drives the card's two demo cars along it.
inline constexpr float kCardArtScale = 0.5f;
inline constexpr float kCardRoadTop = 0.215f;  // of the art's height
inline constexpr float kCardRoadWidth = 200;   // 20 world units of road, 4 lanes
inline constexpr float kCardRoadLength = 22;   // world units shown
inline constexpr float kCardCarY = 0.78f;      // the demo cars' centre, down the road
inline constexpr Size kShopItem{280, 330};
inline constexpr Size kTab{300, 120};
inline constexpr Size kBankPack{820, 300};
inline constexpr Size kLogo{760, 360};
inline constexpr Size kHand{240, 300};
inline constexpr Size kEdgeAlert{160, 1920};

// Panels carry their own soft shadow: the card's edge lies this far inside the sprite's rectangle
// (more at the bottom, where the shadow falls).
inline constexpr float kPanelInset = 20;
inline constexpr float kPanelInsetBottom = 32;
// The level-end card is laid out by what it shows, from three slices: its top (the header band
// and the rounded corners), a plain middle that stretches, and its rounded bottom.
inline constexpr float kPanelEndTop = 300;
inline constexpr float kPanelEndBottom = 120;
// Coloured header band at the top of a panel (the title goes there); 0 = no band.
inline constexpr float kHeaderEnd = 150;        // level-end panel, purple: the level number only
inline constexpr float kHeaderObjective = 130;  // objective card, blue
inline constexpr float kHeaderPopup = 150;      // pop-ups, orange
inline constexpr float kHeaderShop = 150;       // shop, blue: the title row; the page tabs sit below it
inline constexpr float kHeaderGuide = 150;      // guides, green
// Buttons have a darker lip at the bottom; their face (where the label is centred) is this much higher.
inline constexpr float kButtonLip = 12;
}  // namespace ui

// ---- World sizes (world units; 40 reference pixels per unit) the art is painted for.
namespace world {
inline constexpr float kCarWidth = 3.0f;
inline constexpr float kCarLength = 5.6f;
inline constexpr float kRoadTileWidth = 20.0f;
inline constexpr float kRoadTileLength = 24.0f;  // lane dashes repeat every 6, so tiles join seamlessly
inline constexpr float kPropTileWidth = 27.0f;
inline constexpr float kPropTileLength = 24.0f;
inline constexpr float kLicenseWidth = 3.2f;
inline constexpr float kLicenseHeight = 2.4f;
inline constexpr float kStarSize = 2.2f;
inline constexpr float kBlinkerSize = 1.0f;
// Blinker spots relative to a traffic car's centre (nose down): front corners.
inline constexpr float kBlinkerX = 1.25f;
inline constexpr float kBlinkerY = -2.45f;
// Exhaust of a player car (nose up) relative to its centre.
inline constexpr float kExhaustX = 0.8f;
inline constexpr float kExhaustY = -2.9f;
}  // namespace world

}  // namespace scene::theme
