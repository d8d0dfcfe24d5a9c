// A hostile robot reaching the player: the remote's buttons stop at once and
// the level is lost when the attack completes. An attack that ends without
// the lose event (its robot destroyed during the wait) gives the buttons
// back, unless the level has been won or lost meanwhile.
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "player/RemoteBehavior.h"
#include "powers/Button.h"

namespace zapper::testing {
namespace {

enum class During { Nothing, DestroyRobot, KillRobot, DestroyOneOfTwo, WinThenDestroy };

struct LockCase {
    const char* name;
    During action;
    bool lost;
    bool buttonsBack;
};

class SoftLockTest : public RobotWorld, public ::testing::WithParamInterface<LockCase> {
  protected:
    SoftLockTest() {
        GameObject& remoteObject = world.CreateObject("Remote");
        remote = &remoteObject.AddComponent<RemoteBehavior>();
        for (const char* name : {"Skill_01", "Laser"}) {
            GameObject& b = world.CreateObject(name);
            b.transform().SetPosition({0, -50, 0});  // out of everyone's way
            b.AddComponent<Button>();
            colliders.push_back(&b.AddComponent<MeshCollider>());
        }
        world.RunFrames(1);       // the remote takes its buttons and switches them off
        remote->EnableButtons();  // as Play does
    }
    bool ButtonsOn() const {
        for (const Ref<MeshCollider>& c : colliders)
            if (!c || !c->enabled()) return false;
        return true;
    }
    bool ButtonsOff() const {
        for (const Ref<MeshCollider>& c : colliders)
            if (!c || c->enabled()) return false;
        return true;
    }

    RemoteBehavior* remote = nullptr;
    std::vector<Ref<MeshCollider>> colliders;
};

TEST_P(SoftLockTest, TheRemoteComesBackOnlyWhenTheAttackEndsWithoutALoss) {
    const LockCase& c = GetParam();
    ASSERT_TRUE(ButtonsOn());
    TvNormal& robot = Spawn("TvNormal", {-1.5f, 1, -5}, {{"speed", 3}});
    TvNormal* other = nullptr;
    if (c.action == During::DestroyOneOfTwo)
        other = &Spawn("TvNormal", {1.5f, 1, -5}, {{"speed", 3}});
    world.RunFrames(1);
    // A long attack, so that the clear rule's 92 frames fit into its wait.
    if (c.action == During::WinThenDestroy) robot.anim->state("Attack")->length = 3;
    Ref<GameObject> robotObject = &robot.gameObject();
    CapturingLogSink log;

    int frames = RunUntil([&] { return ButtonsOff(); }, 120);
    ASSERT_LT(frames, 120) << "the robot never reached the player";
    ASSERT_EQ(robot.RunningRoutineCount(), 1u);  // its attack
    if (other) {
        ASSERT_EQ(other->RunningRoutineCount(), 1u);
    }
    EXPECT_EQ(events->lose, 0);

    switch (c.action) {
        case During::Nothing:
            break;
        case During::DestroyRobot:
        case During::DestroyOneOfTwo:
            Destroy(robotObject.Get());
            break;
        case During::KillRobot:
            robot.Dead();
            break;
        case During::WinThenDestroy:
            robot.Dead();  // no hostile robot left: the level is won 92 frames on
            RunUntil([&] { return events->clear > 0; }, 120);
            ASSERT_TRUE(roster->levelWon());
            Destroy(robotObject.Get());
            break;
    }
    world.RunFrames(1);
    if (c.action != During::Nothing && c.action != During::KillRobot) {
        EXPECT_TRUE(ButtonsOff()) << "back before the roster's next frame";
    }
    world.RunFrames(60);
    EXPECT_EQ(events->lose > 0, c.lost);
    EXPECT_EQ(log.Count(LogLevel::Info, "You lose"), c.lost ? 1 : 0);
    EXPECT_EQ(ButtonsOn(), c.buttonsBack);
    EXPECT_EQ(ButtonsOff(), !c.buttonsBack);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "No object"));  // a cut attack is not resumed
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftLockTest,
    ::testing::Values(LockCase{"AttackCompletes", During::Nothing, true, false},
                      LockCase{"RobotDestroyedDuringTheWait", During::DestroyRobot, false, true},
                      // Killing does not cancel an attack already begun.
                      LockCase{"RobotKilledDuringTheWait", During::KillRobot, true, false},
                      // The other attack is still under way, and completes.
                      LockCase{"OneOfTwoAttackersDestroyed", During::DestroyOneOfTwo, true, false},
                      LockCase{"LevelWonBeforeTheRobotIsDestroyed", During::WinThenDestroy, false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zapper::testing
