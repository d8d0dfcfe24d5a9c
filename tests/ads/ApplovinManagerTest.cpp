// The mediation manager and its facade over the simulated network: start-up,
// the doubling retry and its bound, the game paused while an ad is up
// (the ad itself ending on real time), rewarded callbacks, the banner and
// revenue reports turned into analytics events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/AdBackoff.h"
#include "ads/AdsManager.h"
#include "ads/ApplovinManager.h"
#include "platform/core/Time.h"
#include "tests/ads/AdTestSupport.h"

namespace zapper::testing {
namespace {

const std::string kPrefix(31, '-');

class ApplovinTest : public AdWorld {
  protected:
    ApplovinTest() {
        AdsManager::Instance = nullptr;
        ApplovinManager::RewardAdTestMode = false;
    }
    ~ApplovinTest() override {
        AdsManager::Instance = nullptr;
        ApplovinManager::RewardAdTestMode = false;
    }
    // A scene with the managers' object, started and given `settle` seconds.
    void StartManagers(double settle = 1) {
        world.content().AddScene(
            "Level 1",
            {{"objects",
              {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
               {{"name", "AdsManager"},
                {"components", {{{"type", "ApplovinManager"}}, {{"type", "AdsManager"}}}}}}}});
        StartIn("Level 1");
        max = world.FindByName("AdsManager")->GetComponent<ApplovinManager>();
        facade = world.FindByName("AdsManager")->GetComponent<AdsManager>();
        Run(settle);
    }
    std::vector<std::string> ManagerLines() const {
        std::vector<std::string> out;
        for (const LogEntry& e : log.Entries())
            if (e.message.rfind(kPrefix, 0) == 0) out.push_back(e.message.substr(kPrefix.size()));
        return out;
    }
    ApplovinManager* max = nullptr;
    AdsManager* facade = nullptr;
};

TEST_F(ApplovinTest, StartsTheServiceLoadsBothFormatsAndShowsTheBanner) {
    StartManagers();
    std::vector<std::string> lines = ManagerLines();
    lines.resize(5);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "AppLovin SDK is initialized.", "MAX Interstitial Ad Loading...",
                         "MAX Rewarded Ad Loading...", "MAX Initialized banner ad.",
                         "MAX Showing banner ad."}));
    EXPECT_TRUE(max->MAX_Initialized);
    EXPECT_TRUE(max->MAX_RewardedAdLoaded);
    EXPECT_TRUE(net->IsInterstitialReady(max->MAX_InterstitialAdUnitId));
    ASSERT_NE(net->banner(max->MAX_BannerAdUnitId), nullptr);
    EXPECT_TRUE(net->banner(max->MAX_BannerAdUnitId)->visible);
    EXPECT_EQ(net->sdkKey(), AdConfig::Current().sdkKey);
    // The manager's units are its own, not the ad buttons'.
    EXPECT_NE(max->MAX_InterstitialAdUnitId, AdConfig::Current().interstitialAdUnitId);

    max->ToggleBannerVisibility();
    EXPECT_FALSE(net->banner(max->MAX_BannerAdUnitId)->visible);
    max->ToggleBannerVisibility();
    EXPECT_TRUE(net->banner(max->MAX_BannerAdUnitId)->visible);
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "ToggleBannerVisibility"), 2);
}

TEST_F(ApplovinTest, FailedLoadsDoubleTheirWaitUpToAFiniteCapAndASuccessResetsIt) {
    SimulatedAdNetworkSettings s = QuickNetwork();
    s.loadLatencyMin = s.loadLatencyMax = 0;
    Ads::SetService(std::make_unique<SimulatedAdNetwork>(s));
    net = static_cast<SimulatedAdNetwork*>(Ads::Service());
    for (int i = 0; i < 8; ++i) net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    std::vector<double> loadsAt;
    struct Sink {
        int id;
        ~Sink() { Log::RemoveSink(id); }
    } sink{Log::AddSink([&](const LogEntry& e) {
        if (e.message == kPrefix + "MAX Interstitial Ad Loading...")
            loadsAt.push_back(World::Current().clock.time);
    })};
    StartManagers(0.2);
    Run(520, 0.1);
    // The first load and eight retries, the last of them filled.
    ASSERT_EQ(loadsAt.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 128, 256};
    for (size_t i = 0; i + 1 < loadsAt.size(); ++i)
        EXPECT_NEAR(loadsAt[i + 1] - loadsAt[i], expected[i], 0.21) << "after failure " << i + 1;
    EXPECT_EQ(max->interstitialRetryAttempt, 0);
    EXPECT_TRUE(net->IsInterstitialReady(max->MAX_InterstitialAdUnitId));

    // However long the failures go on, the wait stays finite and positive.
    EXPECT_EQ(AdRetryDelaySeconds(11, ApplovinManager::kMaxRetryExponent), 1024.0f);
    EXPECT_EQ(AdRetryDelaySeconds(2000000000, ApplovinManager::kMaxRetryExponent), 1024.0f);
    int count = INT_MAX - 1;
    CountAdFailure(count);
    CountAdFailure(count);
    EXPECT_EQ(count, INT_MAX);
    EXPECT_EQ(AdRetryDelaySeconds(count, ADS::kMaxRetryExponent), 64.0f);
}

