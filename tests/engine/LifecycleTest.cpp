#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPlatform.h"
#include "engine/Engine.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Records every hook as "name:Hook" into a shared journal.
struct Probe : Component {
    std::vector<std::string>* journal;
    std::string label;
    Probe(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
    void Note(const char* hook) { journal->push_back(label + ":" + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, HooksRunInOrderAcrossAnObjectsLife) {
    EngineFixture f;
    Journal j;
    GameObject& go = f.engine.scene().CreateObject("A");
    go.AddComponent<Probe>(&j, "A");
    EXPECT_EQ(j, (Journal{"A:Awake", "A:OnEnable"}));
    j.clear();
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"A:Start", "A:Update", "A:LateUpdate"}));
    j.clear();
    go.SetActive(false);
    f.Frames(1);
    go.SetActive(true);
    EXPECT_EQ(j, (Journal{"A:OnDisable", "A:OnEnable"}));
    j.clear();
    f.engine.scene().Destroy(go);
    EXPECT_TRUE(go.IsDestroyed());
    EXPECT_TRUE(j.empty()) << "destroy waits for the end of the frame";
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"A:OnDisable", "A:OnDestroy"}));
}

}  // namespace
