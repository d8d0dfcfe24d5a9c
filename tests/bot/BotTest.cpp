// The bot: it acts only through the touch input it is given, wins the
// hand-made levels and a sample of generated ones across the range (boss
// levels among them), loses when its policy is off, and its runs repeat
// exactly with the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "bot/BotInput.h"
#include "bot/LevelRun.h"
#include "bot/PowerPolicy.h"
#include "levels/LevelRandom.h"
#include "platform/core/Content.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/CurrentWorldInput.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

// Each run gets an empty data folder of its own, removed afterwards.
RunResult Play(int level, uint64_t seed, bool policy = true, BotInput* input = nullptr,
               int stopAfterFrames = 0, double maxSeconds = 240) {
    // A folder made afresh (not named after the process: every process of
    // the browser build is number 42, and the suites run side by side).
    testing::TempFolder data;
    const fs::path& dir = data.path();
    EXPECT_FALSE(dir.empty()) << "no temporary folder";
    RunSetup setup;
    setup.level = level;
    setup.seed = seed;
    setup.policy = policy;
    setup.input = input;
    setup.dataDir = dir;
    setup.maxSeconds = maxSeconds;
    setup.stopAfterFrames = stopAfterFrames;
    RunResult r = PlayLevel(setup);
    SetDataDirectory({});
    Content::SetSceneSource({});
    return r;
}

// Wins with one of the first `seeds` seeds; the causes of the losses otherwise.
::testing::AssertionResult WonWithinSeeds(int level, int seeds) {
    std::string causes;
    for (int s = 1; s <= seeds; ++s) {
        const RunResult r = Play(level, uint64_t(s));
        if (r.won) return ::testing::AssertionSuccess();
        causes += " seed " + std::to_string(s) + ": " + r.cause + " after " +
                  std::to_string(r.seconds) + " s;";
    }
    return ::testing::AssertionFailure() << "Level " << level << " never won:" << causes;
}

int Sum(const int (&a)[kPowerCount]) {
    return std::accumulate(std::begin(a), std::end(a), 0);
}

// Writes down every gesture; hands it on to the real touch input only when
// asked to.
class RecordingInput final : public BotInput {
  public:
    explicit RecordingInput(bool forward) : forward_(forward) {}
    void Drag(Vector2 from, Vector2 to, int frames) override {
        ++drags;
        if (forward_) Real().Drag(from, to, frames);
    }
    void Tap(Vector2 at) override {
        ++taps;
        if (forward_) Real().Tap(at);
    }
    int drags = 0, taps = 0;

  private:
    InjectedInput& Real() { return current_.Get(); }
    bool forward_;
    testing::CurrentWorldInput current_;
};

TEST(BotTest, EverythingItDoesGoesThroughTheTouchInputItIsGiven) {
    RecordingInput forwarding(true);
    const RunResult played = Play(1, 1, true, &forwarding);
    EXPECT_TRUE(played.won) << played.cause;
    EXPECT_GT(forwarding.drags, 0);
    EXPECT_GE(played.panelTaps, 1);  // Play
    EXPECT_EQ(forwarding.taps, Sum(played.taps) + played.panelTaps);
    EXPECT_GT(Sum(played.spent), 0);

    // The same bot with its taps going nowhere: Play is never pressed, so
    // the start panel stays up, the robots stand still, no power fires.
    RecordingInput swallowing(false);
    const RunResult idle = Play(1, 1, true, &swallowing, 0, 20);
    EXPECT_FALSE(idle.won);
    EXPECT_EQ(idle.cause, "out of time");
    EXPECT_GT(swallowing.taps, 0);
    EXPECT_EQ(Sum(idle.taps), 0);
    EXPECT_EQ(Sum(idle.spent), 0);
}

TEST(BotTest, WinsTheHandMadeLevels) {
    for (int level : {1, 3, 5, 8}) EXPECT_TRUE(WonWithinSeeds(level, 6));
}

TEST(BotTest, LosesHonestlyWithItsPolicyOff) {
    for (int level : {1, 16, 150}) {
        const RunResult r = Play(level, 1, false);
        EXPECT_FALSE(r.won) << level;
        EXPECT_EQ(r.cause.rfind("caught by a ", 0), 0u) << level << ": " << r.cause;
        EXPECT_EQ(Sum(r.taps), 0) << level;
    }
}

TEST(BotTest, WinsASampleOfLevelsAcrossTheRangeBossLevelsIncluded) {
    // A dozen levels from every band; 16, 64, 152 and 216 are boss levels.
    for (int level : {2, 12, 16, 31, 47, 64, 90, 121, 152, 177, 203, 216})
        EXPECT_TRUE(WonWithinSeeds(level, 3));
}

TEST(BotTest, GoesOnThroughThePanelsToTheNextLevel) {
    testing::TempFolder data;
    const fs::path& dir = data.path();
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    RunSetup setup;
    setup.level = 1;
    setup.seed = 1;
    setup.dataDir = dir;
    setup.goOn = true;
    setup.maxSeconds = 30;
    const RunResult r = PlayLevel(setup);
    SetDataDirectory({});
    Content::SetSceneSource({});
    // Play, Next, and Play again on the level after, and so on: levels 1 to
    // 3 take about ten seconds each.
    ASSERT_EQ(r.lastScene.rfind("Level ", 0), 0u) << r.lastScene;
    EXPECT_GE(std::stoi(r.lastScene.substr(6)), 3) << r.lastScene;
    EXPECT_GE(r.panelTaps, 5);
}