TEST_F(ApplovinTest, AShownInterstitialPausesTheGameAndEndsOnRealTime) {
    StartManagers();
    max->ShowInterstitialDelay(0);
    Run(0.1);
    ASSERT_TRUE(net->shown());
    EXPECT_EQ(Time::timeScale(), 0);
    const float paused = Time::time();
    Run(1);
    EXPECT_EQ(Time::time(), paused);  // no game time passes while it is up
    Run(1.5);                         // the 2-second ad closes itself on the unscaled clock
    EXPECT_FALSE(net->shown());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_GT(Time::time(), paused);
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "MAX Interstitial dismissed"), 1);
    EXPECT_EQ(ApplovinManager::LastTimeShowAds(), paused);
}

TEST_F(ApplovinTest, WhileTheTimeScaleIsZeroPacingDelaysAndRetriesStandStill) {
    StartManagers();
    max->ToggleBannerVisibility();  // hidden
    const float counted = facade->timeSinceInterstitial();
    Time::SetTimeScale(0);
    max->ShowBannerDelay(1);
    Run(30);
    EXPECT_EQ(facade->timeSinceInterstitial(), counted);
    EXPECT_FALSE(net->banner(max->MAX_BannerAdUnitId)->visible);  // the delay stands still too
    facade->ShowInterstitial({});
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "ShowInterstitialDelay"), 0);

    Time::SetTimeScale(1);
    Run(1.1, 0.05);
    EXPECT_TRUE(net->banner(max->MAX_BannerAdUnitId)->visible);
    Run(24.9 - facade->timeSinceInterstitial(), 0.05);
    EXPECT_LT(facade->timeSinceInterstitial(), 25);
    facade->ShowInterstitial({});
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "ShowInterstitialDelay"), 0);
    Run(0.15, 0.05);
    EXPECT_GE(facade->timeSinceInterstitial(), 25);
    facade->ShowInterstitial({});
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "ShowInterstitialDelay"), 1);
    EXPECT_EQ(facade->timeSinceInterstitial(), 0);
}

