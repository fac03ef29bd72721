/*
 * Pins down the life of a lazily made manager: the accessor looks for a component in the scene,
 * creates a named object if there is none, and answers null after a shutdown or the destruction of
 * an instance. That closed state belongs to the class, not to one object, so the tests build a
 * fresh engine each time to reopen it.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

class ProbeManager : public Singleton<ProbeManager> {
public:
    ProbeManager* seenInAwake = nullptr;
    // A manager's own start-up may read its accessor while it is being attached.
    void OnCreated() override { seenInAwake = Instance(); }
};

// Must match the logged text, since the quit test counts lines by it.
constexpr const char* kWarning = "[Singleton] Instance 'ProbeManager' already destroyed. Returning null.";

TEST(Singleton, CreatesOneNamedObjectOnFirstAccessAndKeepsIt) {
    testsupport::EngineFixture bare{{.seed = 7}};
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner().name, "ProbeManager (Singleton)");
    EXPECT_EQ(first->seenInAwake, first);
    bare.Frames(2);
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(bare.scene().FindFirstOfType<ProbeManager>(), first);
}

TEST(Singleton, FindsTheSceneObjectBeforeCreatingOne) {
    testsupport::EngineFixture bare{{.seed = 7}};
    ProbeManager& placed = bare.scene().CreateObject("Managers").AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), &placed);
    // The default-named object is absent, so the accessor adopted the placed component instead of
    // adding a second.
    EXPECT_EQ(bare.scene().Find("ProbeManager (Singleton)"), nullptr);
}

TEST(Singleton, AnswersNoneWithAWarningOnceTheApplicationQuits) {
    testsupport::EngineFixture bare{{.seed = 7}};
    ASSERT_NE(ProbeManager::Instance(), nullptr);
    bare.engine.Shutdown();
    // Emptied so that the count of 2 comes from the two calls below, one warning per call.
    engine::Log::Clear();
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(engine::Log::Count(kWarning), 2);
}

TEST(Singleton, DestroyingAnyInstanceShutsTheClassDown) {
    testsupport::EngineFixture bare{{.seed = 7}};
    ProbeManager& kept = bare.scene().CreateObject("Kept").AddComponent<ProbeManager>();
    engine::GameObject& spare = bare.scene().CreateObject("Spare");
    spare.AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), &kept);
    bare.scene().Destroy(spare);
    // Destruction takes effect at the end of a frame; after it the accessor answers null even
    // though Kept is still in the scene.
    bare.Frames(1);
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
}

TEST(Singleton, EachEngineRunStartsAfresh) {
    {
        testsupport::EngineFixture first{{.seed = 7}};
        ASSERT_NE(ProbeManager::Instance(), nullptr);
        first.engine.Shutdown();
    }
    testsupport::EngineFixture second{{.seed = 7}};
    ProbeManager* fresh = ProbeManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->owner(), second.scene().Find("ProbeManager (Singleton)"));
}

}  // namespace
