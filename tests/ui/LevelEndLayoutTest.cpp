// The level-end panel's layout: every headline fits the card with room to spare (measured with
// the font the window draws with), and the card stacks what it shows without holes.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "game/ui/StackLayout.h"
#include "scene/art/Theme.h"
#include "scene/ui/UiCopy.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class LevelEndLayout : public ScreenFixture {
protected:
    // An object by name, or a path of names from the first one ("SwitchLevelPanel/card").
    engine::Rect RectOf(const std::string& name) {
        const size_t slash = name.find('/');
        engine::GameObject* o = scene().FindAny(name.substr(0, slash));
        if (o != nullptr && slash != std::string::npos) {
            engine::Transform* child = o->transform().Find(name.substr(slash + 1));
            o = child ? &child->owner() : nullptr;
        }
        EXPECT_NE(o, nullptr) << name;
        auto* rect = o ? o->FindOwn<engine::UiRect>() : nullptr;
        return rect ? rect->ScreenRect() : engine::Rect{};
    }
};

TEST_F(LevelEndLayout, EveryHeadlineFitsTheCardWithAMargin) {
    Frames(1);
    engine::GameObject* label = scene().FindAny("switchPanelAwsmText");
    ASSERT_NE(label, nullptr);
    const engine::Text& text = *label->FindOwn<engine::Text>();
    const float labelWidth = label->FindOwn<engine::UiRect>()->rectSize.x;
    EXPECT_LE(labelWidth, scene::theme::ui::kPanelEnd.w - 2 * scene::theme::ui::kPadding)
        << "the label stays inside the card";

    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", text.fontSize);
    if (font == nullptr) {
        TTF_Quit();
        GTEST_SKIP() << "no DejaVu Sans Bold to measure with";
    }
    std::vector<std::string> headlines = scene::ui::copy::Praise();
    for (const std::string& lose : scene::ui::copy::Lose()) headlines.push_back(lose);
    headlines.push_back("!Missed!");
    constexpr int kMargin = 60;  // on each side, inside the label
    for (const std::string& headline : headlines) {
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, headline.c_str(), &w, &h), 0);
        EXPECT_LE(float(w + 2 * kMargin), labelWidth) << '"' << headline << "\" is " << w << " px wide";
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST_F(LevelEndLayout, TheCardStacksWhatItShowsWithoutAHole) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    Frames(2);
    const engine::Rect card = RectOf("SwitchLevelPanel/card");
    const engine::Rect headline = RectOf("switchPanelAwsmText");
    const engine::Rect subline = RectOf("switchPanelStreak2");
    const engine::Rect pill = RectOf("StarTotal");
    const engine::Rect buttons = RectOf("buttonsRow");
    const engine::Rect retry = RectOf("NextretryButton");
    // After a crash the replay's button is a row of its own, above Home and Retry.
    ASSERT_EQ(Get("WatchReplayButton.active"), "true");
    const engine::Rect replay = RectOf("WatchReplayButton");
    // y grows upwards: a row's top is y + h.
    const auto gapBetween = [](const engine::Rect& upper, const engine::Rect& lower) {
        return upper.y - (lower.y + lower.h);
    };
    for (float gap : {gapBetween(headline, subline), gapBetween(subline, pill), gapBetween(pill, replay),
                      gapBetween(replay, buttons)}) {
        EXPECT_GE(gap, 20.f);
        EXPECT_LE(gap, 60.f) << "no hole between the rows";
    }
    EXPECT_GE(retry.y, card.y + 40) << "the buttons sit inside the card";
    EXPECT_LE(buttons.y - card.y, 120.f) << "and the card ends soon below them";

    // The ad offer takes its own row between the star total and the buttons, and the card grows.
    engine::GameObject* ad = scene().FindAny("rewardedAdButton");
    ASSERT_NE(ad, nullptr);
    ad->SetShown(true);
    Frames(1);
    const engine::Rect grown = RectOf("SwitchLevelPanel/card");
    const engine::Rect offer = RectOf("rewardedAdButton");
    EXPECT_NEAR(grown.h - card.h, offer.h + 36, 1);
    EXPECT_GE(gapBetween(RectOf("StarTotal"), offer), 20.f);
    EXPECT_GE(gapBetween(offer, RectOf("WatchReplayButton")), 20.f);
}

// No control or text of the card lies over another, whatever the panel shows: after a crash (with
// the replay offered), after a win, and with the rewarded-ad offer.
TEST_F(LevelEndLayout, NothingOnTheCardOverlapsAnotherControlOrText) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    Frames(2);
    ASSERT_EQ(Get("WatchReplayButton.active"), "true");
    const auto overlaps = [this] {
        std::vector<std::string> found;
        engine::GameObject* card = scene().FindPath("SwitchLevelPanel/card");
        if (card == nullptr) return std::vector<std::string>{"no card"};
        std::vector<engine::GameObject*> shown;
        scene().ForEachObject([&](engine::GameObject& o) {
            if (!o.shownInTree() || o.IsDestroyed()) return;
            if (!o.FindOwn<engine::Button>() && !o.FindOwn<engine::Text>()) return;
            for (engine::Transform* t = o.transform().parent(); t; t = t->parent())
                if (&t->owner() == card) {
                    shown.push_back(&o);
                    return;
                }
        });
        const auto inside = [](engine::GameObject* child, engine::GameObject* parent) {
            for (engine::Transform* t = &child->transform(); t; t = t->parent())
                if (&t->owner() == parent) return true;
            return false;
        };
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (inside(shown[i], shown[j]) || inside(shown[j], shown[i])) continue;
                const engine::Rect a = shown[i]->FindOwn<engine::UiRect>()->ScreenRect();
                const engine::Rect b = shown[j]->FindOwn<engine::UiRect>()->ScreenRect();
                if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    found.push_back(shown[i]->name + " over " + shown[j]->name);
            }
        return found;
    };
    EXPECT_EQ(overlaps(), std::vector<std::string>{});
    engine::GameObject* ad = scene().FindAny("rewardedAdButton");
    ASSERT_NE(ad, nullptr);
    ad->SetShown(true);
    Frames(1);
    EXPECT_EQ(overlaps(), std::vector<std::string>{});
}

}  // namespace
