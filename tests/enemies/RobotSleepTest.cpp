// Robots at rest sleep in the physics world, and the game waking them (by
// walking them again) has them simulated at once.
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zapper::testing {
namespace {

using RobotSleepTest = RobotWorld;

TEST_F(RobotSleepTest, AFrozenRobotSleepsAndWalksAwakeWhenItsRoomIsEnabled) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -12}, {{"speed", 1.5}, {"roomId", 1}});
    world.RunFrames(1);
    roster->DisableAllEnemy();
    auto* body = robot.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    int frames = RunUntil([&] { return body->IsSleeping(); }, 600);
    ASSERT_LT(frames, 600) << "a frozen robot never fell asleep";
    const Vector3 restingAt = robot.transform().position();
    world.RunFrames(30);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(robot.transform().position(), restingAt);

    roster->EnableEnemyInRoom(1);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(body->IsSleeping());
    world.RunFrames(30);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(Vector3::Distance(robot.transform().position(), restingAt), 0.5f);
    // Walking at the player, it is a simulated body: it stands on the floor.
    EXPECT_NEAR(robot.transform().position().y, restingAt.y, 0.05f);
}

}  // namespace
}  // namespace zapper::testing
