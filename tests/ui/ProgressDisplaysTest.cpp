// The in-play panel over room entries: the level's place in its group of
// eight and the group's boss, or the boss's health bar in a level with a
// boss (bound before the panel is shown, following the boss's health, and
// giving way to the progress once the boss is gone), and level numbers a
// save can name that have no marker.
#include <gtest/gtest.h>

#include <string>

#include "core/EventController.h"
#include "enemies/Boss.h"
#include "enemies/BossHealth.h"
#include "enemies/EnemyController.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"
#include "tests/ui/UiWorld.h"
#include "ui/UiPictures.h"

namespace zapper::testing {
namespace {

class ProgressDisplaysTest : public UiTest {
  protected:
    ProgressDisplaysTest() {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    }
    // The marker shown, or -1 when not exactly one is.
    int ShownMarker() {
        int shown = -1, count = 0;
        for (int i = 0; i < 8; ++i)
            if (At("InPlay/LevelProgress/Marker " + std::to_string(i)).activeSelf()) {
                shown = i;
                ++count;
            }
        return count == 1 ? shown : -1;
    }
    std::string Sprite(const std::string& path) {
        Image* image = At(path).GetComponent<Image>();
        return image && image->sprite ? image->sprite->name : "(none)";
    }
    void PressPlay() { Press("Start/Play"); }
};

struct LevelCase {
    int level;
    int marker;        // -1: the scene's markers are left as they are
    int progressBoss;  // boss picture of the progress group
    int healthIcon;    // picture on the health bar; -1: left as it was
};

TEST_F(ProgressDisplaysTest, ProgressShowsTheLevelsPlaceInItsGroupAndTheGroupsBoss) {
    const LevelCase cases[] = {
        {1, 0, 0, -1},
        {8, 7, 0, 0},
        {9, 0, 1, -1},
        {16, 7, 1, 1},
        {24, 7, 2, 2},
        {30, 5, 3, -1},
        {40, 7, 3, 0},
        {56, 7, 3, -1},
        // A save can name these; there is no marker for them.
        {0, -1, 0, -1},
        {-5, -1, 0, -1},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        log.Clear();
        StartLevel(c.level, CanvasScene({RosterObject()}));
        PressPlay();
        EXPECT_TRUE(Up("InPlay/LevelProgress"));
        EXPECT_FALSE(Up("InPlay/BossHealth"));
        if (c.marker >= 0) {
            EXPECT_EQ(ShownMarker(), c.marker);
        } else {
            EXPECT_EQ(ShownMarker(), -1);  // the template shows all eight until told
            EXPECT_EQ(InfoLinesWith("no marker"), 1);
        }
        EXPECT_EQ(Sprite("InPlay/LevelProgress/Boss"),
                  UiPictures::kBossIcons[size_t(c.progressBoss)]);
        // The health group picks its picture whenever it is shown.
        At("InPlay/BossHealth").SetActive(true);
        EXPECT_EQ(Sprite("InPlay/BossHealth/Icon"),
                  c.healthIcon < 0 ? std::string(UiPictures::kBossIcons[0])
                                   : std::string(UiPictures::kBossIcons[size_t(c.healthIcon)]));
    }
}

Json BossObject(int hp) {
    return {{"name", "Boss"},
            {"tag", "Boss"},
            {"components", {{{"type", "Boss"}, {"maxHp", hp}, {"timeSpwan", 1000}}}}};
}

TEST_F(ProgressDisplaysTest, ABossLevelShowsTheHealthBarUntilTheBossIsGone) {
    StartLevel(16, CanvasScene({RosterObject(), BossObject(10)}));
    PressPlay();
    // Play raised the room-1 event before the panel came up: the bar is bound.
    EXPECT_TRUE(Up("InPlay/BossHealth"));
    EXPECT_FALSE(Up("InPlay/LevelProgress"));
    EXPECT_EQ(Sprite("InPlay/BossHealth/Icon"), UiPictures::kBossIcons[1]);
    Image& bar = *At("InPlay/BossHealth/Bar").GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    Boss& boss = *world.FindByName("Boss")->GetComponent<Boss>();
    EXPECT_TRUE(boss.enabled());
    for (int i = 0; i < 3; ++i) boss.GetAttack();
    world.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.7f);

    // The boss dies in the middle of the room: the bar keeps its last value
    // and the progress comes back at the next room entry, at once.
    for (int i = 0; i < 7; ++i) boss.GetAttack();
    Wait(1);
    EXPECT_EQ(world.FindByName("Boss"), nullptr);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
    EXPECT_TRUE(Up("InPlay/BossHealth"));
    EnemyController::enemyManager->EnableEnemyInRoom(2);
    EXPECT_TRUE(Up("InPlay/LevelProgress"));
    EXPECT_FALSE(Up("InPlay/BossHealth"));
    EXPECT_EQ(ShownMarker(), 7);
}

TEST_F(ProgressDisplaysTest, RoomEntriesWithoutABossKeepTheProgress) {
    StartLevel(5, CanvasScene({RosterObject()}));
    PressPlay();
    for (int room = 2; room <= 4; ++room) {
        EnemyController::enemyManager->EnableEnemyInRoom(room);
        EXPECT_TRUE(Up("InPlay/LevelProgress")) << room;
        EXPECT_FALSE(Up("InPlay/BossHealth")) << room;
        EXPECT_EQ(ShownMarker(), 4);
    }
}

}  // namespace
}  // namespace zapper::testing