TEST_F(ApplovinTest, RewardedCallbacksHearWhatTheTableSays) {
    StartManagers();
    std::vector<bool> listened, first, second;
    max->RewardedAdListen([&](bool v) { listened.push_back(v); });
    EXPECT_EQ(listened, std::vector<bool>{true});  // loaded at start-up

    // Closed before the end: no answer; the next request replaces the callback.
    net->ScriptShow(AdFormat::Rewarded, AdShowOutcome::ClosedEarly, 1);
    max->ShowRewardedAd([&](bool v) { first.push_back(v); });
    EXPECT_EQ(listened, (std::vector<bool>{true, false}));
    EXPECT_EQ(Time::timeScale(), 0);
    Run(2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(listened, (std::vector<bool>{true, false, true}));  // reloaded
    max->ShowRewardedAd([&](bool v) { second.push_back(v); });
    Run(4);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_FALSE(max->RewardedAdCallback);

    // Not ready: false at once, released.
    max->MAX_RewardedAdLoaded = false;
    net->ScriptShow(AdFormat::Rewarded, AdShowOutcome::DisplayFailed);
    std::vector<bool> failed;
    max->ShowRewardedAd([&](bool v) { failed.push_back(v); });
    Run(0.2);
    EXPECT_EQ(failed, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1);

    // Empty callbacks are refused, never called.
    log.Clear();
    max->ShowRewardedAd({});
    max->RewardedAdListen({});
    EXPECT_EQ(ManagerLines(), (std::vector<std::string>{
                                  "ShowRewardedAd", "ShowRewardedAd refused: no callback given",
                                  "RewardedAdListen refused: no callback given"}));
    EXPECT_FALSE(net->shown());

    // Test mode: true at once, no ad, only the one line.
    ApplovinManager::RewardAdTestMode = true;
    log.Clear();
    bool answered = false;
    max->ShowRewardedAd([&](bool v) { answered = v; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(net->shown());
    EXPECT_EQ(ManagerLines(), std::vector<std::string>{"ShowRewardedAd"});
}

TEST_F(ApplovinTest, EveryRevenueReportBecomesAnAdImpressionWithSixParametersInOrder) {
    StartManagers();
    max->ShowInterstitialDelay(0);
    Run(3);
    std::vector<AnalyticsEvent> events;
    ASSERT_TRUE(Analytics::Flush());
    auto store = AnalyticsStore::Open(Analytics::StoreFileIn(data.path()), nullptr);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->ReadAll(events, nullptr));
    std::vector<std::string> formats;
    for (const AnalyticsEvent& e : events) {
        ASSERT_EQ(e.name, "ad_impression");
        ASSERT_EQ(e.parameters.size(), 6u);
        const char* names[] = {"ad_platform", "ad_source", "ad_unit_name",
                               "ad_format",   "value",     "currency"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(e.parameters[size_t(i)].name, names[i]);
        EXPECT_EQ(std::get<std::string>(e.parameters[0].value), "AppLovin");
        EXPECT_FALSE(std::get<std::string>(e.parameters[1].value).empty());
        EXPECT_GT(std::get<double>(e.parameters[4].value), 0);
        EXPECT_EQ(std::get<std::string>(e.parameters[5].value), "USD");
        EXPECT_EQ(e.installId, Attribution::GetAttributionId());
        formats.push_back(std::get<std::string>(e.parameters[3].value));
    }
    // The banner shown at start-up, then the interstitial.
    EXPECT_EQ(formats, (std::vector<std::string>{"BANNER", "INTER"}));
    EXPECT_EQ(std::get<std::string>(events[1].parameters[2].value), max->MAX_InterstitialAdUnitId);
}

TEST_F(ApplovinTest, OnlyTheFirstFacadeIsKept) {
    StartManagers();
    GameObject& second = world.CreateObject("Second");
    second.AddComponent<ApplovinManager>();
    AdsManager& later = second.AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance.Get(), facade);
    EXPECT_NE(&later, facade);
    EXPECT_TRUE(world.IsKeptAcrossLoads(facade->gameObject()));
    EXPECT_FALSE(world.IsKeptAcrossLoads(second));
    // Its own start reports the service ready again; the first manager does
    // not subscribe twice, so one load is one line.
    log.Clear();
    Run(1);
    max->MAX_LoadInterstitial();
    EXPECT_EQ(log.Count(LogLevel::Info, kPrefix + "AppLovin SDK is initialized."), 2);
    EXPECT_EQ(max->GetAdUnitId().rfind(
                  "Bundle ID: com.zapper.game\n MAX_BannerAdUnitId: " + max->MAX_BannerAdUnitId, 0),
              0u);
}

// Offline, the ad buttons' component and the manager share the network's
// failure events: each retries its own unit only, one wait at a time, and
// the banner neither fills nor pays.
TEST_F(ApplovinTest, OfflineEachUnitKeepsOneRetryChainAndTheBannerPaysNothing) {
    SimulatedAdNetworkSettings s = QuickNetwork();
    s.bannerRefreshSeconds = 30;
    Ads::SetService(std::make_unique<SimulatedAdNetwork>(s));
    net = static_cast<SimulatedAdNetwork*>(Ads::Service());
    Device::SetReachabilityOverride(Device::Reachability::NotReachable);
    std::map<std::string, int> failures;
    net->Subscribe(AdEventKind::InterstitialLoadFailed, AdEventForm::Compact,
                   [&](const AdEvent& e) { ++failures[e.adUnitId]; });
    world.content().AddScene(
        "Level 1", {{"objects",
                     {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                      {{"name", "Ads"}, {"components", {{{"type", "ADS"}}}}},
                      {{"name", "AdsManager"}, {"components", {{{"type", "ApplovinManager"}}}}}}}});
    StartIn("Level 1");
    Run(600, 0.1);
    const AdSettings& ids = AdConfig::Current();
    // Loads at 0 and after waits of 2, 4, ... seconds (64 at most for the
    // buttons, 1024 for the manager), each failing half a second later.
    EXPECT_EQ(failures[ids.interstitialAdUnitId], 14);
    EXPECT_EQ(failures[ids.maxInterstitialAdUnitId], 9);
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(net->impressions(AdFormat::Banner), 0);
    Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
}

}  // namespace
}  // namespace zapper::testing
