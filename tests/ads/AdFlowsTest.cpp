// Every ad-gated button against every outcome of the network: the action
// runs at once, after the ad closes, or never, as the flows' table says;
// play is paused while the ad is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "tests/ads/AdTestSupport.h"

namespace zapper::testing {
namespace {

enum class Outcome { NotReady, LoadFailed, DisplayFailed, ClosedEarly, Completed };
enum class Expect { AtOnce, AfterClose, Never };

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::NotReady:
            return "not ready";
        case Outcome::LoadFailed:
            return "load failed";
        case Outcome::DisplayFailed:
            return "display failed";
        case Outcome::ClosedEarly:
            return "closed early";
        case Outcome::Completed:
            return "completed";
    }
    return "";
}

struct Row {
    const char* button;
    bool rewarded;
    std::function<void(ADS&)> press;
    // Whether the button's game action has run, read after the fact.
    std::function<bool(const CapturingLogSink&)> acted;
    Expect withoutAd;  // not ready, load failed
};

bool LevelMovedOn() {
    return GameManager::levelIndex == 5 && SceneManager::ActiveSceneName() == "Level 5";
}

int InfoLines(const CapturingLogSink& log, const std::string& text) {
    return log.Count(LogLevel::Info, text);
}

// The flows' table: what each button does, and what it does without an ad.
const Row& RowAt(int i) {
    static const Row rows[] = {
        {"Next", false, [](ADS& a) { a.ShowInterstitialNextBtn(); },
         [](const CapturingLogSink&) { return LevelMovedOn(); }, Expect::AtOnce},
        {"Retry", false, [](ADS& a) { a.ShowInterstitialRetryBtn(); },
         [](const CapturingLogSink& l) { return InfoLines(l, "Retry Level") == 1; },
         Expect::AtOnce},
        {"LostIt", false, [](ADS& a) { a.ShowInterstitialLostItBtn(); },
         [](const CapturingLogSink&) { return LevelMovedOn(); }, Expect::AtOnce},
        {"Back", false, [](ADS& a) { a.ShowInterstitialBackBtn(); },
         [](const CapturingLogSink&) { return GameManager::levelIndex != 4; }, Expect::Never},
        {"Skip", true, [](ADS& a) { a.ShowRewardedAdSkipBtn(); },
         [](const CapturingLogSink&) { return LevelMovedOn(); }, Expect::Never},
        {"GetIt", true, [](ADS& a) { a.ShowRewardedAdGetItBtn(); },
         [](const CapturingLogSink& l) {
             return LevelMovedOn() && InfoLines(l, "Collected A Skill") == 1;
         },
         Expect::Never},
        {"Skin", true, [](ADS& a) { a.ShowRewardedAdGetSkinBtn(2); },
         [](const CapturingLogSink&) { return PlayerConfig::intance->skinList[2].isEnable; },
         Expect::Never},
    };
    return rows[i];
}

class AdFlowsTable : public AdWorld,
                     public ::testing::WithParamInterface<std::tuple<int, Outcome>> {
  protected:
    // Starts level 4 with the ADS's first loads and shows scripted, presses,
    // and reports when the action ran.
    Expect Play(const Row& row, Outcome outcome) {
        AdFormat format = row.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
        if (outcome == Outcome::LoadFailed) net->ScriptLoad(format, AdLoadOutcome::NoFill);
        if (outcome == Outcome::DisplayFailed)
            net->ScriptShow(format, AdShowOutcome::DisplayFailed);
        if (outcome == Outcome::ClosedEarly) net->ScriptShow(format, AdShowOutcome::ClosedEarly, 1);
        AddLevels(1, 9);
        GameManager::levelIndex = 4;
        StartIn("Level 4");
        // Not ready: pressed before the first load has come back.
        if (outcome != Outcome::NotReady) Run(1);
        if (!Ads()) {
            ADD_FAILURE() << "no ADS in the level";
            return Expect::Never;
        }
        row.press(*Ads());
        world.Frame(1.0 / 30.0);
        pausedAfterPress = Time::timeScale() == 0;
        if (row.acted(log)) return Expect::AtOnce;
        Run(5);  // longer than either ad runs
        return row.acted(log) ? Expect::AfterClose : Expect::Never;
    }
    bool pausedAfterPress = false;
};

