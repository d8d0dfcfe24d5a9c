// The first level's walkthrough: shown on Level 1 of a first start only, it
// follows the player from aiming to the first switch-off, and once finished
// or skipped it is remembered in the data folder and never shown again. And
// the level pill names the level being played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/save/DataDirectory.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "player/RayBehavior.h"
#include "powers/Button.h"
#include "tests/ui/UiWorld.h"
#include "ui/FirstPlayGuide.h"
#include "ui/StartGamePanal.h"

namespace zapper::testing {
namespace {

class FirstPlayGuideTest : public UiTest {
  protected:
    FirstPlayGuideTest() {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    }
    ~FirstPlayGuideTest() override { Device::SetReachabilityOverride(std::nullopt); }

    // The level with the player's remote and one robot far off, so that it
    // is not won at once.
    void Play(int level) {
        Json player = {{"template", "Player"},
                       {"children",
                        {{{"name", "View"},
                          {"tag", "MainCamera"},
                          {"position", {0, 0.6, 0}},
                          {"components", {{{"type", "Camera"}}, {{"type", "CameraLook"}}}},
                          {"children", {{{"template", "Remote"}}}}}}}};
        Json robot = {{"template", "TvNormal"},
                      {"position", {-8, 1, -30}},
                      {"components", {{{"type", "TvNormal"}, {"roomId", 1}}}}};
        StartLevel(level, CanvasScene({RosterObject(), player, robot}));
        At("Start").GetComponent<StartGamePanal>()->StartGame();
        Wait(0.2);
    }
    FirstPlayGuide& Guide() { return *At("InPlay/Guide").GetComponent<FirstPlayGuide>(); }
    std::string Hint() { return At("InPlay/Guide/Hint/Label").GetComponent<Text>()->text; }
    bool Remembered() { return std::filesystem::exists(DataFile(FirstPlayGuide::kSeenFile)); }
};

TEST_F(FirstPlayGuideTest, WalksThroughAimAndFireOnceAndIsRememberedWhenDone) {
    Play(1);
    ASSERT_EQ(Guide().step(), 0);
    EXPECT_TRUE(Up("InPlay/Guide/Hint"));
    EXPECT_TRUE(Up("InPlay/Guide/Skip"));
    EXPECT_EQ(Hint(), Guide().steps[0]);

    // The beam marks a robot (held so: its own cast is stopped), and the
    // switch-off key swells and shrinks.
    Wait(0.5);
    EXPECT_EQ(Guide().step(), 0) << "nothing is marked yet";
    GameObject& key = *world.FindByName("OnOff");
    const Vector3 own = key.transform().localScale();
    RayBehavior& beam = *FindObjectOfType<RayBehavior>();
    beam.SetEnabled(false);
    beam.isHit = true;
    Wait(0.1);
    ASSERT_EQ(Guide().step(), 1);
    EXPECT_EQ(Hint(), Guide().steps[1]);
    float largest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        world.RunFrames(1);
        largest = std::max(largest, key.transform().localScale().x / own.x);
    }
    EXPECT_GT(largest, 1.05f) << "the key does not pulse";

    // A press of that key spent: the last hint, for a few seconds.
    key.GetComponent<Button>()->numCanPress -= 1;
    Wait(0.1);
    ASSERT_EQ(Guide().step(), 2);
    EXPECT_EQ(key.transform().localScale(), own) << "the key keeps its own size again";
    EXPECT_FALSE(Remembered());
    Wait(FirstPlayGuide::kLastStepSeconds + 0.2);
    EXPECT_EQ(Guide().step(), -1);
    EXPECT_FALSE(Up("InPlay/Guide/Hint"));
    EXPECT_TRUE(Remembered());

    // The next start of Level 1 plays without it.
    Play(1);
    EXPECT_EQ(Guide().step(), -1);
    EXPECT_FALSE(Up("InPlay/Guide/Hint"));
    EXPECT_FALSE(Up("InPlay/Guide/Skip"));
}

TEST_F(FirstPlayGuideTest, SkipEndsItAtOnceAndOtherLevelsNeverShowIt) {
    Play(2);
    EXPECT_EQ(Guide().step(), -1);
    EXPECT_FALSE(Up("InPlay/Guide/Hint"));
    EXPECT_FALSE(Remembered()) << "a level without the guide does not count as seeing it";

    Play(1);
    ASSERT_EQ(Guide().step(), 0);
    Press("InPlay/Guide/Skip");
    EXPECT_EQ(Guide().step(), -1);
    EXPECT_FALSE(Up("InPlay/Guide/Hint"));
    EXPECT_TRUE(Remembered());
}

TEST_F(FirstPlayGuideTest, TheLevelPillNamesTheLevelBeingPlayed) {
    // A scene opened by name (--scene "Level 8") while the count says 1.
    Play(8);
    GameManager::levelIndex = 1;
    At("InPlay/LevelsPreview").SetActive(false);
    At("InPlay/LevelsPreview").SetActive(true);
    EXPECT_EQ(At("InPlay/LevelsPreview/Label").GetComponent<Text>()->text, "LEVEL 8");
}

}  // namespace
}  // namespace zapper::testing
