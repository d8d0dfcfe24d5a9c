/*
 * Drives the simulated ad network on a hand-turned clock and checks which events come out, in what
 * order and with which fields. Start subscribes a recorder to every event kind and brings the
 * network up; a test then scripts an outcome, loads or shows an ad, pumps past the time this takes
 * and reads what was heard. Nothing sleeps, so long waits cost little. Settings have to be changed
 * before Start, which builds the network from them.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include "platform/services/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zapper {
namespace {

const std::string kKey(86, 'k');
const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";

// A network that is up, with every event kind recorded in order.
struct NetworkFixture : ::testing::Test {
    SimulatedAdNetworkSettings settings;
    std::unique_ptr<SimulatedAdNetwork> net;
    std::vector<AdEvent> heard;

    // Loads fail without a network: pin one, whatever this machine has.
    NetworkFixture() { Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork); }
    // The override belongs to the process, so it is lifted here for later tests, including when a
    // test has pinned another answer over the constructor's.
    ~NetworkFixture() override { Device::SetReachabilityOverride(std::nullopt); }

    // Subscribes before Initialize and empties `heard` at the end, so that a test sees only the
    // events it causes itself. Calling it again replaces the network with a fresh one.
    void Start(AdEventForm form = AdEventForm::Detailed) {
        net = std::make_unique<SimulatedAdNetwork>(settings);
        // The cast needs the event kinds to be numbered from 0 without gaps.
        for (int k = 0; k < kAdEventKinds; ++k)
            net->Subscribe(static_cast<AdEventKind>(k), form,
                           [this](const AdEvent& e) { heard.push_back(e); });
        net->SetSdkKey(kKey);
        net->Initialize();
        Run(1);
        ASSERT_TRUE(net->IsInitialized());
        heard.clear();
    }
    // Advances in steps of 0.1 s, so the time pumped can run slightly over: Run(0.2) makes two
    // steps, but Run(1) makes eleven, because ten additions of 0.1 fall just short of 1.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) net->Pump(0.1);
    }
    std::vector<AdEventKind> Kinds() const {
        std::vector<AdEventKind> out;
        for (auto& e : heard) out.push_back(e.kind);
        return out;
    }
};

TEST_F(NetworkFixture, EventsComeOnlyFromPumpNeverFromTheCall) {
    Start();
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::Fill);
    net->LoadInterstitial(kInter);
    // No Pump has run since the load was asked for, so neither the event nor the readiness may
    // show yet.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net->IsInterstitialReady(kInter));
    Run(2);
    ASSERT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::InterstitialLoaded});
    EXPECT_TRUE(net->IsInterstitialReady(kInter));
    EXPECT_FALSE(heard[0].info.networkName.empty());
    EXPECT_EQ(heard[0].info.format, "INTER");
}

TEST_F(NetworkFixture, FailedLoadsCarryRealCodesInBothForms) {
    struct Case {
        AdLoadOutcome outcome;
        AdErrorCode code;
    };
    for (Case c : {Case{AdLoadOutcome::NoFill, AdErrorCode::NoFill},
                   Case{AdLoadOutcome::NetworkError, AdErrorCode::NetworkError},
                   Case{AdLoadOutcome::Timeout, AdErrorCode::NetworkTimeout}}) {
        // Both forms carry the number in `errorCode`; the detailed one must also fill `error`,
        // while the compact one leaves its message empty.
        for (AdEventForm form : {AdEventForm::Compact, AdEventForm::Detailed}) {
            heard.clear();
            Start(form);
            net->ScriptLoad(AdFormat::Rewarded, c.outcome);
            net->LoadRewardedAd(kReward);
            // One wait serves all three outcomes, so it has to outlast the slowest of them.
            Run(10);
            ASSERT_EQ(Kinds(), std::vector<AdEventKind>{AdEventKind::RewardedLoadFailed});
            EXPECT_EQ(heard[0].errorCode, static_cast<int>(c.code));
            EXPECT_EQ(heard[0].adUnitId, kReward);
            if (form == AdEventForm::Detailed)
                EXPECT_EQ(heard[0].error.code, c.code);
            else
                EXPECT_TRUE(heard[0].error.message.empty());
            EXPECT_FALSE(net->IsRewardedAdReady(kReward));
        }
    }
}

TEST_F(NetworkFixture, RewardedAdEarnsOnlyWhenItRunsToTheEnd) {
    settings.rewardedSeconds = 3;
    Start();
    // Completed: displayed, revenue, reward, hidden.
    net->ScriptLoad(AdFormat::Rewarded, AdLoadOutcome::Fill);
    net->LoadRewardedAd(kReward);
    Run(2);
    heard.clear();
    net->ShowRewardedAd(kReward);
    // Showing uses up the loaded ad within the call itself, before any Pump.
    EXPECT_FALSE(net->IsRewardedAdReady(kReward));
    Run(4);
    EXPECT_EQ(Kinds(), (std::vector<AdEventKind>{
                           AdEventKind::RewardedDisplayed, AdEventKind::RewardedRevenuePaid,
                           AdEventKind::RewardedReceivedReward, AdEventKind::RewardedHidden}));
    EXPECT_GT(heard[1].info.revenue, 0);
    EXPECT_FALSE(net->shown());

    // Closed early: no reward.
    net->ScriptLoad(AdFormat::Rewarded, AdLoadOutcome::Fill);
    net->ScriptShow(AdFormat::Rewarded, AdShowOutcome::ClosedEarly, 1);
    net->LoadRewardedAd(kReward);
    Run(2);
    heard.clear();
    net->ShowRewardedAd(kReward);
    Run(4);
    // The ad was displayed, so revenue is still paid; of the four kinds above only the reward is
    // missing.
    EXPECT_EQ(Kinds(), (std::vector<AdEventKind>{AdEventKind::RewardedDisplayed,
                                                 AdEventKind::RewardedRevenuePaid,
                                                 AdEventKind::RewardedHidden}));
}

TEST_F(NetworkFixture, PlayerClosingThePlaceholderEarnsOnlyAfterTheCountdown) {
    settings.autoClose = false;
    settings.rewardedSeconds = 2;
    Start();
    // With a countdown of 2 s, closing at 1.0 earns nothing and closing at 2.5 earns the reward.
    // Both rounds use the same network, so the first ad must be gone before the second is shown.
    for (double closeAt : {1.0, 2.5}) {
        net->ScriptLoad(AdFormat::Rewarded, AdLoadOutcome::Fill);
        net->LoadRewardedAd(kReward);
        Run(2);
        heard.clear();
        net->ShowRewardedAd(kReward);
        Run(closeAt);
        ASSERT_TRUE(net->shown());  // stays up until closed
        net->CloseShownAd();
        Run(0.2);
        bool earned = false;
        for (auto& e : heard) earned |= e.kind == AdEventKind::RewardedReceivedReward;
        EXPECT_EQ(earned, closeAt >= 2) << closeAt;
        EXPECT_EQ(heard.back().kind, AdEventKind::RewardedHidden);
    }
}

TEST_F(NetworkFixture, ShowsThatCannotDisplayFailWithTheReason) {
    Start();
    // This failure also waits for a Pump: it is heard during Run(2) below, ahead of the load,
    // which makes it `heard[0]`.
    net->ShowInterstitial(kInter);  // nothing loaded
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::Fill);
    net->ScriptShow(AdFormat::Interstitial, AdShowOutcome::DisplayFailed);
    net->LoadInterstitial(kInter);
    Run(2);
    net->ShowInterstitial(kInter);
    Run(0.2);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].error.code, AdErrorCode::FullscreenAdNotReady);
    EXPECT_EQ(heard[1].kind, AdEventKind::InterstitialLoaded);
    EXPECT_EQ(heard[2].error.code, AdErrorCode::AdDisplayFailed);
    EXPECT_EQ(net->impressions(AdFormat::Interstitial), 0);
}

TEST_F(NetworkFixture, BadUnitsAndAnUninitialisedServiceFailLoads) {
    // Chance must not fail a load here: both failures have to come from the checks on the service
    // and the unit.
    settings.fillRate = 1;
    // Start is not used, since it would initialise the network before the first load.
    net = std::make_unique<SimulatedAdNetwork>(settings);
    net->Subscribe(AdEventKind::InterstitialLoadFailed, AdEventForm::Detailed,
                   [this](const AdEvent& e) { heard.push_back(e); });
    net->LoadInterstitial(kInter);  // before Initialize
    net->SetSdkKey(kKey);
    net->Initialize();
    net->Pump(1);
    net->LoadInterstitial("NOT-A-UNIT");
    net->Pump(2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].error.code, AdErrorCode::Unspecified);
    EXPECT_EQ(heard[1].error.code, AdErrorCode::InvalidAdUnitId);
}

TEST_F(NetworkFixture, SameSeedSameFillsAndRevenue) {
    auto run = [](uint64_t seed) {
        SimulatedAdNetworkSettings s;
        s.seed = seed;
        s.fillRate = 0.5;
        s.interstitialSeconds = 0.5;
        SimulatedAdNetwork n(s);
        std::vector<std::string> log;
        for (auto k : {AdEventKind::InterstitialLoaded, AdEventKind::InterstitialLoadFailed,
                       AdEventKind::InterstitialRevenuePaid})
            n.Subscribe(k, AdEventForm::Detailed, [&](const AdEvent& e) {
                // Name, ad network and revenue go into one string, so two runs are equal only if
                // every fill, network and amount agrees in order.
                log.push_back(std::string(AdEventKindName(e.kind)) + e.info.networkName +
                              std::to_string(e.info.revenue));
            });
        n.SetSdkKey(kKey);
        n.Initialize();
        n.Pump(1);
        for (int i = 0; i < 20; ++i) {
            n.LoadInterstitial(kInter);
            n.Pump(2);
            if (n.IsInterstitialReady(kInter)) n.ShowInterstitial(kInter);
            // Longer than the 0.5 s interstitial, so its events are in the log before the next
            // round loads.
            n.Pump(1);
        }
        return log;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(NetworkFixture, BannerPaysPerRefreshWhileShown) {
    settings.bannerRefreshSeconds = 10;
    Start();
    net->CreateBanner(kInter, BannerPosition::BottomCenter);
    net->ShowBanner(kInter);
    // Impressions fall at about 0, 10 and 20 s. The next would be due at 30 s, inside the hidden
    // stretch, so a banner that went on paying while hidden would push the count past 3.
    Run(25);
    net->HideBanner(kInter);
    Run(30);
    EXPECT_EQ(net->impressions(AdFormat::Banner), 3);  // shown, then two refreshes
    // Hiding keeps the banner: it can still be looked up and is only marked as not visible.
    ASSERT_NE(net->banner(kInter), nullptr);
    EXPECT_FALSE(net->banner(kInter)->visible);
}

TEST_F(NetworkFixture, NoNetworkFailsLoads) {
    Start();
    // Replaces the fixture's pin only after Start, so the network is already initialised and the
    // load fails for want of a connection alone.
    Device::SetReachabilityOverride(Device::Reachability::NotReachable);
    net->LoadRewardedAd(kReward);
    Run(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].error.code, AdErrorCode::NoNetwork);
}

TEST_F(NetworkFixture, UnsubscribedHandlersHearNothingMore) {
    Start();
    int calls = 0;
    AdSubscription id = net->Subscribe(AdEventKind::InterstitialLoadFailed, AdEventForm::Compact,
                                       [&](const AdEvent&) { ++calls; });
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    net->LoadInterstitial(kInter);
    Run(2);
    net->Unsubscribe(id);
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    net->LoadInterstitial(kInter);
    Run(2);
    // The first failure counts; a 2 would mean the handler still heard the second one after
    // Unsubscribe.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zapper

namespace zapper {
namespace {

TEST_F(NetworkFixture, CompactRevenueReportsStillCarryTheirAdInfo) {
    Start(AdEventForm::Compact);
    net->CreateBanner(kInter, BannerPosition::BottomCenter);
    Run(2);
    net->ShowBanner(kInter);
    Run(0.2);
    // Without this flag the loop would pass even if no revenue event had come at all.
    bool paid = false;
    for (const AdEvent& e : heard)
        if (e.kind == AdEventKind::BannerRevenuePaid) {
            paid = true;
            EXPECT_GT(e.info.revenue, 0);
            EXPECT_EQ(e.info.format, "BANNER");
            EXPECT_EQ(e.info.adUnitIdentifier, kInter);
            EXPECT_FALSE(e.info.networkName.empty());
        } else {
            // In compact form the other kinds leave the ad info out, so revenue is the exception
            // being checked.
            EXPECT_TRUE(e.info.networkName.empty()) << AdEventKindName(e.kind);
        }
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace zapper
