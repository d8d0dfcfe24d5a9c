#include <gtest/gtest.h>

#include <cmath>

#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerBehavior.h"
#include "player/RayBehavior.h"
#include "powers/LaserButton.h"

namespace zapper {
namespace {

// A beam from a tip at the origin, a player record standing in room 1 (its
// walker disabled: the tests set isMoving and idRoomIn), and robots that
// stand still where they are put.
class RayBehaviorTest : public ::testing::Test {
  protected:
    RayBehaviorTest() {
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
        GameObject& p = world.CreateObject("Player");
        p.SetTag("Player");
        walker = &p.AddComponent<PlayerBehavior>();
        walker->SetEnabled(false);

        tip = &world.CreateObject("Tip");
        GameObject& beamObject = world.CreateObject("Beam");
        beamObject.SetTag("Ray");
        beamObject.transform().SetLocalScale({0.01f, 10, 0.01f});  // reach 20
        beamObject.AddComponent<MeshRenderer>();
        beam = &beamObject.AddComponent<RayBehavior>();
        beam->matDefaut = Material::Create("Idle");
        beam->matHit = Material::Create("Hit");
        beam->remotePos = tip;
        beam->layer.mask = 1u << LayerMask::kEnemy;
        world.RunFrames(1);
    }

    // A still robot of `room`, its body a 1 × 2 × 1 box centred at `at`.
    GameObject& Robot(const char* name, Vector3 at, int room) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({1, 2, 1});
        auto& tv = o.AddComponent<TvNormal>();
        tv.roomId = room;
        tv.SetEnabled(false);
        return o;
    }
    void AimYaw(float yaw) { tip->transform().SetRotation(Quaternion::Euler(0, yaw, 0)); }
    // One frame holding exactly one physics step.
    void Step() { world.Frame(0.02); }
    const Material* Look() const {
        return beam->GetComponent<MeshRenderer>()->sharedMaterial.get();
    }
    GameObject* Recorded() const { return beam->hitInfo.gameObject(); }
    bool Idle() const { return !beam->isHit && Look() == beam->matDefaut.get(); }
    bool Aimed() const { return beam->isHit && Look() == beam->matHit.get(); }

    World world;
    PlayerBehavior* walker = nullptr;
    GameObject* tip = nullptr;
    RayBehavior* beam = nullptr;
};

TEST_F(RayBehaviorTest, IdleUntilARobotOfTheCurrentRoomIsUnderTheBeamThenIdleAgainOnAMiss) {
    GameObject& robot = Robot("Here", {0, 0, 10}, 1);
    AimYaw(90);  // along +x: nothing there
    Step();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(beam->player.Get(), walker);

    AimYaw(0);
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &robot);
    EXPECT_NEAR(beam->hitInfo.distance, 9.5f, 1e-3f);

    AimYaw(90);
    Step();
    EXPECT_TRUE(Idle());
    // A miss leaves the last hit recorded.
    EXPECT_EQ(Recorded(), &robot);
}

TEST_F(RayBehaviorTest, ARobotOfAnotherRoomNeverAimsTheBeamFromIdleButIsRecorded) {
    GameObject& other = Robot("There", {0, 0, 10}, 2);
    Step();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Recorded(), &other);
}

// Straight from a current-room robot onto another room's, with no miss in
// between: the beam stays aimed while the record names the other robot, and
// a power tapped then acts on that robot.
TEST_F(RayBehaviorTest, SweepingOntoAnotherRoomsRobotKeepsTheAimedLookAndRetargetsThePowers) {
    // Their faces touch at x = 0, so the sweep crosses no gap.
    GameObject& here = Robot("Here", {-0.5f, 0, 10}, 1);
    GameObject& there = Robot("There", {0.5f, 0, 10}, 2);
    GameObject& laserObject = world.CreateObject("Skill_01");
    auto& laser = laserObject.AddComponent<LaserButton>();
    laser.numCanPress = 1;
    laser.isEnable = true;

    const float side = Mathf::Rad2Deg * std::atan2(0.5f, 10.0f);
    AimYaw(-side);
    Step();
    ASSERT_TRUE(Aimed());
    ASSERT_EQ(Recorded(), &here);
    for (float yaw = -side + 0.5f; yaw < side; yaw += 0.5f) {
        AimYaw(yaw);
        Step();
        EXPECT_TRUE(Aimed()) << "at yaw " << yaw;
    }
    AimYaw(side);
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &there);
    EXPECT_EQ(laser.GetHitObjectInfor(), &there);

    laser.OnMouseDown();
    world.RunFrames(10);
    EXPECT_EQ(laser.numCanPress, 0);
    EXPECT_EQ(world.FindByName("There"), nullptr);
    EXPECT_NE(world.FindByName("Here"), nullptr);
}

