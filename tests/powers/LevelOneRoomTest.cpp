// A whole room of "Level 1" played through injected input only: the player
// drags to aim the beam at each hostile robot of the first room and taps a
// power that takes it out of the fight, and the walk carries the player on
// into room 2. The only calls made by hand are the ones the start panel's
// Play button makes: this world has no UI module, so the canvas of the level
// is not there to be tapped on.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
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
constexpr double kFrame = Finger::kFrame;

class LevelOneRoomTest : public ::testing::Test {
  protected:
    LevelOneRoomTest() {
        GameManager::isTesting = true;  // the pointer path of the look
        GameManager::levelIndex = 1;
        VibrationInput::isVibrat = false;
        Random::InitState(11);
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
    }

    // The start panel: 0.3 s after it opens the robots stand still; Play
    // then wakes room 1, enables the remote, applies the unlock table (all
    // four powers open, as in testing mode) and the vibration setting.
    void OpenStartPanelAndPressPlay() {
        world.RunFrames(18, kFrame);
        EnemyController::enemyManager->DisableAllEnemy();
        EnemyController::enemyManager->EnableEnemyInRoom(1);
        RemoteBehavior::intance->EnableButtons();
        for (GameObject* skill : world.FindAllWithTag("Skill")) {
            auto* power = skill->GetComponent<Button>();
            power->isEnable = true;
            power->EnableButton();
        }
        VibrationInput::EnableVibratInButton();
        world.RunFrames(1, kFrame);
    }

    World world;
};

TEST_F(LevelOneRoomTest, AimingAndTappingClearsTheFirstRoomAndThePlayerWalksOnToTheSecond) {
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("Level 1"));
    world.RunFrames(1, kFrame);
    auto* walker = FindObjectOfType<PlayerBehavior>();
    auto* look = FindObjectOfType<CameraLook>();
    auto* beam = FindObjectOfType<RayBehavior>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(look, nullptr) << "the level needs the player's camera";
    ASSERT_NE(beam, nullptr) << "the level needs the remote";
    ASSERT_NE(Camera::main(), nullptr);
    OpenStartPanelAndPressPlay();
    ASSERT_EQ(walker->idRoomIn, 1);

    const std::vector<Ref<GameObject>> targets = HostileRobotsOf(1);
    ASSERT_GE(targets.size(), 2u);
    // The laser for the first, the switch for the others: one removes a
    // robot outright, the other switches it off.
    const char* powers[] = {"Skill_01", "OnOff", "OnOff", "OnOff"};
    Finger thumb(world, 0.85f);  // drags start on empty sky
    for (size_t i = 0; i < targets.size() && i < std::size(powers); ++i) {
        const Ref<GameObject>& robot = targets[i];
        ASSERT_TRUE(robot) << "robot " << i << " was gone before its turn";
        // Drag until the beam marks this robot; it keeps walking meanwhile.
        for (int attempt = 0;
             attempt < 3 && !(beam->isHit && beam->hitInfo.gameObject() == robot.Get()); ++attempt)
            thumb.AimAt(robot->transform().position(), *look, *beam);
        ASSERT_TRUE(beam->isHit) << "robot " << i;
        ASSERT_EQ(beam->hitInfo.gameObject(), robot.Get()) << "robot " << i;

        GameObject* button = world.FindByName(powers[i]);
        ASSERT_NE(button, nullptr) << powers[i];
        const int pressesBefore = button->GetComponent<Button>()->numCanPress;
        thumb.TapWorld(*button);
        EXPECT_EQ(button->GetComponent<Button>()->numCanPress, pressesBefore - 1) << powers[i];
        thumb.Frames(10);
        EXPECT_TRUE(!robot || robot->CompareTag("Dead")) << "robot " << i << " still fights";
    }
    EXPECT_TRUE(HostileRobotsOf(1).empty());
    EXPECT_TRUE(EnemyController::enemyManager->IsTheRoomClear(1));

    // The walk: the room's delay, the waypoints, then the next room's entry.
    for (int frame = 0; frame < 60 * 15 && walker->idRoomIn == 1; ++frame) thumb.Frames(1);
    EXPECT_EQ(walker->idRoomIn, 2);
    for (const Ref<GameObject>& robot : targets) EXPECT_FALSE(robot);
    EXPECT_FALSE(HostileRobotsOf(2).empty());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "You lose"));
    EXPECT_FALSE(EnemyController::enemyManager->levelLost());
}

}  // namespace
}  // namespace zapper
