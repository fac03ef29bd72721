// The level-type carousel on the menu: where it opens, one card per drag at both ends, the
// selection it makes, and the new-level-type hint that its first drag ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameplayManager.h"
#include "game/ui/ScrollRectSnap.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

struct DragCase {
    const char* name;
    int lastType;
    float dx;  // reference pixels; negative drags the content to the left
    int selected;
};

class CarouselDrag : public ScreenFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CarouselDrag, MovesOneCardAtMost) {
    const DragCase& c = GetParam();
    Run("prefs set LastType " + std::to_string(c.lastType));
    RestartGame();
    Run("seconds 1");
    ASSERT_EQ(Get("LevelManager.levelType"), std::to_string(c.lastType));
    EXPECT_FLOAT_EQ(Float("ScrollRectSnap.normalizedX"), 0.25f * float(c.lastType - 1));

    ASSERT_EQ(Run("drag LevelTypeCarousel " + std::to_string(c.dx)), "ok");
    // The card is chosen in the first frame of the glide.
    Run("frames 1");
    EXPECT_TRUE(FieldsAre({{"LevelManager.levelType", std::to_string(c.selected)},
                           {"ScrollRectSnap.currentPoint", std::to_string(c.selected - 1)}}));
    // The glide closes a twelfth of the gap each frame, so it settles within about 2.5 s.
    EXPECT_TRUE(FramesUntil([&] { return !Is("ScrollRectSnap.LerpH"); }, 60 * 3));
    EXPECT_NEAR(Float("ScrollRectSnap.normalizedX"), 0.25f * float(c.selected - 1), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drags, CarouselDrag,
                         ::testing::Values(DragCase{"ShortLeftGoesToTheNext", 3, -150, 4},
                                           DragCase{"ShortRightGoesBack", 3, 150, 2},
                                           DragCase{"LongDragStillOneCard", 2, -2500, 3},
                                           DragCase{"PastTheLastCardSnapsBack", 5, -150, 5},
                                           DragCase{"BeforeTheFirstCardSnapsBack", 1, 150, 1}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CarouselPoints, NearestPointPrefersTheLowerIndexOnATie) {
    ScrollRectSnap snap;
    const std::vector<float> points{0, 0.25f, 0.5f, 0.75f, 1};
    EXPECT_EQ(snap.FindNearest(0.125f, points), 0);
    EXPECT_EQ(snap.FindNearest(0.13f, points), 1);
    EXPECT_EQ(snap.FindNearest(2.0f, points), 4);
    EXPECT_EQ(snap.FindNearest(0.4f, {}), 0);
}

class CarouselHint : public ScreenFixture {};

TEST_F(CarouselHint, FirstDragEndsTheNewLevelTypeHint) {
    // As after a won level that made a new level type affordable.
    GameplayManager::Instance()->newTypeUnlocked = true;
    Run("prefs set LastType 3");
    Run("frames 1");
    // The view stays where the scene put it: the first card.
    EXPECT_TRUE(FieldsAre({{"GuideObj.active", "true"}, {"ScrollRectSnap.currentPoint", "0"}}));
    Run("seconds 0.5");
    EXPECT_EQ(Get("menuHand.active"), "true");

    ASSERT_EQ(Run("drag LevelTypeCarousel -150"), "ok");
    Run("seconds 1");
    EXPECT_TRUE(FieldsAre({{"GuideObj.active", "false"},
                           {"GameplayManager.newTypeUnlocked", "false"},
                           {"LevelManager.levelType", "2"}}));
    EXPECT_EQ(Run("prefs get LevelPurchaseTut"), "1");
}

}  // namespace

namespace {

// Each card's two demo cars make the level type's moves over the card's little road, a move
// every 2.4 s, for a while after the menu opens; then they rest and the menu is still.
class CardDemo : public ScreenFixture {
protected:
    struct Pair {
        int a, b;
        float ay;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b && std::abs(ay - o.ay) < 0.5f; }
    };
    Pair Lanes(int type) {
        const std::string card = "LevelTypeCard" + std::to_string(type);
        const float centre = Float(card + ".x");
        auto lane = [&](const char* car) {
            return int(std::lround((Float(card + "/" + car + ".x") - centre) / kLaneWidth + 1.5f));
        };
        return {lane("demoCarA"), lane("demoCarB"), Float(card + "/demoCarA.y")};
    }
    static constexpr float kLaneWidth = 50.0f * 620.0f / 360.0f;  // card-art lane, shown on the card
};

TEST_F(CardDemo, EachCardShowsItsMovesThenRests) {
    struct Case {
        int type;
        std::vector<std::pair<int, int>> lanes;  // every lane pair the type's demo may show
    };
    const std::vector<Case> cases = {{1, {{0, 2}, {1, 3}}},
                                     {2, {{1, 2}, {0, 3}}},
                                     {3, {{1, 3}, {0, 2}, {0, 3}, {1, 2}}},
                                     {4, {{0, 3}, {1, 2}}},
                                     {5, {{1, 2}}}};
    Run("seconds 1.2");  // halfway between two moves: the cars are at rest
    std::vector<std::vector<Pair>> seen(cases.size());
    for (int rest = 0; rest < 4; ++rest) {
        for (size_t i = 0; i < cases.size(); ++i) seen[i].push_back(Lanes(cases[i].type));
        Run("seconds 2.4");
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("type " + std::to_string(cases[i].type));
        for (size_t k = 0; k < seen[i].size(); ++k) {
            const Pair& p = seen[i][k];
            EXPECT_NE(std::find(cases[i].lanes.begin(), cases[i].lanes.end(), std::pair{p.a, p.b}),
                      cases[i].lanes.end())
                << "lanes " << p.a << " and " << p.b << " at rest " << k;
            if (k > 0) {
                EXPECT_FALSE(p == seen[i][k - 1]) << "a move between rests " << k - 1 << " and " << k;
            }
        }
    }
    Run("seconds 12");
    std::vector<Pair> settled;
    for (const Case& c : cases) settled.push_back(Lanes(c.type));
    Run("seconds 2.4");
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(settled[i] == Lanes(cases[i].type)) << "type " << i + 1;
}

}  // namespace
