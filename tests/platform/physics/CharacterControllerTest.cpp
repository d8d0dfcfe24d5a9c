// The character controller: grounding, sliding, no gravity, triggers.
#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

// Moves a character controller about a small physics world and checks the flags Move returns, the
// grounded state and where it ends up. Player() places the object before adding the controller;
// with a height of 2 and a centred origin it stands on the floor at y = 1. Positions and flags can
// be read right after Move, while trigger messages are checked only after Step has run. Steps
// alone do not make the controller fall.
class CharacterControllerTest : public PhysicsTest {
  protected:
    CharacterController& Player(Vector3 at) {
        auto& o = world.CreateObject("player");
        o.transform().SetPosition(at);
        return o.AddComponent<CharacterController>();  // radius 0.5, height 2, centred
    }
};

TEST_F(CharacterControllerTest, MovingDownOntoTheFloorGrounds) {
    Floor();
    auto& cc = Player({0, 3, 0});
    // Without the floor this would end at y = -2.
    int flags = cc.Move({0, -5, 0});
    EXPECT_TRUE(flags & kCollidedBelow);
    EXPECT_TRUE(cc.isGrounded());
    // It stops on the floor (bottom at y = 0), keeping a hair's gap.
    EXPECT_NEAR(cc.transform().position().y, 1.0f, 0.02f);
    // The lower bound is much tighter than the 0.02 above: the controller may hover slightly but
    // must not sink into the floor.
    EXPECT_GE(cc.transform().position().y, 1.0f - 1e-4f);
    // Up: nothing touched.
    cc.Move({0, 0.5f, 0});
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.5f, 0.02f);
}

TEST_F(CharacterControllerTest, NoGravityAndSidewaysMovesDoNotGround) {
    Floor();
    // The bottom is 0.005 above the floor, close but not touching, so a sideways move has nothing
    // below to report.
    auto& cc = Player({0, 1.005f, 0});
    Step(30);
    EXPECT_FLOAT_EQ(cc.transform().position().y, 1.005f) << "a controller does not fall by itself";
    cc.Move({1, 0, 0});
    EXPECT_FALSE(cc.isGrounded()) << "the last move touched nothing below";
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-4f);
    // Moving down 0.1 is more than the 0.005 gap, so this move does touch the floor.
    cc.Move({0, -0.1f, 0});
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Floor();
    Box("wall", {2, 1, 0}, {1, 4, 20});  // face at x = 1.5
    auto& cc = Player({0, 1.01f, 0});
    int flags = cc.Move({3, 0, 3});
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_FALSE(flags & kCollidedBelow);
    Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.02f);  // stopped at the wall: radius 0.5 from its face
    // The diagonal move meets the wall near x = 1, where z is also about 1. A z above 1.5 shows
    // that it went on along the wall instead of stopping there.
    EXPECT_GT(p.z, 1.5f) << "the rest of the motion slid along the wall";
    // Sliding must not carry it farther along z than the 3 units asked for.
    EXPECT_LE(p.z, 3.0f + 1e-4f);
}

TEST_F(CharacterControllerTest, WithoutPhysicsItJustMoves) {
    World bare;
    auto& o = bare.CreateObject("player");
    auto& cc = o.AddComponent<CharacterController>();
    // With nothing to collide with, the whole displacement is applied and no ground is recorded.
    cc.Move({1, -2, 3});
    EXPECT_EQ(o.transform().position(), Vector3(1, -2, 3));
    EXPECT_FALSE(cc.isGrounded());
}

TEST_F(CharacterControllerTest, TinyMovesAreIgnored) {
    auto& cc = Player({0, 1, 0});
    // A step this short is dropped whole, so x stays at 0 and does not become 0.0001.
    cc.Move({0.0001f, 0, 0});
    EXPECT_FLOAT_EQ(cc.transform().position().x, 0.0f);
}

TEST_F(CharacterControllerTest, TakesPartInTriggersAsAKinematicBody) {
    auto& zone = Box("zone", {0, 1, 5}, {2, 2, 2}, true);
    auto& zoneRec = zone.AddComponent<ContactRecorder>();
    auto& cc = Player({0, 1, 0});
    auto& rec = cc.gameObject().AddComponent<ContactRecorder>();
    cc.Move({0, 0, 5});  // into the trigger: triggers do not block
    EXPECT_NEAR(cc.transform().position().z, 5.0f, 1e-4f);
    Step(2);
    // Two steps inside the zone still give one message on each side.
    EXPECT_EQ(zoneRec.Count("Trigger:player"), 1);
    EXPECT_EQ(rec.Count("Trigger:zone"), 1);
}

TEST_F(CharacterControllerTest, AHostileRobotsTriggerMeetsThePlayer) {
    Floor();
    auto& cc = Player({0, 1.01f, 0});
    auto& rec = cc.gameObject().AddComponent<ContactRecorder>();
    // The robot: a dynamic capsule with a trigger sphere around it.
    auto& robot = world.CreateObject("robot");
    robot.transform().SetPosition({0, 1, 4});
    robot.AddComponent<CapsuleCollider>();
    auto& reach = robot.AddComponent<SphereCollider>();
    // With the player's radius of 0.5, the trigger meets the player once the centres are about 1.7
    // apart. The robot starts 4 away, so the first steps must give no message.
    reach.SetRadius(1.2f);
    reach.SetTrigger(true);
    auto& rb = robot.AddComponent<Rigidbody>();
    // Keeps the dynamic capsule upright while it is pushed along.
    rb.SetConstraints(kFreezeRotation);
    auto& robotRec = robot.AddComponent<ContactRecorder>();
    Step(5);
    EXPECT_TRUE(robotRec.log.empty() || robotRec.Count("Trigger:player") == 0);
    // The robot walks to the player, as game code moves it.
    for (int i = 0; i < 200 && rec.Count("Trigger:robot") == 0; ++i) {
        Vector3 p = robot.transform().position();
        // Each step covers 0.03 units. Closing from 4 to about 1.7 takes some 77 steps, well
        // within the limit of 200, and the target at 1.5 lies inside the reach. Passing p.y leaves
        // the height to the physics.
        robot.transform().SetPosition(Vector3::MoveTowards(p, {0, p.y, 1.5f}, 1.5f * 0.02f));
        Step();
    }
    EXPECT_EQ(rec.Count("Trigger:robot"), 1);
    EXPECT_EQ(robotRec.Count("Trigger:player"), 1);
}

TEST_F(CharacterControllerTest, TeleportedControllerMovesFromItsNewPlace) {
    Floor();
    auto& cc = Player({0, 3, 0});
    cc.transform().SetPosition({5, 3, 0});
    cc.Move({0, -5, 0});
    // Had Move started from a remembered position, x would have gone back to 0.
    EXPECT_NEAR(cc.transform().position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(cc.isGrounded());
}

}  // namespace
}  // namespace zapper::testing
