/*
 * Tests the order in which the engine calls a component's steps, and when it leaves them out.
 * Probes write each call to the shared journal; a test changes something, runs frames and compares
 * the entries. Waking and enabling happen inside the call that causes them, while Start and the
 * update steps wait for a frame. Many tests therefore clear the journal after setting up, so that
 * only the calls under test remain.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

class StepsTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal().clear(); }
    World world;
};

// The label is set after AddComponent returns. On an active object Awake and OnEnable are thus
// already written as "probe", while on an inactive one they come later and carry the label.
Probe& AddProbe(GameObject& o, const char* label) {
    auto& p = o.AddComponent<Probe>();
    p.label = label;
    return p;
}

TEST_F(StepsTest, CreationThenStartThenUpdateInFrameOrder) {
    auto& o = world.CreateObject("a");
    auto& p = o.AddComponent<Probe>();
    // Awake and OnEnable ran inside AddComponent, before the label was set.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    p.label = "a";
    Journal().clear();
    // At the usual 0.02 s step, 60 frames hold only 50 steps, so some frames would have none.
    world.clock.fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per frame
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(StepsTest, DisabledComponentStartsAtItsFirstEnabledFrame) {
    auto& o = world.CreateObject("a");
    auto& p = AddProbe(o, "a");
    p.SetEnabled(false);
    world.RunFrames(3);
    Journal().clear();
    p.SetEnabled(true);
    world.Frame(1.0 / 60.0);
    // Stops the test here if the journal is too short, since the indexing below is unchecked.
    ASSERT_GE(Journal().size(), 3u);
    EXPECT_EQ(Journal()[0], "a:OnEnable");
    EXPECT_EQ(Journal()[1], "a:Start");
    // Start ran exactly once over the object's life.
    world.RunFrames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Start"), 1);
}

TEST_F(StepsTest, ComponentAddedDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    auto& host = world.CreateObject("host");
    host.AddComponent<Adder>();
    // The probe arrives during Update, so it misses that round but is started in time for
    // LateUpdate.
    world.Frame(1.0 / 60.0);
    // Awake/OnEnable ran before the label was set, so they read "probe".
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "late:Start",
                                                   "late:LateUpdate"}));
    Journal().clear();
    world.clock.fixedDeltaTime = 10;  // keep fixed steps out of this frame
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late:Update", "late:LateUpdate"}));
}

TEST_F(StepsTest, InactiveObjectWakesOnFirstActivationAndGetsNoSteps) {
    auto& o = world.CreateObject("a");
    // Must come before the probe is added, or the probe would wake at once.
    o.SetActive(false);
    AddProbe(o, "a");
    world.RunFrames(2);
    EXPECT_TRUE(Journal().empty());
    o.SetActive(true);
    world.Frame(1.0 / 60.0);
    ASSERT_GE(Journal().size(), 3u);
    EXPECT_EQ(Journal()[0], "a:Awake");
    EXPECT_EQ(Journal()[1], "a:OnEnable");
    EXPECT_EQ(Journal()[2], "a:Start");
}

TEST_F(StepsTest, DeactivatingAParentDisablesItsChildrenOnce) {
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    AddProbe(child, "c");
    world.Frame(1.0 / 60.0);
    Journal().clear();
    parent.SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // This clears only the child's own flag. Activating the parent then leaves the child off, so
    // the journal keeps its single entry until the child is activated itself.
    child.SetActive(false);  // no change seen from below an inactive parent
    parent.SetActive(true);
    EXPECT_EQ(Journal().size(), 1u);
    child.SetActive(true);
    EXPECT_EQ(Journal().back(), "c:OnEnable");
}

TEST_F(StepsTest, SubclassStepReplacesTheBaseStep) {
    auto& o = world.CreateObject("a");
    o.AddComponent<DerivedProbe>().label = "d";
    world.Frame(1.0 / 60.0);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "d:DerivedUpdate"), Journal().end());
    EXPECT_EQ(std::find(Journal().begin(), Journal().end(), "d:Update"), Journal().end());
}

TEST_F(StepsTest, FixedStepsFollowTheAccumulatorAndTheTimeScale) {
    auto& o = world.CreateObject("a");
    AddProbe(o, "a");
    auto fixedCount = [] {
        return std::count(Journal().begin(), Journal().end(), "a:FixedUpdate");
    };
    world.RunFrames(60);  // one second of 0.02 s steps
    EXPECT_EQ(fixedCount(), 50);
    Journal().clear();
    world.clock.timeScale = 0;
    // At scale 0 no scaled time builds up, so no fixed step comes due.
    world.RunFrames(30);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:Update"), 30);  // Update goes on
    Journal().clear();
    world.clock.timeScale = 1;
    world.Frame(1.0);  // capped at a third of a second
    // A third of a second holds 16 whole steps of 0.02 s; without the cap there would be 50.
    EXPECT_EQ(fixedCount(), 16);
}

}  // namespace
}  // namespace zapper::testing
