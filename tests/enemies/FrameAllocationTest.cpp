// A room in steady play (robots walking and turning, allies hunting, the
// roster's scan, animation, sound and physics) allocates nothing per frame
// once it has warmed up. Counted by the allocation counter (malloc and
// operator new alike).
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "tests/support/AllocationCounter.h"

namespace zapper::testing {
namespace {

using FrameAllocationTest = RobotWorld;

TEST_F(FrameAllocationTest, SteadyFramesOfARoomAllocateNothing) {
    // Far enough from the player that no one reaches it in the counted frames.
    for (int i = 0; i < 4; ++i) {
        Spawn("TvNormal", {float(i) * 3 - 4.5f, 1, -60}, {{"speed", 0.5}, {"status", "Enemy"}});
        Spawn("TvNormal", {float(i) * 3 - 4.5f, 1, -66}, {{"speed", 0.5}, {"status", "Ally"}});
    }
    world.RunFrames(120);
    ASSERT_EQ(roster->enemyList.size(), 4u);
    const uint64_t before = AllocationsMade();
    world.RunFrames(120);
    EXPECT_EQ(AllocationsMade() - before, 0u);
}

}  // namespace
}  // namespace zapper::testing
