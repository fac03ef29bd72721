#pragma once
// The screens' colours and text styles, taken from the game's theme.
#include "engine/Math.h"
#include "scene/art/Theme.h"
#include "scene/ui/Widgets.h"

namespace scene::ui::look {

inline constexpr float kSafeTop = theme::ui::kSafeTop;
inline constexpr float kSafeBottom = theme::ui::kSafeBottom;
// Taken from the left inset but used for both sides: the menu negates it to place the star pill at
// the right edge.
inline constexpr float kSafeSide = theme::ui::kSafeLeft;

// Must stay constexpr and above the colour constants, which call it in their own constexpr
// initialisers.
constexpr engine::Color C(theme::Rgba8 c) {
    return c.As<engine::Color>();
}

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kText = C(theme::kTextLight);
inline constexpr engine::Color kDarkText = C(theme::kTextDark);
// Captions on the bright button faces and titles in the panels' coloured header bands: white
// does not read on green, orange, grey or the glossy top of blue, ink does.
inline constexpr engine::Color kOnFace = C(theme::kInk);
inline constexpr engine::Color kMutedText = C(theme::kTextMuted);
inline constexpr engine::Color kStar = C(theme::kStarGold);
inline constexpr engine::Color kWin = C(theme::kWinText);
inline constexpr engine::Color kCover = C(theme::kCover);
inline constexpr engine::Color kDim = C(theme::kDim);
inline constexpr engine::Color kMenuBackdrop = C(theme::kMenuBgTop.WithAlpha(210));
inline constexpr engine::Color kTopBar = C(theme::kInk.WithAlpha(200));
inline constexpr engine::Color kAlertRed = C(theme::kAlertRed);
inline constexpr engine::Color kLicenseCyan = C(theme::kLicenseCyan);

inline TextStyle Title(engine::Color c = kDarkText) {
    return {theme::font::kHeadline, c, true};
}
inline TextStyle Large(engine::Color c = kDarkText) {
    return {theme::font::kLarge, c, true};
}
inline TextStyle ButtonLabel(engine::Color c = kOnFace) {
    return {theme::font::kButton, c, true};
}
inline TextStyle Body(engine::Color c = kDarkText) {
    return {theme::font::kBody, c, false};
}
inline TextStyle Small(engine::Color c = kDarkText) {
    return {theme::font::kSmall, c, false};
}

// A count (a star total, a price) that may grow to the store's largest integer: it shrinks to fit
// its rectangle rather than wrap.
inline constexpr int kCountMinFont = theme::font::kTiny - 12;
inline TextStyle Count(int fontSize, engine::Color c, engine::Text::Align align = engine::Text::MiddleRight) {
    return {fontSize, c, true, align, kCountMinFont};
}

inline engine::Vec2 V(theme::ui::Size s) {
    return {s.w, s.h};
}

}  // namespace scene::ui::look
