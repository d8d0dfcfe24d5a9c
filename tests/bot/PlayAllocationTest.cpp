// The bot's play, powers and their effects included, takes next to nothing
// from the heap once a level is under way: the physics engine's blocks come
// back to it through its block pool, and the game's own objects are kept.
// Counted by the allocation counter, which sees malloc (Bullet's, the C
// library's) as well as operator new, on the thread that runs the frames:
// the analytics writer and the reachability watcher work beside it at their
// own pace, so their blocks would make the count a matter of timing.
#include <gtest/gtest.h>

#include "bot/LevelRun.h"
#include "platform/core/Content.h"
#include "platform/save/DataDirectory.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace zapper {
namespace {

TEST(PlayAllocationTest, TheBotsSteadyPlayAllocatesAtMostOnceInTwentyFrames) {
    // A plain level, fliers and a speaker, a summoner, a boss.
    for (int level : {2, 30, 150, 64}) {
        SCOPED_TRACE("level " + std::to_string(level));
        testing::TempFolder data;
        RunSetup setup;
        setup.level = level;
        setup.dataDir = data.path();
        setup.syncWrites = false;
        LevelRun run(setup);
        ASSERT_TRUE(run.loaded());
        int frame = 0;
        for (; frame < 120 && run.Frame(); ++frame) {
        }
        const uint64_t before = testing::AllocationsMadeOnThisThread();
        int counted = 0;
        for (; counted < 300 && run.Frame(); ++counted) {
        }
        const uint64_t made = testing::AllocationsMadeOnThisThread() - before;
        run.Finish();
        SetDataDirectory({});
        Content::SetSceneSource({});
        ASSERT_EQ(counted, 300) << "the level ended early";
        EXPECT_LE(double(made) / counted, 0.05) << made << " blocks in " << counted << " frames";
    }
}

}  // namespace
}  // namespace zapper
