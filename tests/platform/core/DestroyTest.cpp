/*
 * Checks when destroyed objects and components really go, and what handles to them say before and
 * after. Destroy only marks its target; the sweep during a later frame removes it and turns every
 * Ref to it null, so each test runs at least one frame between the call and the final checks.
 * Probes write their callbacks into a journal, from which the order of removal is read.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

class DestroyTest : public ::testing::Test {
  protected:
    // The journal outlives a single test, so entries left by an earlier one have to go first.
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(DestroyTest, ObjectStaysFoundUntilTheSweepThenItsHandlesAreNull) {
    auto& o = world.CreateObject("robot");
    o.SetTag("Enemy");
    Ref<GameObject> handle = &o;
    Destroy(&o);
    EXPECT_TRUE(handle);
    EXPECT_EQ(world.FindWithTag("Enemy"), &o);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    // A new object may reuse the slot; the old handle stays null.
    auto& again = world.CreateObject("other");
    EXPECT_FALSE(handle);
    EXPECT_NE(Ref<GameObject>(&again), handle);
}

TEST_F(DestroyTest, DestroyingAParentRemovesChildrenWithDisableThenDestroy) {
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c");
    child.transform().SetParent(&parent.transform());
    parent.AddComponent<Probe>().label = "p";
    child.AddComponent<Probe>().label = "c";
    Ref<GameObject> childRef = &child;
    world.Frame(1.0 / 60.0);
    // Drops the callbacks from start-up, leaving only what the destroying frame writes.
    Journal().clear();
    Destroy(&parent);
    world.Frame(1.0 / 60.0);
    // Only the last four entries count, since the frame may journal other callbacks first. Both
    // disables come before either destroy, parent first each time.
    std::vector<std::string> tail(Journal().end() - 4, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy",
                                              "c:OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    auto& o = world.CreateObject("smoke");
    Ref<GameObject> handle = &o;
    Destroy(&o, 0.5f);
    world.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(handle);
    world.clock.timeScale = 0;
    world.RunFrames(100);  // the scaled clock stands still
    EXPECT_TRUE(handle);
    world.clock.timeScale = 1;
    // 29 + 2 frames make 31/60 s, about 0.517 s of scaled time, which is past the 0.5 s delay. The
    // 100 frames at scale 0 added nothing.
    world.RunFrames(2);
    EXPECT_FALSE(handle);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsTheObject) {
    auto& o = world.CreateObject("a");
    auto& p = o.AddComponent<Probe>();
    Ref<Probe> probe = &p;
    Destroy(&p);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(probe);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&o));
}

TEST_F(DestroyTest, HandlesToBaseTypesAndComponentsResolveTogether) {
    auto& o = world.CreateObject("a");
    Ref<Component> asBase = &o.AddComponent<DerivedProbe>();
    Ref<Probe> asProbe = o.GetComponent<Probe>();
    // The two handles have different static types, so the probe is cast to Component before the
    // addresses are compared.
    EXPECT_EQ(asBase.Get(), static_cast<Component*>(asProbe.Get()));
    Destroy(&o);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(asProbe);
}

}  // namespace
}  // namespace zapper::testing
