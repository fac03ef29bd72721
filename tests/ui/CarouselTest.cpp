// The level-type carousel on the menu: where it opens, one card per drag at both ends, the
// selection it makes, and the new-level-type hint that its first drag ends.
#include <gtest/gtest.h>

#include <string>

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
    EXPECT_FLOAT_EQ(Float("ScrollRectSnap.horizontalNormalizedPosition"), 0.25f * float(c.lastType - 1));

    ASSERT_EQ(Run("drag LevelTypeCarousel " + std::to_string(c.dx)), "ok");
    // The card is chosen in the first frame of the glide.
    Run("frames 1");
    EXPECT_TRUE(FieldsAre({{"LevelManager.levelType", std::to_string(c.selected)},
                           {"ScrollRectSnap.currentPoint", std::to_string(c.selected - 1)}}));
    // The glide closes a twelfth of the gap each frame, so it settles within about 2.5 s.
    EXPECT_TRUE(FramesUntil([&] { return !Is("ScrollRectSnap.LerpH"); }, 60 * 3));
    EXPECT_NEAR(Float("ScrollRectSnap.horizontalNormalizedPosition"), 0.25f * float(c.selected - 1), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, CarouselDrag,
    ::testing::Values(DragCase{"ShortLeftGoesToTheNext", 3, -150, 4}, DragCase{"ShortRightGoesBack", 3, 150, 2},
                      DragCase{"LongDragStillOneCard", 2, -2500, 3}, DragCase{"PastTheLastCardSnapsBack", 5, -150, 5},
                      DragCase{"BeforeTheFirstCardSnapsBack", 1, 150, 1}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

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
