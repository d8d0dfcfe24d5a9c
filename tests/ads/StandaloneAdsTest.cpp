// The single-format ad components: inert until called, then every close (and
// every failed load) of their format moves the game to another level.
#include <gtest/gtest.h>

#include "ads/FirebaseInitializer.h"
#include "ads/FirebaseManager.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "platform/ui/UIModule.h"
#include "tests/ads/AdTestSupport.h"

namespace zapper::testing {
namespace {

// Plays the interstitial and rewarded components against a scripted ad network, using Run to let
// time pass so that loads, shows and the level change after them can happen. StartAt builds the
// scenes and brings the ad service up; a format is then initialised, loaded and shown, in that
// order. A level change replaces the scene, so component pointers have to be fetched again after
// it. The Firebase tests further down share the world but wait on a dependency check, whose result
// arrives in a later frame.
class StandaloneAds : public AdWorld {
  protected:
    // A level scene without ADS: the standalone components alone hear the service.
    void StartAt(int level) {
        // Every level carries its own Ads object, so a test can fetch a component again after a
        // move; the highest level reached below is 11.
        for (int n = 1; n <= 12; ++n)
            world.content().AddScene(
                "Level " + std::to_string(n),
                {{"objects",
                  {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                   {{"name", "Ads"},
                    {"components", {{{"type", "Interstitial"}}, {{"type", "Rewarded"}}}}}}}});
        // The index is static and separate from the active scene's name, so both are set to the
        // same level here.
        GameManager::levelIndex = level;
        StartIn("Level " + std::to_string(level));
        GameObject* ads = world.FindByName("Ads");
        inter = ads->GetComponent<Interstitial>();
        rewarded = ads->GetComponent<Rewarded>();
        AdService* service = Ads::Service();
        service->SetSdkKey(AdConfig::Current().sdkKey);
        service->Initialize();
        Run(0.5);
    }
    // The close handling looks at the selected object's name, so a bare object without a button
    // component is enough.
    void SelectButtonNamed(const std::string& name) {
        GameObject& button = world.CreateObject(name);
        EventSystem::SetSelectedGameObject(&button);
    }
    Interstitial* inter = nullptr;
    Rewarded* rewarded = nullptr;
};

TEST_F(StandaloneAds, DoNothingUntilCalledAndShowInterstitialsFromLevelThree) {
    StartAt(2);
    EXPECT_FALSE(net->IsInterstitialReady(inter->adUnitId));  // no load of their own
    inter->InitializeInterstitialAds();
    inter->LoadInterstitial();
    EXPECT_EQ(log.Count(LogLevel::Info, "Ad 1"), 1);
    Run(1);
    ASSERT_TRUE(net->IsInterstitialReady(inter->adUnitId));
    EXPECT_EQ(inter->adUnitId, AdConfig::Current().interstitialAdUnitId);
    // Level 2 is too low: the ready ad is held back, and the same load still serves the call at
    // level 3.
    inter->ShowInterstitial();
    EXPECT_FALSE(net->shown());
    GameManager::levelIndex = 3;
    inter->ShowInterstitial();
    EXPECT_TRUE(net->shown());
}

TEST_F(StandaloneAds, AfterAnInterstitialCloseRetryBtnReplaysAndAnyOtherButtonMovesOn) {
    StartAt(3);
    inter->InitializeInterstitialAds();
    inter->LoadInterstitial();
    Run(1);
    SelectButtonNamed("RetryBtn");
    inter->ShowInterstitial();
    Run(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Ngon"), 1);
    EXPECT_EQ(GameManager::levelIndex, 3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 3");

    // The replayed scene has a fresh component.
    inter = world.FindByName("Ads")->GetComponent<Interstitial>();
    inter->InitializeInterstitialAds();
    inter->LoadInterstitial();
    Run(1);
    // The scene is still Level 3, so landing on 6 shows that the next level is the index plus one,
    // not the scene's number plus one.
    GameManager::levelIndex = 5;
    SelectButtonNamed("NextBtn");
    inter->ShowInterstitial();
    Run(3);
    EXPECT_EQ(GameManager::levelIndex, 6);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 6");
    // The log covers both closes, so a count of one means the RetryBtn close did not take this
    // branch.
    EXPECT_EQ(log.Count(LogLevel::Info, "Deo Ngon"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "NextBtn"), 1);
}

TEST_F(StandaloneAds, AFailedInterstitialLoadAlsoMovesOn) {
    StartAt(4);
    inter->InitializeInterstitialAds();
    // The outcome has to be scripted before the load that uses it. Nothing is shown here: the
    // failed load alone takes 4 to 5.
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    inter->LoadInterstitial();
    Run(1);
    EXPECT_EQ(GameManager::levelIndex, 5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 5");
}

TEST_F(StandaloneAds, EveryRewardedCloseMovesOneLevelEarnedOrNot) {
    StartAt(9);
    rewarded->InitializeRewardedAds();
    rewarded->LoadRewardedAd();
    EXPECT_EQ(log.Count(LogLevel::Info, "Ad 2"), 1);
    Run(1);
    // The ad closes before the reward is earned, yet the level still goes from 9 to 10.
    net->ScriptShow(AdFormat::Rewarded, AdShowOutcome::ClosedEarly, 0.5);
    rewarded->ShowRewardedAd();
    Run(1.5);
    EXPECT_EQ(GameManager::levelIndex, 10);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 10");

    rewarded = world.FindByName("Ads")->GetComponent<Rewarded>();
    rewarded->InitializeRewardedAds();
    rewarded->ShowRewardedAd();  // not ready: nothing at all
    Run(0.5);
    EXPECT_EQ(GameManager::levelIndex, 10);
    net->ScriptLoad(AdFormat::Rewarded, AdLoadOutcome::NoFill);
    rewarded->LoadRewardedAd();
    Run(1);
    EXPECT_EQ(GameManager::levelIndex, 11);
}

// Analytics set-up -----------------------------------------------------------

class FirebaseTest : public AdWorld {
  protected:
    // Instance is static, so it is emptied before each test to let that test's first manager claim
    // it, and again afterwards so that it does not refer into a finished world.
    FirebaseTest() { FirebaseManager::Instance = nullptr; }
    ~FirebaseTest() override {
        FirebaseManager::Instance = nullptr;
        Analytics::SetCheckOverride(std::nullopt);
    }
    // Waiting only ends the background checks; the frame after it hands their results to the
    // components on the main thread.
    void Settle() {
        Analytics::WaitForChecks();
        world.Frame(1.0 / 30);
    }
};

TEST_F(FirebaseTest, AnAvailableCheckKeepsTheAppAndSetsTheSessionTimeoutOnTheMainThread) {
    AddLevels(1, 1);
    StartIn("Level 1");
    GameObject& o = world.CreateObject("Firebase");
    FirebaseManager& first = o.AddComponent<FirebaseManager>();
    GameObject& o2 = world.CreateObject("Firebase 2");
    o2.AddComponent<FirebaseManager>();
    EXPECT_EQ(FirebaseManager::Instance.Get(), &first);
    world.Frame(1.0 / 30);  // both start their checks
    // The check has started but its result has not been delivered, so there is no app yet.
    EXPECT_EQ(first.appHandle(), nullptr);
    Settle();
    ASSERT_NE(first.appHandle(), nullptr);
    EXPECT_EQ(Analytics::sessionTimeout(), 30 * 60);

    first.LogEvent("score", "points", 2.5f);
    EXPECT_EQ(log.Count(LogLevel::Info, "-------------score---points"), 1);
    std::vector<AnalyticsEvent> events;
    // The events are read back through a second store opened on the same file, so they must be
    // written out first.
    ASSERT_TRUE(Analytics::Flush());
    auto store = AnalyticsStore::Open(Analytics::StoreFileIn(data.path()), nullptr);
    ASSERT_TRUE(store && store->ReadAll(events, nullptr));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "score");
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].name, "points");
    // 2.5 is exact in both float and double, so plain equality holds after the widening.
    EXPECT_EQ(std::get<double>(events[0].parameters[0].value), 2.5);
    EXPECT_EQ(events[0].level, 1);
}

TEST_F(FirebaseTest, AnUnavailableCheckNamesItsStatusAndSetsNoTimeout) {
    // Set before the frame in which the components start their checks, or they would not see it.
    Analytics::SetCheckOverride(DependencyStatus::UnavailableMissing);
    AddLevels(1, 1);
    StartIn("Level 1");
    FirebaseManager& m = world.CreateObject("Firebase").AddComponent<FirebaseManager>();
    world.CreateObject("Init").AddComponent<FirebaseInitializer>();
    world.Frame(1.0 / 30);
    Settle();
    // One line each from the manager and the initializer.
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Could not resolve all Firebase dependencies: UnavailableMissing"),
              2);
    EXPECT_EQ(m.appHandle(), nullptr);
    EXPECT_EQ(Analytics::sessionTimeout(), 0);
}

}  // namespace
}  // namespace zapper::testing
