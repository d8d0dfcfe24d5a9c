// The ad buttons without an ad service: no ad is ever ready, so next level,
// replay and declining a power act at once, while skipping, taking a power
// and unlocking a skin answer "Ad not ready" and change nothing. What an
// ad's close will do is driven here through the close handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADS.h"
#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "platform/core/Random.h"
#include "tests/core/flow/FlowWorld.h"

namespace zapper::testing {
namespace {

class ADSTest : public FlowTest {
  protected:
    ADSTest() {
        ADS::interstitialBtnName.clear();
        ADS::rewardedBtnName.clear();
        ADS::idSkin = 0;
    }
    void Start(int level) {
        GameManager::levelIndex = level;
        const std::string name = "Level " + std::to_string(level);
        world.content().AddScene(
            name, {{"objects",
                    {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                     {{"name", "Ads"}, {"components", {{{"type", "ADS"}}}}}}}});
        StartIn(name);
        ads = world.FindByName("Ads")->GetComponent<ADS>();
        log.Clear();
    }
    // The scene asked for by the end of this frame, with the messages logged.
    std::string LoadedAfterFrame() {
        world.Frame(1.0 / 60.0);
        return SceneManager::ActiveSceneName();
    }
    std::vector<std::string> Lines() const { return Messages(LogLevel::Info); }
    ADS* ads = nullptr;
};

TEST_F(ADSTest, NextAndRetryActAtOnceWithoutAReadyAd) {
    Start(1);
    world.content().AddScene("Level 2", {{"objects", Json::array()}});
    ads->ShowInterstitialNextBtn();
    EXPECT_EQ(GameManager::levelIndex, 2);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "NextBtn", "====> check game manager, 1, ad id " + ads->InterstitialAdUnitId,
                  "Next Level"}));
    EXPECT_EQ(LoadedAfterFrame(), "Level 2");
}

TEST_F(ADSTest, RetryReloadsTheActiveLevelAtAnyLevelNumber) {
    Start(7);
    Ref<GameObject> before(world.FindByName("Ads"));
    ads->ShowInterstitialRetryBtn();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "RetryBtn", "====> check game manager, 7, ad id " + ads->InterstitialAdUnitId,
                  "Ad not ready", "Retry Level"}));
    EXPECT_EQ(GameManager::levelIndex, 7);
    EXPECT_EQ(LoadedAfterFrame(), "Level 7");
    EXPECT_FALSE(before);  // the scene was loaded again
    EXPECT_NE(world.FindByName("Ads"), nullptr);
}

TEST_F(ADSTest, RewardedButtonsAndBackDoNothingWithoutAnAd) {
    Start(4);
    ads->ShowRewardedAdSkipBtn();
    ads->ShowRewardedAdGetItBtn();
    ads->ShowRewardedAdGetSkinBtn(3);
    ads->ShowInterstitialBackBtn();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Ad not ready", "Ad not ready", "Ad_Button3",
                                                 "Ad not ready", "BackBtn"}));
    EXPECT_EQ(ADS::rewardedBtnName, "Ad_Button");
    EXPECT_EQ(ADS::idSkin, 3);
    EXPECT_EQ(GameManager::levelIndex, 4);
    EXPECT_FALSE(PlayerConfig::intance->skinList[3].isEnable);
    EXPECT_EQ(LoadedAfterFrame(), "Level 4");
}

TEST_F(ADSTest, ASkinRewardUnlocksAndSavesTheSkin) {
    Start(2);
    ads->ShowRewardedAdGetSkinBtn(3);
    ads->RewardedEvent();  // the rewarded ad closed
    EXPECT_TRUE(PlayerConfig::intance->skinList[3].isEnable);
    std::optional<PlayerData> saved = SystemControll::LoadPlayer();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->skinList);
    EXPECT_TRUE((*saved->skinList)[3].isEnable);
    EXPECT_EQ(saved->currentSkin.skinName, "Skin_00");
    EXPECT_EQ(Lines().back(), "Skin Unlocked");
}

TEST_F(ADSTest, AfterTheLastNumberedLevelTheNextIsDrawnAtRandom) {
    Start(215);
    ads->GoToNextLevel();
    EXPECT_EQ(GameManager::levelIndex, 216);
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        GameManager::levelIndex = 216;
        ads->GoToNextLevel();
        ASSERT_GE(GameManager::levelIndex, 24);
        ASSERT_LE(GameManager::levelIndex, 199);
    }
}

TEST_F(ADSTest, ACloseActsOnTheLatestButtonOfItsFormat) {
    Start(5);
    ads->ShowRewardedAdGetSkinBtn(1);
    ads->ShowRewardedAdSkipBtn();
    ads->RewardedEvent();  // the skip's ad closed: the level is skipped, no skin
    EXPECT_EQ(GameManager::levelIndex, 6);
    EXPECT_FALSE(PlayerConfig::intance->skinList[1].isEnable);
    ADS::interstitialBtnName = "BackBtn";
    ads->IntersitialAdEvent();
    EXPECT_EQ(GameManager::levelIndex, 6);
}

}  // namespace
}  // namespace zapper::testing