TEST(BotTest, TheSameLevelAndSeedGiveTheSameWorldAfterTheSameFrames) {
    const RunResult a = Play(100, 5, true, nullptr, 900);
    const RunResult b = Play(100, 5, true, nullptr, 900);
    const RunResult other = Play(100, 6, true, nullptr, 900);
    EXPECT_NE(a.stateHash, 0u);
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_NE(a.stateHash, other.stateHash);
}

// A run that nobody draws skips the interface's draw list; the world must
// come out the same as a run that fills it, through the panels too.
TEST(BotTest, ARunWithoutTheDrawListPlaysAsOneThatFillsIt) {
    struct Case {
        int level;
        bool goOn;
        int frames;
    };
    for (const Case& c : {Case{100, false, 900}, Case{1, true, 1500}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        uint64_t hashes[2] = {};
        for (bool drawList : {false, true}) {
            testing::TempFolder data;
            RunSetup setup;
            setup.level = c.level;
            setup.seed = 5;
            setup.dataDir = data.path();
            setup.goOn = c.goOn;
            setup.stopAfterFrames = c.frames;
            setup.drawList = drawList;
            const RunResult r = PlayLevel(setup);
            SetDataDirectory({});
            Content::SetSceneSource({});
            ASSERT_TRUE(r.loaded) << r.cause;
            if (c.goOn) {
                EXPECT_GE(r.panelTaps, 1);
            }
            hashes[drawList] = r.stateHash;
        }
        EXPECT_NE(hashes[0], 0u);
        EXPECT_EQ(hashes[0], hashes[1]);
    }
}

// The powers a policy picks from, over many draws.
std::set<Power> Drawn(TypeEnemy kind, Target target, bool boss, const ButtonState (&b)[kPowerCount],
                      const int (&weights)[kPowerCount], int* counts = nullptr) {
    std::set<Power> out;
    levels::LevelRandom rng(7);
    for (int i = 0; i < 4000; ++i) {
        const int p = ChoosePower(kind, target, boss ? 3 : 1, b, weights, rng.Next());
        if (p < 0) continue;
        out.insert(Power(p));
        if (counts) ++counts[p];
    }
    return out;
}

TEST(PowerPolicyTest, DrawsOnlyAmongThePowersThatDealWithTheRobot) {
    using P = Power;
    struct Case {
        TypeEnemy kind;
        Target target;
        std::vector<Power> off;  // spent or locked
        std::set<Power> expected;
    };
    const std::vector<Case> cases = {
        {TypeEnemy::Ground,
         Target::Hostile,
         {},
         {P::Laser, P::WindPush, P::BlackHole, P::Wombix, P::Grow, P::Channel, P::OnOff}},
        {TypeEnemy::Fly,
         Target::Hostile,
         {P::OnOff, P::Laser, P::Channel},
         {P::WindPush, P::BlackHole, P::Wombix, P::Grow}},
        {TypeEnemy::Speaker, Target::Hostile, {}, {P::Mute, P::Laser, P::Wombix, P::BlackHole}},
        {TypeEnemy::Speaker, Target::Hostile, {P::Mute, P::Laser, P::Wombix, P::BlackHole}, {}},
        {TypeEnemy::Ground, Target::Bystander, {}, {P::Channel}},
        {TypeEnemy::Ground, Target::Bystander, {P::Channel}, {}},
        {TypeEnemy::Ground, Target::Ally, {}, {P::Shrink}},
    };
    int weights[kPowerCount];
    std::fill(std::begin(weights), std::end(weights), 10);
    for (const Case& c : cases) {
        ButtonState b[kPowerCount];
        for (ButtonState& s : b) s = {2, true};
        for (size_t i = 0; i < c.off.size(); ++i)
            // Spent and locked buttons are both passed over.
            (i % 2 ? b[int(c.off[i])].usable = false : b[int(c.off[i])].presses = 0);
        EXPECT_EQ(Drawn(c.kind, c.target, false, b, weights), c.expected)
            << int(c.kind) << " " << int(c.target) << " with " << c.off.size() << " off";
    }
}

TEST(PowerPolicyTest, FollowsTheSkillsWeightsAndFavoursTheChannelOnBossLevels) {
    ButtonState b[kPowerCount];
    for (ButtonState& s : b) s = {2, true};
    int weights[kPowerCount] = {};
    weights[int(Power::OnOff)] = 90;
    weights[int(Power::Laser)] = 10;
    weights[int(Power::Channel)] = 10;
    int counts[kPowerCount] = {};
    EXPECT_EQ(Drawn(TypeEnemy::Ground, Target::Hostile, false, b, weights, counts),
              (std::set<Power>{Power::OnOff, Power::Laser, Power::Channel}));
    EXPECT_GT(counts[int(Power::OnOff)], 6 * counts[int(Power::Laser)]);
    // A zero weight is a last resort, not a ban.
    b[int(Power::OnOff)].presses = b[int(Power::Laser)].presses = b[int(Power::Channel)].presses =
        0;
    EXPECT_EQ(Drawn(TypeEnemy::Ground, Target::Hostile, false, b, weights),
              (std::set<Power>{Power::WindPush, Power::BlackHole, Power::Wombix, Power::Grow}));
    for (ButtonState& s : b) s = {2, true};
    // Three times the channel's weight: 30 against the laser's 10.
    int boss[kPowerCount] = {};
    Drawn(TypeEnemy::Ground, Target::Hostile, true, b, weights, boss);
    EXPECT_GT(boss[int(Power::Channel)], 2 * boss[int(Power::Laser)]);
}

}  // namespace
}  // namespace zapper
