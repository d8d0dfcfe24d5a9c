// The difficulty curve of the committed rules, as a fast sample: a novice
// gets through the first levels, a casual player through nearly all of the
// first ten, a boss level is harder for a casual player than the levels
// around it, and the expert beats a spread of boss levels, one of each
// layout among them. `scripts/sim` plays the whole curve, 216 levels with ten
// seeds a skill.
#include <gtest/gtest.h>

#include <string>

#include "bot/LevelRun.h"
#include "platform/core/Content.h"
#include "platform/save/DataDirectory.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

RunResult Play(int level, uint64_t seed, const char* skill) {
    testing::TempFolder data;
    EXPECT_FALSE(data.path().empty()) << "no temporary folder";
    RunSetup setup;
    setup.level = level;
    setup.seed = seed;
    setup.dataDir = data.path();
    setup.skillName = skill;
    setup.syncWrites = false;
    RunResult r = PlayLevel(setup);
    SetDataDirectory({});
    Content::SetSceneSource({});
    return r;
}

struct Sample {
    const char* skill;
    int from, to, seeds;
    int atLeastPercent;
};

TEST(CurveTest, TheFirstLevelsAreWonByTheirPlayers) {
    for (const Sample& s : {Sample{"novice", 1, 3, 4, 90}, Sample{"casual", 1, 10, 2, 95}}) {
        int runs = 0, wins = 0;
        std::string lost;
        for (int n = s.from; n <= s.to; ++n)
            for (int seed = 1; seed <= s.seeds; ++seed) {
                const RunResult r = Play(n, uint64_t(seed), s.skill);
                ++runs;
                wins += r.won;
                if (!r.won)
                    lost += " level " + std::to_string(n) + " seed " + std::to_string(seed) + ": " +
                            r.cause + ";";
            }
        EXPECT_GE(100 * wins, s.atLeastPercent * runs)
            << s.skill << " won " << wins << " of " << runs << ";" << lost;
    }
}

TEST(CurveTest, ABossLevelIsHarderThanTheLevelsAroundIt) {
    // For a casual player: below the mean of the two levels around it, and
    // the level after it easier again. Bystanders (56), the flanks (88), a
    // guard (112), bystanders and a guard (168).
    constexpr int kSeeds = 4;
    auto wins = [](int level) {
        int won = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) won += Play(level, uint64_t(seed), "casual").won;
        return won;
    };
    for (int boss : {56, 88, 112, 168}) {
        const int before = wins(boss - 1), at = wins(boss), after = wins(boss + 1);
        EXPECT_LT(2 * at, before + after)
            << "Level " << boss << ": " << before << "/" << at << "/" << after << " of " << kSeeds;
        EXPECT_GT(after, at) << "Level " << boss;
    }
}

TEST(CurveTest, TheExpertBeatsASpreadOfBossLevels) {
    // Front line (16), bystanders (40), a guard (64), flanks (88), a swarm
    // (104), and later mixes of them.
    for (int level : {16, 40, 64, 88, 104, 152, 200}) {
        bool won = false;
        std::string causes;
        for (uint64_t seed = 1; seed <= 3 && !won; ++seed) {
            const RunResult r = Play(level, seed, "expert");
            won = r.won;
            causes += " " + r.cause + ";";
        }
        EXPECT_TRUE(won) << "Level " << level << ":" << causes;
    }
}

}  // namespace
}  // namespace zapper
