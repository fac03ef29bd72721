// A player car catching a license in a real learning level: the contact comes from the physics
// step between the car's box and the license's, as in play.
#include <gtest/gtest.h>

#include "game/ui/ActionManager.h"
#include "tests/traffic/TrafficFixture.h"

namespace {

using engine::GameObject;

class LicenseContactTest : public traffictest::TrafficFixture {
protected:
    // The lowest license on the road that is neither caught nor past the cars.
    TrafficCarContoller* NextLicense() {
        TrafficCarContoller* best = nullptr;
        for (auto& set : traffic().spawnedLane) {
            if (!set) continue;
            for (auto& slot : set->FindOwn<Lane>()->carSelect) {
                GameObject* o = slot->theLicense.get();
                if (o == nullptr || !o->shownInTree()) continue;
                auto* c = o->FindOwn<TrafficCarContoller>();
                if (c->isCarPassed || c->collected) continue;
                if (best == nullptr || o->transform().position().y < best->transform().position().y) best = c;
            }
        }
        return best;
    }
};

TEST_F(LicenseContactTest, ACaughtLicenseRaisesTheStreakOnceAndIsNeverCountedAsPassed) {
    // The second learning level of SINGLE_LANE_: one license a set and no hint pausing play.
    PlayLevel(3, 2, 0, /*learning=*/true);
    ASSERT_TRUE(RunUntil([&] { return NextLicense() != nullptr && NextLicense()->addedToLane; }, 10));
    TrafficCarContoller* license = NextLicense();
    const int passedBefore = levels().carPassed;

    // Whichever car stands on the license's half of the road takes it on its nose.
    const engine::Vec3 at = license->transform().position();
    GameObject& car = at.x < 0 ? *cars().leftCar : *cars().rightCar;
    engine::Vec3 nose = car.transform().position();
    nose.y += scene::layout::kCarLength * 0.5f;
    license->transform().SetPosition(nose);
    Frames(1);

    EXPECT_TRUE(license->collected);
    EXPECT_EQ(levels().streak, 1);
    EXPECT_TRUE(ActionManager::Instance()->alertObj->shownSelf()) << "the license flash shows";
    EXPECT_FALSE(GameplayManager::Instance()->levelFailed);

    // The other car, or this one swiping back, meeting the hidden license catches nothing.
    GameObject& other = &car == cars().leftCar.get() ? *cars().rightCar : *cars().leftCar;
    for (GameObject* meets : {&other, &car}) {
        license->transform().SetPosition(meets->transform().position() + engine::Vec3{0, 40, 0});
        Frames(1);
        nose = meets->transform().position();
        nose.y += scene::layout::kCarLength * 0.5f;
        license->transform().SetPosition(nose);
        Frames(1);
        EXPECT_EQ(levels().streak, 1) << "a caught license counted again";
    }

    // It drives on, hidden, through the cars and past their line without counting again.
    ASSERT_TRUE(
        RunUntil([&] { return license->transform().position().y < car.transform().position().y - 6; }, 10));
    EXPECT_EQ(levels().streak, 1);
    EXPECT_EQ(levels().carPassed, passedBefore) << "a caught license is not a passed one";
}

}  // namespace
