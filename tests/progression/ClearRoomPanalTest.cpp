// The clear-room panel of the shipped canvas after a won level: progress
// toward the next power by level number, the next-level button or the take
// and pass buttons, and what taking and passing do to the offer queue and
// the display, over level numbers and unlock states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/PowerProcessUI.h"
#include "tests/progression/ProgressionFixtures.h"
#include "tests/ui/UiWorld.h"
#include "ui/UiPictures.h"

namespace zapper::testing {
namespace {

class ClearRoomPanalTest : public UiTest {
  protected:
    ClearRoomPanalTest() {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
    }
    // Wins "Level n" with the given powers open (a fresh run of the app).
    void Win(int n, std::vector<bool> open) {
        SystemControll::SavePlayer(PlayerData(Powers(open[0], open[1], open[2], open[3]),
                                              std::vector<Skin>{{"Skin_00", true, 0}},
                                              {"Skin_00", true, 0}));
        StartLevel(n, CanvasScene({RosterObject()}));
        Press("Start/Play");
        EventController::eventManager->ClearLevelEvent();
        Wait(0.7);
    }
    std::string Percent() {
        return At("ClearRoom/PowerProgress/Percent").GetComponent<Text>()->text;
    }
    Image& Icon() { return *At("ClearRoom/PowerProgress/Icon").GetComponent<Image>(); }
    Image& Fill() { return *At("ClearRoom/PowerProgress/Fill").GetComponent<Image>(); }
    // The power whose picture the display shows, or -1.
    int PicturedPower() {
        for (int i = 0; i < 4; ++i)
            if (Icon().sprite && Icon().sprite->name == UiPictures::kPowerIcons[size_t(i)]) {
                EXPECT_EQ(Fill().sprite, Icon().sprite);
                return i;
            }
        return -1;
    }
    bool ProgressDrawn() {
        return Up("ClearRoom/PowerProgress") && Icon().enabled() && Fill().enabled() &&
               At("ClearRoom/PowerProgress/Percent").GetComponent<Text>()->enabled();
    }
    std::vector<int> Queue() {
        std::vector<int> ids;
        for (const PowerButton& p : PlayerConfig::intance->PowerQueue()) ids.push_back(p.id);
        return ids;
    }
};

struct WinCase {
    int level;
    std::vector<bool> open;
    const char* percent;
    float fill;
    bool offer;   // take and pass instead of next
    bool drawn;   // the progress display's picture, fill and text
    int picture;  // the next power's, when drawn
};

class WinTest : public ClearRoomPanalTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, ShowsTheProgressAndTheButtonsForTheLevel) {
    const WinCase& c = GetParam();
    Win(c.level, c.open);
    EXPECT_TRUE(Up("ClearRoom"));
    EXPECT_FALSE(Up("InPlay"));
    EXPECT_EQ(Percent(), c.percent);
    EXPECT_FLOAT_EQ(Fill().fillAmount(), c.fill);
    EXPECT_EQ(Up("ClearRoom/Next"), !c.offer);
    EXPECT_EQ(Up("ClearRoom/Unlock"), c.offer);
    EXPECT_EQ(ProgressDrawn(), c.drawn);
    if (c.drawn) {
        EXPECT_EQ(PicturedPower(), c.picture);
    }
    EXPECT_EQ(InfoLinesWith("win_level_" + std::to_string(c.level)), 1);
    EXPECT_EQ(InfoLinesWith(c.percent), 1);  // the panel logs the text it shows
}

const std::vector<bool> kNone = {false, false, false, false};
const std::vector<bool> kAll = {true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Levels, WinTest,
    ::testing::Values(WinCase{1, kNone, "33%", 1.0f / 3, false, true, 0},
                      WinCase{2, kNone, "66%", 2.0f / 3, false, true, 0},
                      WinCase{3, kNone, "100%", 1, true, true, 0},
                      WinCase{3, {true, false, true, false}, "100%", 1, true, true, 1},
                      WinCase{3, kAll, "100%", 1, false, false, 0},
                      WinCase{4, {true, true, true, false}, "33%", 1.0f / 3, false, true, 3},
                      WinCase{12, kNone, "100%", 1, true, true, 0},
                      WinCase{14, kAll, "66%", 2.0f / 3, false, false, 0}),
    [](const auto& info) {
        int open = 0;
        for (bool b : info.param.open) open += b;
        return "Level" + std::to_string(info.param.level) + "With" + std::to_string(open) + "Open";
    });

TEST_F(ClearRoomPanalTest, PassingGoesOnAndOffersThePowerAgainAfterTheOthers) {
    Win(3, kNone);
    world.content().AddScene("Level 4", CanvasScene({RosterObject()}));
    Press("ClearRoom/Unlock/LostIt", 0);  // no interstitial is ready: at once
    EXPECT_EQ(Queue(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(PlayerConfig::intance->idSkillCurrent, 1);
    EXPECT_EQ(GameManager::levelIndex, 4);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 4");
}

TEST_F(ClearRoomPanalTest, TakingWithoutAReadyAdDoesNothing) {
    Win(3, kNone);
    Press("ClearRoom/Unlock/GetIt");
    EXPECT_EQ(Queue(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 3");
    EXPECT_TRUE(Up("ClearRoom/Unlock"));
    EXPECT_EQ(InfoLinesWith("Ad not ready"), 1);
}

TEST_F(ClearRoomPanalTest, PassingAtThreeThenTakingAtSixUnlocksTheSecondPower) {
    Win(3, kNone);
    ClearRoomPanal::intance->LostThePower();
    EXPECT_EQ(PicturedPower(), 1);
    // Level 6 of the same run: the display starts on the power now offered.
    StartLevel(6, CanvasScene({RosterObject()}));
    Press("Start/Play");
    EventController::eventManager->ClearLevelEvent();
    Wait(0.7);
    EXPECT_EQ(PicturedPower(), 1);
    // What the rewarded ad's close does for the take button.
    ADS::rewardedBtnName = "GetItBtn";
    world.FindByName("Canvas")->GetComponent<ADS>()->RewardedEvent();
    EXPECT_TRUE(PlayerConfig::intance->skillsList[1].isEnable);
    EXPECT_FALSE(PlayerConfig::intance->skillsList[0].isEnable);
    EXPECT_EQ(PicturedPower(), 2);
    EXPECT_EQ(GameManager::levelIndex, 7);
    EXPECT_EQ(InfoLinesWith("Collected A Skill"), 1);
}

TEST_F(ClearRoomPanalTest, TakingTheLastLockedPowerHidesTheDisplayAtOnce) {
    Win(9, {true, true, false, true});
    EXPECT_TRUE(ProgressDrawn());
    ClearRoomPanal::intance->GetPowerButton();
    EXPECT_EQ(PlayerConfig::intance->TotalPowerEnable(), 4);
    EXPECT_FALSE(Icon().enabled());
    EXPECT_FALSE(Fill().enabled());
    // With nothing left, take and pass leave the queue alone and only hide.
    ClearRoomPanal::intance->LostThePower();
    ClearRoomPanal::intance->GetPowerButton();
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(Up("ClearRoom/PowerProgress"));
}

TEST_F(ClearRoomPanalTest, NextGoesToTheFollowingLevel) {
    Win(1, kNone);
    world.content().AddScene("Level 2", CanvasScene({RosterObject()}));
    Press("ClearRoom/Next", 0);
    EXPECT_EQ(GameManager::levelIndex, 2);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 2");
    Wait(0.6);
    EXPECT_TRUE(Up("Start"));
    EXPECT_FALSE(Up("ClearRoom"));
}

TEST_F(ClearRoomPanalTest, APictureIndexPastTheListIsLoggedAndSkipped) {
    Win(2, kNone);
    PowerProcessUI& display = *At("ClearRoom/PowerProgress").GetComponent<PowerProcessUI>();
    display.powerImgList.resize(1);
    PlayerConfig::intance->GetNextPowerToUnlock();  // power 1 is offered next
    display.SkipNextInconPower();                   // power 2 next: no picture for it
    EXPECT_EQ(PicturedPower(), 0);
    EXPECT_EQ(InfoLinesWith("no picture for power 2"), 1);
}

}  // namespace
}  // namespace zapper::testing
