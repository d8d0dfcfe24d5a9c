// "Level 1" is fair: one committed route, played through injected input
// alone, wins it on every seed. The route is what the first-start guide
// teaches: in each room, drag until the beam marks a hostile robot and tap
// the switch-off key, once per robot; then let the walk carry the player on.
// Nothing of the route depends on the seed, so a seed that loses means the
// level's robots or presses leave the player without a way to win.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "player/CameraLook.h"
#include "player/PlayerBehavior.h"
#include "player/RayBehavior.h"
#include "player/RemoteBehavior.h"
#include "powers/Button.h"
#include "tests/support/Finger.h"
#include "ui/VibrationInput.h"

namespace zapper {
namespace {

using testing::Finger;
using testing::HostileRobotsOf;

class LevelOneRouteTest : public ::testing::TestWithParam<int> {
  protected:
    LevelOneRouteTest() {
        GameManager::isTesting = true;  // the pointer path of the look
        GameManager::levelIndex = 1;
        VibrationInput::isVibrat = false;
        Random::InitState(uint64_t(GetParam()));
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
    }

    World world;
};

TEST_P(LevelOneRouteTest, SwitchingOffEachHostileRobotWinsTheLevel) {
    ASSERT_TRUE(world.LoadFirstScene("Level 1"));
    Finger thumb(world, 0.85f);  // drags start on empty sky
    // What the start panel's Play does (this world has no canvas to tap):
    // the robots are held 0.3 s after the panel opens, then room 1 wakes.
    thumb.Frames(18);
    EnemyController& roster = *EnemyController::enemyManager;
    roster.DisableAllEnemy();
    roster.EnableEnemyInRoom(1);
    RemoteBehavior::intance->EnableButtons();
    thumb.Frames(30);  // the remote rises

    auto* walker = FindObjectOfType<PlayerBehavior>();
    auto* look = FindObjectOfType<CameraLook>();
    auto* beam = FindObjectOfType<RayBehavior>();
    GameObject* key = world.FindByName("OnOff");
    ASSERT_TRUE(walker && look && beam && key);
    const Button& onOff = *key->GetComponent<Button>();

    int taps = 0;
    for (int step = 0; step < 400 && !roster.levelWon() && !roster.levelLost(); ++step) {
        const std::vector<Ref<GameObject>> targets = HostileRobotsOf(walker->idRoomIn);
        if (walker->isMoving || targets.empty()) {
            thumb.Frames(20);  // the walk, or the room's wait before it
            continue;
        }
        GameObject* robot = targets.front().Get();
        for (int attempt = 0; attempt < 4 && !(beam->isHit && beam->hitInfo.gameObject() == robot);
             ++attempt)
            thumb.AimAt(robot->transform().position() + Vector3{0, 0.4f, 0}, *look, *beam);
        if (beam->isHit && beam->hitInfo.gameObject() == robot) {
            thumb.TapWorld(*key);
            ++taps;
        }
        thumb.Frames(10);
    }
    EXPECT_TRUE(roster.levelWon()) << "room " << walker->idRoomIn << ", " << onOff.numCanPress
                                   << " presses left after " << taps << " taps";
    EXPECT_FALSE(roster.levelLost());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelOneRouteTest, ::testing::Range(1, 51));

}  // namespace
}  // namespace zapper
