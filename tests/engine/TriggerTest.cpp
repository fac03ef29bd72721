/*
 * Checks when overlapping trigger boxes report a contact, and to whom. The fixture puts a dynamic
 * car at the origin; tests add further boxes, move, turn, resize, hide or destroy them, and run
 * frames so that the engine compares the boxes. A recorder on the objects keeps the tags it was
 * told about, and the assertions read those lists. A change must be followed by a frame before its
 * effect on contacts can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

struct Hits : Component {
    std::vector<std::string> others;
    Rect lastBounds{};
    void OnTriggerBegin(TriggerBox& other) override {
        others.push_back(other.owner().tag);
        lastBounds = other.bounds();
    }
};

struct TriggerFixture : ::testing::Test {
    EngineFixture f;
    // A player-like car: dynamic body, moved by its transform.
    GameObject& car = Make("Car", "Player", {0, 0}, {3, 5.6f}, true);
    // Members are initialised in declaration order, so f comes first, then car, then this lookup.
    // It dereferences the result unchecked and relies on Make adding Hits.
    Hits& carHits = *car.FindOwn<Hits>();

    GameObject& Make(const char* name, const char* tag, Vec2 pos, Vec2 size, bool dynamic) {
        GameObject& go = f.engine.scene().CreateObject(name);
        go.tag = tag;
        go.transform().SetPosition(pos);
        go.AddComponent<BoxTrigger>().size = size;
        // A box without this body can only touch one that has it, so at least one side of an
        // expected contact must pass true.
        if (dynamic) go.AddComponent<PhysicsBody>().bodyType = PhysicsBody::BodyType::Dynamic;
        go.AddComponent<Hits>();
        return go;
    }
};

TEST_F(TriggerFixture, BeginContactFiresOncePerNewOverlapOnBothSides) {
    GameObject& traffic = Make("T", "Traffic", {0, 20}, {3, 5.6f}, false);
    Hits& trafficHits = *traffic.FindOwn<Hits>();
    f.Frames(1);
    EXPECT_TRUE(carHits.others.empty());
    // Drive the traffic car down through the player car, then away and back once more.
    for (float y = 20; y >= -20; y -= 0.5f) {
        // Both boxes are 5.6 high, so they overlap while the centres are less than 5.6 apart: from
        // y 5.5 down to -5.5, which is 23 frames in a row that must give one event.
        traffic.transform().SetPosition({0, y});
        f.Frames(1);
    }
    EXPECT_EQ(carHits.others, (std::vector<std::string>{"Traffic"})) << "one event for one overlap";
    EXPECT_EQ(trafficHits.others, (std::vector<std::string>{"Player"}));
    traffic.transform().SetPosition({0, 1});
    f.Frames(3);
    EXPECT_EQ(carHits.others.size(), 2u) << "a new overlap is a new event";
    EXPECT_FLOAT_EQ(carHits.lastBounds.w, 3);
    EXPECT_FLOAT_EQ(carHits.lastBounds.h, 5.6f);
    EXPECT_FLOAT_EQ(carHits.lastBounds.center().y, 1);
}

TEST_F(TriggerFixture, RotatedBoxesUseTheirTrueShape) {
    // A long thin bar turned 45 degrees runs along one diagonal of its axis-aligned bounds.
    const Vec2 c{20, 0};
    GameObject& bar = Make("Bar", "Defaulter", c, {0.5f, 10}, false);
    bar.transform().SetEulerAngles({0, 0, 45});  // local up now points to (-1, 1)
    GameObject& off =
        Make("Off", "Star", c + Vec2{3, 3}, {0.4f, 0.4f}, true);  // inside the bounds, off the bar
    GameObject& on = Make("On", "Star", c + Vec2{3, -3}, {0.4f, 0.4f}, true);  // on the bar
    // Guards the premise: the turned bar's bounds reach about 3.7 from its centre on each axis, so
    // the probe at (3, 3) is inside them. Only a test against the real shape can then leave it
    // untouched.
    ASSERT_TRUE(bar.FindOwn<BoxTrigger>()->bounds().Contains(off.transform().position().xy()));
    f.Frames(2);
    EXPECT_TRUE(off.FindOwn<Hits>()->others.empty());
    EXPECT_EQ(on.FindOwn<Hits>()->others, (std::vector<std::string>{"Defaulter"}));
    // Turning the bar onto the other diagonal makes a new overlap with the first probe only.
    bar.transform().SetEulerAngles({0, 0, -45});
    f.Frames(1);
    EXPECT_EQ(off.FindOwn<Hits>()->others, (std::vector<std::string>{"Defaulter"}));
    EXPECT_EQ(on.FindOwn<Hits>()->others.size(), 1u);
}

TEST_F(TriggerFixture, AColliderThatChangesSizeKeepsItsOverlap) {
    GameObject& star = Make("Star", "Star", {0, 0}, {1, 1}, false);
    Tweens::ToScale(star, {1.5f, 1.5f, 1}, 0.2f).PingPong();  // a pulsing pickup
    f.Frames(30);
    EXPECT_EQ(carHits.others, (std::vector<std::string>{"Star"})) << "one overlap, however it pulses";
    star.FindOwn<BoxTrigger>()->size = {0.2f, 0.2f};
    star.transform().SetPosition({0, 3});  // just outside the car's top edge (2.8) once shrunk
    // The tween must stop before the scale is reset, or it would write its own scale again on the
    // next frame.
    Tweens::Stop(star);
    star.transform().SetLocalScale({1, 1, 1});
    f.Frames(2);
    // The star stays at y 3 and its half height grows from 0.1 to 0.5: its lower edge drops from
    // 2.9 to 2.5, below the car's top edge.
    star.FindOwn<BoxTrigger>()->size = {1, 1};  // grows back into the car
    f.Frames(1);
    EXPECT_EQ(carHits.others.size(), 2u);
}

TEST_F(TriggerFixture, KinematicPairsAndInactiveObjectsHaveNoContacts) {
    GameObject& a = Make("A", "Traffic", {20, 0}, {2, 2}, false);
    GameObject& b = Make("B", "Traffic", {20, 0}, {2, 2}, false);
    GameObject& star = Make("S", "Star", {0, 0}, {1, 1}, false);
    star.SetShown(false);
    f.Frames(2);
    EXPECT_TRUE(a.FindOwn<Hits>()->others.empty()) << "two kinematic bodies never touch";
    EXPECT_TRUE(b.FindOwn<Hits>()->others.empty());
    EXPECT_TRUE(carHits.others.empty()) << "an inactive star is not there";
    star.SetShown(true);
    f.Frames(1);
    EXPECT_EQ(carHits.others, (std::vector<std::string>{"Star"}))
        << "activation inside the car is a new overlap";
}

TEST_F(TriggerFixture, AHandlerMayDeactivateOrDestroyTheOther) {
    struct Collector : Component {
        void OnTriggerBegin(TriggerBox& other) override {
            if (other.owner().HasTag("Star"))
                other.owner().SetShown(false);
            else
                Destroy(other.owner());
        }
    };
    // Joins the car's Hits rather than replacing it. Both components get the callbacks, so the
    // final count of 2 also shows that no contact was lost or repeated once the other side was
    // hidden or destroyed.
    car.AddComponent<Collector>();
    GameObject& s1 = Make("S1", "Star", {0, 1}, {1, 1}, false);
    GameObject& t1 = Make("T1", "Traffic", {0, -1}, {1, 1}, false);
    f.Frames(1);
    EXPECT_FALSE(s1.shownSelf());
    EXPECT_TRUE(t1.IsDestroyed());
    EXPECT_TRUE(s1.FindOwn<Hits>()->others.empty()) << "deactivated before its own turn";
    f.Frames(2);
    EXPECT_EQ(carHits.others.size(), 2u);
}

}  // namespace