TEST_P(AdFlowsTable, ActionRunsAtOnceAfterTheCloseOrNever) {
    const Row& row = RowAt(std::get<0>(GetParam()));
    const Outcome outcome = std::get<1>(GetParam());
    const std::string button = row.button;
    Expect want;
    if (outcome == Outcome::NotReady || outcome == Outcome::LoadFailed)
        want = row.withoutAd;
    else if (outcome == Outcome::DisplayFailed || button == "Back")
        want = Expect::Never;
    else
        want = Expect::AfterClose;  // a rewarded close acts whether earned or not
    EXPECT_EQ(int(Play(row, outcome)), int(want));
    // Play stands still while an ad is on screen, and goes on after it.
    if (outcome == Outcome::ClosedEarly || outcome == Outcome::Completed) {
        EXPECT_TRUE(pausedAfterPress);
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
    if (row.rewarded && want == Expect::Never && outcome != Outcome::DisplayFailed) {
        EXPECT_EQ(InfoLines(log, "Ad not ready"), 1);
    }
    if (button != "Skin") {
        EXPECT_FALSE(PlayerConfig::intance->skinList[2].isEnable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AdFlowsTable,
    ::testing::Combine(::testing::Range(0, 7),
                       ::testing::Values(Outcome::NotReady, Outcome::LoadFailed,
                                         Outcome::DisplayFailed, Outcome::ClosedEarly,
                                         Outcome::Completed)),
    [](const ::testing::TestParamInfo<std::tuple<int, Outcome>>& info) {
        std::string name = std::string(RowAt(std::get<0>(info.param)).button) + "_" +
                           Name(std::get<1>(info.param));
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(AdWorld, AtLevelOneNextSkipsTheAdAtLevelTwoItShowsItAndTheCloseLoadsLevelThree) {
    AddLevels(1, 4);
    StartIn("Level 1");
    Run(1);
    ASSERT_TRUE(net->IsInterstitialReady(Ads()->InterstitialAdUnitId));
    Ads()->ShowInterstitialNextBtn();
    EXPECT_FALSE(net->shown());
    world.Frame(1.0 / 30);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 2");
    Run(1);
    Ads()->ShowInterstitialNextBtn();
    ASSERT_TRUE(net->shown());
    EXPECT_EQ(InfoCount("====> show inter ads, " + Ads()->InterstitialAdUnitId), 1);
    Run(1);
    EXPECT_EQ(GameManager::levelIndex, 2);  // the ad is still up
    Run(2);
    EXPECT_EQ(GameManager::levelIndex, 3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 3");
}

// Each level scene has its own ADS; only the one on screen hears the
// service, so one close is one level on, however many levels came before.
TEST_F(AdWorld, OneCloseMovesOneLevelAfterManyLevelScenes) {
    AddLevels(1, 12);
    GameManager::levelIndex = 2;
    StartIn("Level 2");
    for (int level = 2; level < 8; ++level) {
        SCOPED_TRACE(level);
        Run(1);
        ASSERT_TRUE(Ads());
        Ads()->ShowRewardedAdSkipBtn();
        ASSERT_TRUE(net->shown());
        Run(4);
        EXPECT_EQ(GameManager::levelIndex, level + 1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Level " + std::to_string(level + 1));
    }
    EXPECT_EQ(InfoCount("SkipBtn"), 6);
}

TEST_F(AdWorld, InterstitialLoadFailuresRetryAfterACappedDoublingThatASuccessResets) {
    SimulatedAdNetworkSettings s = QuickNetwork();
    s.loadLatencyMin = s.loadLatencyMax = 0;
    Ads::SetService(std::make_unique<SimulatedAdNetwork>(s));
    net = static_cast<SimulatedAdNetwork*>(Ads::Service());
    for (int i = 0; i < 7; ++i) net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::Fill);
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    std::vector<double> failedAt;
    struct Sink {
        int id;
        ~Sink() { Log::RemoveSink(id); }
    } sink{Log::AddSink([&](const LogEntry& e) {
        if (e.message == "Interstitial failed to load with error code: NoFill")
            failedAt.push_back(World::Current().clock.time);
    })};
    AddLevels(1, 1);
    StartIn("Level 1");
    Run(240, 0.05);
    ASSERT_EQ(failedAt.size(), 7u);
    const double expected[] = {2, 4, 8, 16, 32, 64};
    for (size_t i = 0; i + 1 < failedAt.size(); ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.11) << "after failure " << i + 1;
    // The seventh failure's retry (64 s later) fills and resets the count.
    EXPECT_TRUE(net->IsInterstitialReady(Ads()->InterstitialAdUnitId));
    EXPECT_EQ(Ads()->interstitialRetryAttempt, 0);
    // The next failure (the reload after a close) starts again at 2 s.
    Ads()->ShowInterstitialBackBtn();
    Run(3, 0.05);
    ASSERT_EQ(failedAt.size(), 8u);
    EXPECT_EQ(Ads()->interstitialRetryAttempt, 1);
    net->ScriptLoad(AdFormat::Interstitial, AdLoadOutcome::NoFill);
    Run(2.5, 0.05);
    ASSERT_EQ(failedAt.size(), 9u);
    EXPECT_NEAR(failedAt[8] - failedAt[7], 2, 0.11);
    EXPECT_EQ(Ads()->interstitialRetryAttempt, 2);
}

}  // namespace
}  // namespace zapper::testing
