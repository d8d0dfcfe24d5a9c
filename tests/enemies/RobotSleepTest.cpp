// Robots at rest sleep in the physics world, and the game waking them (by
// walking them again) has them simulated at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RobotWorld.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/physics/Rigidbody.h"
#include "platform/save/DataDirectory.h"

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

// A level left to itself for half a minute has bodies asleep; two runs of
// the same seed still end in the same world.
TEST(LevelSleepTest, BodiesOfALevelSleepAndTwoRunsOfOneSeedEndAlike) {
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("zapper-level-sleep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    SetDataDirectory(dataDir);
    auto play = [](int& sleeping) {
        GameManager::levelIndex = 1;
        Options options;
        options.headless = true;
        options.scene = "Level 1";
        Random::InitState(options.seed);
        auto world = std::make_unique<World>();
        EXPECT_TRUE(ConfigureEngine(*world, options));
        EXPECT_TRUE(world->LoadFirstScene(options.scene, &Bootstrapper::Execute));
        world->RunFrames(1800);
        sleeping = 0;
        for (Component* c : world->FindObjectsOfType(Rigidbody::StaticType()))
            sleeping += static_cast<Rigidbody*>(c)->IsSleeping();
        return HashWorldState(*world);
    };
    int sleepingA = 0, sleepingB = 0;
    const uint64_t a = play(sleepingA);
    const uint64_t b = play(sleepingB);
    SetDataDirectory({});
    std::filesystem::remove_all(dataDir);
    GameManager::levelIndex = 1;
    EXPECT_GT(sleepingA, 0);
    EXPECT_EQ(sleepingA, sleepingB);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace zapper::testing
