/*
 * Builds small scenes by hand and checks that an index kept over them answers lookups by name,
 * path and tag just as a direct search of the scene does. The helpers collect both answers in the
 * same shape and compare them, so a test is a run of changes with a check behind each. A count of
 * the index's walks shows when it searches again. The last test reads fields through the engine's
 * registry, where the caller's default is returned if no value of the right type is registered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/bot/GameField.h"
#include "app/bot/SceneIndex.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "tests/support/EngineFixture.h"

using app::bot::GameField;
using app::bot::SceneIndex;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using testsupport::EngineFixture;

namespace {

// The index is asked by position in these arrays, so kPanel and kCar must match the order here. No
// test makes an object called Missing, which keeps a name with no answer in the comparison.
constexpr std::string_view kNames[] = {"Panel", "Car", "Missing"};
constexpr std::string_view kTags[] = {"Traffic", "Star"};
constexpr size_t kPanel = 0, kCar = 1;

// One tagged object as the autopilot reads it.
using Seen = std::tuple<GameObject*, int, engine::SpriteRenderer*, engine::BoxTrigger*>;

// The reference answer, found afresh by visiting the scene's objects and skipping hidden or
// destroyed ones. Comparing vectors is order-sensitive, so the index must report tagged objects in
// visiting order too.
std::vector<Seen> TaggedInScene(Scene& scene) {
    std::vector<Seen> out;
    scene.ForEachObject([&](GameObject& o) {
        if (!o.shownInTree() || o.IsDestroyed()) return;
        for (int i = 0; i < int(std::size(kTags)); ++i)
            if (o.tag == kTags[i])
                out.emplace_back(&o, i, o.FindOwn<engine::SpriteRenderer>(), o.FindOwn<engine::BoxTrigger>());
    });
    return out;
}

// Entries for which Live gives null are left out, which lets the index keep an object that is
// hidden or gone without a new walk.
std::vector<Seen> TaggedInIndex(Scene& scene, SceneIndex& index) {
    std::vector<Seen> out;
    for (const SceneIndex::TaggedObject& t : index.TaggedObjects(scene))
        if (GameObject* o = SceneIndex::Live(scene, t)) out.emplace_back(o, t.tag, t.picture, t.box);
    return out;
}

void ExpectSameAnswers(Scene& scene, SceneIndex& index, const std::string& step) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        EXPECT_EQ(index.Find(scene, i), scene.Find(kNames[i])) << step << ": " << kNames[i];
    // The pairs cover a child, a grandchild, a child that does not exist and an empty rest, which
    // becomes the path "Car/".
    const std::tuple<size_t, std::string_view> paths[] = {
        {kPanel, "button"}, {kPanel, "button/label"}, {kPanel, "nothing"}, {kCar, ""}};
    for (auto [name, rest] : paths) {
        const std::string path = std::string(kNames[name]) + "/" + std::string(rest);
        EXPECT_EQ(index.FindPath(scene, name, rest), scene.FindPath(path)) << step << ": " << path;
    }
    EXPECT_EQ(TaggedInIndex(scene, index), TaggedInScene(scene)) << step;
}

GameObject& TrafficCar(Scene& scene) {
    GameObject& car = scene.CreateObject("Car");
    car.tag = "Traffic";
    car.AddComponent<engine::SpriteRenderer>();
    car.AddComponent<engine::BoxTrigger>();
    return car;
}

// Every change the index must follow, each checked against the scene's own search: objects of
// one name taking turns, destroys before and after the end of the frame, an object that replaces
// another in the same frame (the object count stays the same), components added later.
TEST(SceneIndex, AnswersAsTheSceneDoes) {
    EngineFixture f;
    Scene& scene = f.scene();
    GameObject& root = scene.CreateObject("Root");
    // Two panels share a name, the earlier one hidden, so that showing, destroying and hiding them
    // changes which one the name can mean.
    Ref<GameObject> early = &scene.CreateObject("Panel");
    early->SetShown(false);
    Ref<GameObject> late = &scene.CreateObject("Panel", &root);
    GameObject& button = scene.CreateObject("button", late.get());
    scene.CreateObject("label", &button);
    Ref<GameObject> car = &TrafficCar(scene);
    Ref<GameObject> star = &scene.CreateObject("Star");
    star->tag = "Star";
    scene.CreateObject("Untagged thing").AddComponent<engine::SpriteRenderer>();

    // One index lives through the whole run and the steps build on one another, so their order
    // matters: what it kept from an earlier step must not spoil a later answer.
    SceneIndex index(kNames, kTags);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as built", [] {}},
        {"the earlier of two panels turns on", [&] { early->SetShown(true); }},
        {"it is destroyed, the frame not over", [&] { scene.Destroy(*early); }},
        {"the frame ends", [&] { f.Frames(1); }},
        {"the car is replaced by another in the same frame",
         [&] {
             // The index is not asked between the destroy and the new car, so it must notice by
             // itself that the car it knew has gone.
             scene.Destroy(*car);
             f.Frames(1);
             car = &TrafficCar(scene);
         }},
        {"the star gets its picture later", [&] { star->AddComponent<engine::SpriteRenderer>(); }},
        {"the panel's parent turns off", [&] { root.SetShown(false); }},
        {"a new panel is made while the others are off", [&] { scene.CreateObject("Panel"); }},
        {"the star goes",
         [&] {
             scene.Destroy(*star);
             f.Frames(1);
         }},
        {"the parent turns back on", [&] { root.SetShown(true); }},
    };
    for (const Step& s : steps) {
        s.change();
        ExpectSameAnswers(scene, index, s.what);
    }
}

TEST(SceneIndex, WalksTheSceneOnlyWhenItGainsSomething) {
    EngineFixture f;
    Scene& scene = f.scene();
    Ref<GameObject> panel = &scene.CreateObject("Panel");
    Ref<GameObject> car = &TrafficCar(scene);
    // Made last, so the car's components are not the newest.
    scene.CreateObject("Untagged thing").AddComponent<engine::SpriteRenderer>();
    SceneIndex index(kNames, kTags);
    ASSERT_EQ(index.Find(scene, kCar), car.get());
    // Taken after the first lookup, which had to walk the scene, so the later counts measure only
    // extra walks.
    const uint64_t first = index.walks();

    for (int i = 0; i < 10; ++i) {
        panel->SetShown(i % 2 == 0);
        f.Frames(1);
        index.Find(scene, kPanel);
        index.TaggedObjects(scene);
    }
    scene.Destroy(*car);
    f.Frames(1);
    EXPECT_EQ(index.Find(scene, kCar), nullptr);
    EXPECT_EQ(index.walks(), first) << "a frame that only loses objects needs no walk";

    GameObject& next = TrafficCar(scene);
    EXPECT_EQ(index.Find(scene, kCar), &next);
    EXPECT_EQ(index.walks(), first + 1);
}

TEST(GameField, ReadsWhatTheRegistryHolds) {
    EngineFixture f;
    int level = 3;
    GameField<int> currentLevel{"LevelManager", "currentLevel"};
    GameField<bool> wrongType{"LevelManager", "currentLevel"};
    GameField<int> missing{"LevelManager", "nothing"};
    EXPECT_EQ(currentLevel.Get(-1), -1) << "nothing registered yet";

    engine::DriverFields::Register("GameplayManager", "isPlaying", [] { return engine::Value(true); });
    engine::DriverFields::Register("LevelManager", "currentLevel", [&] { return engine::Value(level); });
    EXPECT_EQ(currentLevel.Get(-1), 3);
    level = 4;
    EXPECT_EQ(currentLevel.Get(-1), 4);
    // Both defaults come back unchanged, which shows the int is rejected rather than converted: a
    // converted 4 would be true in both cases.
    EXPECT_TRUE(wrongType.Get(true));
    EXPECT_FALSE(wrongType.Get(false));
    EXPECT_EQ(missing.Get(-1), -1);

    engine::DriverFields::Register("LevelManager", "currentLevel", [] { return engine::Value(9); });
    EXPECT_EQ(currentLevel.Get(-1), 9) << "a second register replaces the getter";

    // Cleared and filled again in another order: the kept place now holds another field.
    f.engine.driverFields().Clear();
    EXPECT_EQ(currentLevel.Get(-1), -1);
    // LevelManager's field is now registered first, where GameplayManager's was before, so a place
    // remembered from the first filling must be checked before use.
    engine::DriverFields::Register("LevelManager", "currentLevel", [] { return engine::Value(5); });
    engine::DriverFields::Register("GameplayManager", "isPlaying", [] { return engine::Value(false); });
    EXPECT_EQ(currentLevel.Get(-1), 5);
    // The default is true, so a false answer can only have come from the registered getter.
    GameField<bool> isPlaying{"GameplayManager", "isPlaying"};
    EXPECT_FALSE(isPlaying.Get(true));
}

}  // namespace