TEST_F(RayBehaviorTest, WhileThePlayerWalksTheBeamKeepsItsLastLookAndRecord) {
    GameObject& robot = Robot("Here", {0, 0, 10}, 1);
    Step();
    ASSERT_TRUE(Aimed());

    walker->isMoving = true;
    AimYaw(90);
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &robot);

    // From idle, a robot passing under the beam during the walk changes nothing.
    walker->isMoving = false;
    Step();
    ASSERT_TRUE(Idle());
    walker->isMoving = true;
    GameObject& passing = Robot("Passing", {10, 0, 0}, 1);
    Step();
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Recorded(), &robot);

    walker->isMoving = false;
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &passing);
}

// The reach is twice the y of the beam object's own local scale, read on
// every cast: stretching the beam lengthens it.
TEST_F(RayBehaviorTest, ReachFollowsTheBeamsScale) {
    Robot("Far", {0, 0, 15.5f}, 1);  // near face at 15
    struct Case {
        float scaleY;
        bool aimed;
    } cases[] = {{7.4f, false}, {7.6f, true}, {3, false}};
    for (const Case& c : cases) {
        beam->transform().SetLocalScale({0.01f, c.scaleY, 0.01f});
        Step();
        EXPECT_EQ(beam->isHit, c.aimed) << "beam y scale " << c.scaleY;
    }
}

TEST_F(RayBehaviorTest, TriggersAndOtherLayersAreSeenThrough) {
    GameObject& shield = world.CreateObject("Shield");
    shield.SetLayer(LayerMask::kEnemy);
    shield.transform().SetPosition({0, 0, 4});
    shield.AddComponent<BoxCollider>().SetTrigger(true);
    GameObject& wall = world.CreateObject("Wall");  // Default layer
    wall.transform().SetPosition({0, 0, 6});
    wall.AddComponent<BoxCollider>();
    GameObject& robot = Robot("Here", {0, 0, 10}, 1);
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &robot);
}

// A hit on something that is not a robot leaves the look as it was.
TEST_F(RayBehaviorTest, AHitWithoutAnEnemyComponentLeavesTheConditionAlone) {
    GameObject& crate = world.CreateObject("Crate");
    crate.SetLayer(LayerMask::kEnemy);
    crate.transform().SetPosition({0, 0, 5});
    crate.AddComponent<BoxCollider>();
    Robot("Here", {10, 0, 0}, 1);

    Step();
    EXPECT_TRUE(Idle());
    AimYaw(90);
    Step();
    ASSERT_TRUE(Aimed());
    AimYaw(0);
    Step();
    EXPECT_TRUE(Aimed());
    EXPECT_EQ(Recorded(), &crate);

    // The powers act on robots only: the crate counts as nothing aimed.
    GameObject& laserObject = world.CreateObject("Skill_01");
    auto& laser = laserObject.AddComponent<LaserButton>();
    laser.numCanPress = 1;
    laser.isEnable = true;
    laser.OnMouseDown();
    world.RunFrames(10);
    EXPECT_EQ(laser.numCanPress, 1);
    EXPECT_NE(world.FindByName("Crate"), nullptr);
}

// A robot destroyed while recorded keeps the beam aimed until the next pass,
// but the buttons find nothing to act on.
TEST_F(RayBehaviorTest, ARecordedRobotThatIsDestroyedIsNothingToTheButtons) {
    GameObject& robot = Robot("Here", {0, 0, 10}, 1);
    GameObject& laserObject = world.CreateObject("Skill_01");
    auto& laser = laserObject.AddComponent<LaserButton>();
    laser.numCanPress = 1;
    laser.isEnable = true;
    Step();
    ASSERT_TRUE(Aimed());

    world.Destroy(robot);
    world.clock.timeScale = 0;  // no physics step: no pass either
    world.Frame(0.02);
    EXPECT_TRUE(beam->isHit);
    EXPECT_EQ(laser.GetHitObjectInfor(), nullptr);
    laser.OnMouseDown();
    EXPECT_EQ(laser.numCanPress, 1);

    world.clock.timeScale = 1;
    Step();
    EXPECT_TRUE(Idle());
}

}  // namespace
}  // namespace zapper
