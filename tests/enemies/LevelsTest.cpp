// The hand-made levels load cleanly and, with nobody at the controls, their
// hostile robots walk at the player and the level is lost.
#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/Bootstrapper.h"
#include "core/EventController.h"
#include "core/GameManager.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/save/DataDirectory.h"
#include "ui/AudioManager.h"
#include "ui/StartGamePanal.h"

namespace zapper::testing {
namespace {

struct LevelCase {
    const char* scene;
    std::vector<TypeEnemy> kinds;  // every kind of robot the level must hold
    bool hasBoss;
    int lostWithin;  // frames
};

// Saves go to a folder of the test's own, empty: a fresh install.
class LevelsTest : public ::testing::TestWithParam<LevelCase> {
  protected:
    LevelsTest()
        : dataDir_(std::filesystem::temp_directory_path() /
                   ("zapper-levels-" + std::to_string(::getpid()) + "-" + GetParam().scene)) {
        GameManager::levelIndex = 1;
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        SetDataDirectory(dataDir_);
    }
    ~LevelsTest() override {
        SetDataDirectory({});
        std::filesystem::remove_all(dataDir_);
        GameManager::levelIndex = 1;
    }

  private:
    std::filesystem::path dataDir_;
};

// What a fresh install reports at start-up, whatever the level.
bool FreshInstallReport(const std::string& message) {
    return message.rfind("Save file not found in ", 0) == 0 ||
           message.rfind("GameManager:", 0) == 0;
}

TEST_P(LevelsTest, LoadsWithItsRoomsAndIsLostWhenNobodyPlays) {
    const LevelCase& c = GetParam();
    CapturingLogSink log;
    World world;
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    ASSERT_TRUE(world.LoadFirstScene(c.scene, &Bootstrapper::Execute));

    ASSERT_TRUE(EnemyController::enemyManager);
    ASSERT_TRUE(EventController::eventManager);
    ASSERT_TRUE(AudioManager::intance);
    ASSERT_TRUE(GameObject::FindWithTag("Player"));
    ASSERT_TRUE(GameObject::FindWithTag("Ocean"));
    GameObject* path = GameObject::FindWithTag("Path");
    ASSERT_TRUE(path);
    // A boss fight happens where the player stands from the start: a path
    // of one waypoint; other levels walk from room to room.
    EXPECT_GE(path->transform().childCount(), c.hasBoss ? 1 : 2);
    EXPECT_EQ(bool(GameObject::FindWithTag("Boss")), c.hasBoss);
    std::set<TypeEnemy> kinds;
    std::set<int> rooms;
    for (TvNormal* robot : FindObjectsOfType<TvNormal>()) {
        kinds.insert(robot->typeEnemy);
        rooms.insert(robot->roomId);
    }
    for (TypeEnemy k : c.kinds) EXPECT_TRUE(kinds.count(k)) << int(k);
    if (!c.hasBoss) {
        EXPECT_EQ(rooms, (std::set<int>{1, 2}));
    }

    // Play is pressed (its handler called), and then nobody fires: the start
    // panel would otherwise hold the robots still.
    world.RunFrames(1);
    StartGamePanal* start = FindObjectOfType<StartGamePanal>();
    ASSERT_NE(start, nullptr);
    start->StartGame();

    int frames = 0;
    while (!log.Contains(LogLevel::Info, "You lose") && frames < c.lostWithin) {
        world.RunFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, c.lostWithin);
    world.RunFrames(60);
    EXPECT_EQ(log.Count(LogLevel::Info, "You lose"), 1);
    for (const LogEntry& e : log.Entries()) {
        if (FreshInstallReport(e.message)) continue;
        EXPECT_EQ(e.level, LogLevel::Info) << e.message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsTest,
    ::testing::Values(LevelCase{"Level 1", {TypeEnemy::Ground}, false, 1200},
                      LevelCase{"Level 3", {TypeEnemy::Fly, TypeEnemy::Speaker}, false, 1200},
                      LevelCase{"Level 5", {TypeEnemy::Summon, TypeEnemy::Ground}, false, 1200},
                      LevelCase{"Level 8", {TypeEnemy::Ground}, true, 1200}),
    [](const auto& info) {
        std::string name = info.param.scene;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

}  // namespace
}  // namespace zapper::testing
