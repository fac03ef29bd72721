/*
 * Fixes the engine's contract on timing and ownership: which hook runs in which phase of a frame,
 * when a destroyed object really goes, and what handles, searches, transforms and pauses answer in
 * between. Most lifecycle tests attach probes that write into a shared journal, run a chosen
 * number of frames, and compare the journal entry by entry, so a hook that is missing, extra or
 * out of order fails. Creation hooks run at once, Start waits for a frame in which the object is
 * shown, and destruction is flushed at the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

using Journal = std::vector<std::string>;

// Records every hook as "label:Hook" into a shared journal.
struct Probe : Component {
    // Not owned; the journal has to stay alive until the last OnDestroy has been noted.
    Journal* journal;
    std::string label;
    Probe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    void Note(const char* hook) { journal->push_back(label + ":" + hook); }
    void OnCreated() override { Note("OnCreated"); }
    void OnShown() override { Note("OnShown"); }
    void OnHidden() override { Note("OnHidden"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void AfterUpdate() override { Note("AfterUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

TEST(Lifecycle, HooksRunInOrderAcrossAnObjectsLife) {
    Journal j;  // outlives the engine: teardown runs OnDestroy
    EngineFixture f;
    GameObject& go = f.engine.scene().CreateObject("A");
    go.AddComponent<Probe>(&j, "A");
    EXPECT_EQ(j, (Journal{"A:OnCreated", "A:OnShown"}));
    j.clear();
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"A:Start", "A:Update", "A:AfterUpdate"}));
    j.clear();
    go.SetShown(false);
    // A hidden object gets no Update or AfterUpdate, which is why this frame leaves nothing
    // between OnHidden and OnShown.
    f.Frames(1);
    go.SetShown(true);
    EXPECT_EQ(j, (Journal{"A:OnHidden", "A:OnShown"}));
    j.clear();
    f.engine.scene().Destroy(go);
    EXPECT_TRUE(go.IsDestroyed());
    EXPECT_TRUE(j.empty()) << "destroy waits for the end of the frame";
    // The object is shown again but already marked, so its last frame brings no Update, just the
    // two closing hooks.
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"A:OnHidden", "A:OnDestroy"}));
}

TEST(Lifecycle, ComponentUnderHiddenParentIsCreatedButNotShownOrUpdated) {
    Journal j;  // outlives the engine: teardown runs OnDestroy
    EngineFixture f;
    GameObject& parent = f.engine.scene().CreateObject("P");
    parent.SetShown(false);
    GameObject& child = f.engine.scene().CreateObject("C", &parent);
    child.AddComponent<Probe>(&j, "C");
    // Two frames pass without a Start: it is held back until the object is first shown, not
    // skipped.
    f.Frames(2);
    EXPECT_EQ(j, (Journal{"C:OnCreated"}));
    // The child's own switch stays on; what hides it is the parent, so the two answers differ.
    EXPECT_TRUE(child.shownSelf());
    EXPECT_FALSE(child.shownInTree());
    j.clear();
    parent.SetShown(true);
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"C:OnShown", "C:Start", "C:Update", "C:AfterUpdate"}));
}

// Spawns a probe from its Update in the first frame.
struct Spawner : Component {
    Journal* journal;
    explicit Spawner(Journal* j) : journal(j) {}
    void Update() override {
        // Holds the spawning to frame 1; otherwise the second frame would add another Late object
        // and its entries.
        if (Time::frameCount() != 1) return;
        GameObject& go = owner().scene().CreateObject("Late");
        go.AddComponent<Probe>(journal, "Late");
    }
};

TEST(Lifecycle, ObjectCreatedDuringAFrameGetsItsFirstUpdateNextFrame) {
    Journal j;  // outlives the engine: teardown runs OnDestroy
    EngineFixture f;
    f.engine.scene().CreateObject("S").AddComponent<Spawner>(&j);
    f.Frames(1);
    // The creation hooks run inside the spawning Update, but Start and Update of the new object
    // are absent from this frame.
    EXPECT_EQ(j, (Journal{"Late:OnCreated", "Late:OnShown"}));
    j.clear();
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"Late:Start", "Late:Update", "Late:AfterUpdate"}));
}

// One frame touches every phase; each writes into the journal when it runs.
struct PhaseProbe : Component {
    Journal* j;
    explicit PhaseProbe(Journal* journal) : j(journal) {}
    void Update() override { j->push_back("Update"); }
    void AfterUpdate() override { j->push_back("AfterUpdate"); }
    void OnTriggerBegin(TriggerBox&) override { j->push_back("Trigger"); }
    void OnDestroy() override { j->push_back("Destroy"); }
};

Routine NoteEachFrame(Journal* j) {
    for (;;) {
        // Waiting first matters: a routine runs up to its first wait when it is started, so noting
        // first would put an entry ahead of the frame.
        co_await WaitFrame{};
        j->push_back("Routine");
    }
}

struct RenderProbe : platform::HeadlessPlatform {
    // Null until the test sets it, so drawing before that point leaves no entry.
    Journal* j = nullptr;
    void Render(Scene&) override {
        if (j) j->push_back("Render");
    }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Journal j;
    // Locals are destroyed in reverse order, so the engine goes first, while the platform it
    // refers to and the journal still exist.
    RenderProbe platform;
    Engine engine(platform, testsupport::TestEngineConfig({}));
    Scene& scene = engine.scene();
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<PhaseProbe>(&j);
    a.AddComponent<BoxTrigger>();
    a.AddComponent<PhysicsBody>();
    // Neither object is moved, so the two boxes overlap in the first frame. B carries no phase
    // probe, which leaves a single Trigger entry from A.
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<BoxTrigger>();
    StartRoutine(a, NoteEachFrame(&j));
    Tweens::Blend(a, 0.f, 1.f, 10.f, [&j](float) { j.push_back("Tween"); });
    platform.j = &j;
    // Destroying from AfterUpdate of frame 1 shows the flush after drawing.
    struct Killer : Component {
        void AfterUpdate() override { Destroy(owner()); }
    };
    a.AddComponent<Killer>();
    engine.Frame(1.f / 60);
    EXPECT_EQ(j, (Journal{"Trigger", "Update", "Tween", "Routine", "AfterUpdate", "Render", "Destroy"}));
}

struct Marker : Component {};

TEST(Handles, ResolveToNullOnceTheFrameOfTheDestroyEnds) {
    EngineFixture f;
    Scene& scene = f.engine.scene();
    GameObject& parent = scene.CreateObject("P");
    GameObject& child = scene.CreateObject("C", &parent);
    child.AddComponent<Marker>();
    Ref<GameObject> pr(parent), cr(child);
    Ref<Marker> compRef(child.FindOwn<Marker>());
    // Destroying the parent marks the whole tree at once, but the objects stay in memory until the
    // flush, so handles taken earlier still resolve within this frame.
    scene.Destroy(parent);
    EXPECT_TRUE(child.IsDestroyed()) << "children are marked with their parent";
    EXPECT_EQ(pr.get(), &parent) << "still readable during the frame";
    f.Frames(1);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    // A component's handle dies with the object that owns it.
    EXPECT_FALSE(compRef);
    // The slot is reused by a new object; old handles must not see it.
    GameObject& fresh = scene.CreateObject("N");
    EXPECT_FALSE(pr);
    EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

// A hook that makes a new object while its own object is being destroyed.
struct LateMaker : Component {
    Journal* journal;
    explicit LateMaker(Journal* j) : journal(j) {}
    void OnDestroy() override {
        journal->push_back("LateMaker:OnDestroy");
        owner().scene().CreateObject("Late").AddComponent<Probe>(journal, "Late");
    }
};

// Clear does not wait for a frame: it runs the closing hooks on the spot, including those of an
// object already marked for destruction. The object born inside LateMaker's OnDestroy is removed
// as well, but without OnHidden or OnDestroy, and the zero object count proves it is gone.
TEST(Handles, ClearDestroysEveryTreeWithItsHooksAndLeavesNoHandleAlive) {
    Journal j;
    EngineFixture f;
    Scene& scene = f.engine.scene();
    GameObject& root = scene.CreateObject("Root");
    root.AddComponent<Probe>(&j, "Root");
    GameObject& child = scene.CreateObject("Child", &root);
    child.AddComponent<Probe>(&j, "Child");
    GameObject& doomed = scene.CreateObject("Doomed");  // destroyed, not flushed yet
    doomed.AddComponent<Probe>(&j, "Doomed");
    scene.CreateObject("LateMaker").AddComponent<LateMaker>(&j);
    scene.Destroy(doomed);
    Ref<GameObject> rootRef(root), childRef(child), doomedRef(doomed);
    // Drops the creation entries so that the comparison starts with the teardown.
    j.clear();
    scene.Clear();
    EXPECT_EQ(
        j, (Journal{"Child:OnHidden", "Child:OnDestroy", "Root:OnHidden", "Root:OnDestroy", "Doomed:OnHidden",
                    "Doomed:OnDestroy", "LateMaker:OnDestroy", "Late:OnCreated", "Late:OnShown"}))
        << "children before parents, in creation order, the late object without hooks";
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(scene.components().empty());
    // The scene goes on working after a clear.
    GameObject& again = scene.CreateObject("Again");
    EXPECT_EQ(Ref<GameObject>(again).get(), &again);
}

TEST(BlockPool, AReservationIsCarvedIntoNewBlocksWithoutTheHeap) {
    // A size class nothing else in the test uses, so its free list starts empty.
    constexpr std::size_t kSize = 12000, kCount = 20;
    // Sets aside 12000 x 20 = 240000 bytes, exactly the room the twenty blocks need.
    BlockReserve(kSize * kCount);
    // Read after the reservation, so the chunk that the reservation itself may add is not counted
    // against the allocations.
    const std::size_t chunks = BlockStats().chunks;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < kCount; ++i) blocks.push_back(BlockAlloc(kSize));
    EXPECT_EQ(BlockStats().chunks, chunks) << "the reserved room was enough for every block";
    for (void* b : blocks) BlockFree(b, kSize);
    // Freed blocks come back before any new one is carved.
    const std::size_t carved = BlockStats().carvedBytes;
    void* again = BlockAlloc(kSize);
    // The free list hands back the block freed last, which is the last one in the vector.
    EXPECT_EQ(again, blocks.back());
    EXPECT_EQ(BlockStats().carvedBytes, carved);
    BlockFree(again, kSize);
}

// A handle asks the scene its object lives in, not whichever engine happens to be current.
TEST(Handles, AnswerFromTheirOwnSceneWhileAnotherEngineIsCurrent) {
    EngineFixture outer;
    GameObject& kept = outer.engine.scene().CreateObject("Kept");
    GameObject& gone = outer.engine.scene().CreateObject("Gone");
    Ref<GameObject> keptRef(kept), goneRef(gone);
    outer.engine.scene().Destroy(gone);
    outer.Frames(1);
    {
        EngineFixture inner;
        // Building the inner engine makes it current; without that, the checks below would not
        // show that a handle ignores the current engine.
        ASSERT_EQ(Engine::Current(), &inner.engine);
        EXPECT_EQ(keptRef.get(), &kept) << "the other engine's empty scene hides a live object";
        // The same slots in the current scene hold live objects now; the gone one stays gone.
        for (const char* name : {"A", "B", "C", "D"}) inner.engine.scene().CreateObject(name);
        EXPECT_FALSE(goneRef);
        EXPECT_EQ(keptRef.get(), &kept);
    }
}

TEST(Find, ByTypeAndNameSearchActiveObjectsInCreationOrder) {
    EngineFixture f;
    Scene& scene = f.engine.scene();
    GameObject& first = scene.CreateObject("Same");
    first.AddComponent<Marker>();
    GameObject& second = scene.CreateObject("Same");
    second.AddComponent<Marker>();
    // Both objects qualify here and the one created first wins; hiding it then moves the answer to
    // the second.
    EXPECT_EQ(FindFirstOfType<Marker>(), first.FindOwn<Marker>());
    first.SetShown(false);
    EXPECT_EQ(FindFirstOfType<Marker>(), second.FindOwn<Marker>());
    EXPECT_EQ(scene.Find("Same"), &second);
    second.SetShown(false);
    EXPECT_EQ(FindFirstOfType<Marker>(), nullptr);
    EXPECT_EQ(scene.Find("Same"), nullptr);
    EXPECT_EQ(scene.FindAny("Same"), &first) << "inactive objects are found by FindAny";
    GameObject& panel = scene.CreateObject("Panel");
    // Row is made inside the argument list, giving the chain Panel, Row, Button.
    GameObject& button = scene.CreateObject("Button", &scene.CreateObject("Row", &panel));
    EXPECT_EQ(scene.FindPath("Panel/Row/Button"), &button);
    // A search from a transform is relative to it, so the path leaves out Panel, whereas the
    // scene's path begins with the root's name.
    EXPECT_EQ(panel.transform().Find("Row/Button"), &button.transform());
    EXPECT_EQ(scene.FindPath("Panel/Nope"), nullptr);
}

TEST(Templates, BuildFromMakesTheTreeCreatedAndPlacesTheRoot) {
    Journal j;  // outlives the engine: teardown runs OnDestroy
    EngineFixture f;
    // A template is a callable that builds the tree under the given parent and returns its root;
    // placing that root is left to BuildFrom.
    Scene::Template car = [&j](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& root = s.CreateObject("Car", parent);
        root.tag = "Traffic";
        GameObject& body = s.CreateObject("Body", &root);
        body.transform().SetLocalPosition({0, 1, 0});
        body.AddComponent<Probe>(&j, "Body");
        return root;
    };
    GameObject& holder = f.engine.scene().CreateObject("Holder");
    holder.transform().SetPosition({10, 0, 0});
    GameObject& made = BuildFrom(car, {2.5f, 30, 0}, &holder);
    EXPECT_EQ(j, (Journal{"Body:OnCreated", "Body:OnShown"}));
    // The position given to BuildFrom is in world space. With the holder at x = 10, the root's
    // local x becomes 2.5 - 10 = -7.5, and Body, one unit above the root, lands at y = 30 + 1 =
    // 31.
    EXPECT_EQ(made.transform().position(), Vec3(2.5f, 30, 0));
    EXPECT_EQ(made.transform().localPosition(), Vec3(-7.5f, 30, 0));
    EXPECT_EQ(made.transform().Find("Body")->position(), Vec3(2.5f, 31, 0));
    EXPECT_TRUE(made.HasTag("Traffic"));
}

TEST(TransformMath, ParentRotationAndScaleCarryToChildren) {
    EngineFixture f;
    Scene& scene = f.engine.scene();
    GameObject& parent = scene.CreateObject("P");
    GameObject& child = scene.CreateObject("C", &parent);
    parent.transform().SetPosition({1, 2, 0});
    parent.transform().SetEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floating
    // point.
    auto near = [](Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; };
    // Scale applies first, then rotation, then position: (1, 0) becomes (2, 0), turns to (0, 2),
    // and adding (1, 2) gives (1, 4).
    EXPECT_TRUE(near(child.transform().position(), {1, 4, 0}));
    EXPECT_FLOAT_EQ(child.transform().rotationZ(), 90);
    // Translate moves along the object's own axes, by world units (scale does not apply).
    child.transform().Translate({0, 1, 0});  // local up is world -x here
    // One unit toward -x takes (1, 4) to (0, 4); had the parent's scale counted, x would be -1.
    EXPECT_TRUE(near(child.transform().position(), {0, 4, 0}));
    // Reparenting with worldPositionStays keeps world position, rotation and scale.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(near(child.transform().position(), {0, 4, 0}));
    EXPECT_FLOAT_EQ(child.transform().rotationZ(), 90);
    // The parent's scale of 2 moves into the child's own local scale, since there is no longer a
    // parent to supply it.
    EXPECT_EQ(child.transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(Random, SameSeedSameDrawsAndIntRangesAreInclusive) {
    EngineFixture f;
    Random::Seed(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::Value());
    Random::Seed(42);
    // Compared for exact equality: the same seed must repeat the sequence bit for bit.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), a[size_t(i)]);
    bool sawLow = false, sawHigh = false;
    // The bounds are asserted on each draw, while the two flags show that 1 and 4 themselves can
    // come up. With four outcomes, 2000 draws make missing one practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::IntInclusive(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        sawLow |= v == 1;
        sawHigh |= v == 4;
        int e = Random::IntHalfOpen(0, 3);
        ASSERT_GE(e, 0);
        ASSERT_LT(e, 3);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace

namespace {

Routine CountFrames(int& frames) {
    for (;;) {
        // Counted before the wait, so the count is already 1 when the routine has just been
        // started.
        ++frames;
        co_await WaitFrame{};
    }
}

}  // namespace

// Paused, only the keeper object runs: its hooks and routines go on, everything else (hooks,
// routines, tweens) stands where it was until the pause ends.
TEST(Lifecycle, APauseStopsEverythingButTheKeeper) {
    Journal j;
    EngineFixture f;
    GameObject& world = f.engine.scene().CreateObject("World");
    world.AddComponent<Probe>(&j, "W");
    GameObject& keeper = f.engine.scene().CreateObject("Keeper");
    keeper.AddComponent<Probe>(&j, "K");
    int worldFrames = 0, keeperFrames = 0;
    StartRoutine(world, CountFrames(worldFrames));
    StartRoutine(keeper, CountFrames(keeperFrames));
    // One frame into a one-second tween x is still on its way to 10, so both the standstill and
    // the later movement can be seen.
    Tweens::ToX(world, 10, 1.0f);
    f.Frames(1);
    j.clear();

    // The keeper is named by its object id; the rest of the scene stops.
    f.engine.SetPaused(true, keeper.id());
    const float x = world.transform().position().x;
    const int before = worldFrames;
    f.Frames(30);
    EXPECT_EQ(world.transform().position().x, x) << "tweens stand still";
    EXPECT_EQ(worldFrames, before) << "and the world's routines";
    // Both routines started together, so the world's count at the pause also serves as the
    // keeper's baseline.
    EXPECT_EQ(keeperFrames, before + 30) << "the keeper's run on";
    // 30 frames with Update and AfterUpdate from the keeper make 60 entries; one hook from the
    // world would break the count.
    EXPECT_EQ(j.size(), 60u);
    for (const std::string& hook : j) EXPECT_EQ(hook.substr(0, 2), "K:");

    f.engine.SetPaused(false);
    j.clear();
    f.Frames(1);
    // Each phase visits the objects in creation order before the next phase begins, and no Start
    // or OnShown reappears, because a pause does not hide anything.
    EXPECT_EQ(j, (Journal{"W:Update", "K:Update", "W:AfterUpdate", "K:AfterUpdate"}));
    EXPECT_GT(world.transform().position().x, x);
    // The world's routine resumes with a single step and does not make up for the 30 paused
    // frames.
    EXPECT_EQ(worldFrames, before + 1);
}
