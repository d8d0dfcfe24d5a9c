// A room in steady play (robots walking and turning, allies hunting, the
// roster's scan, animation, sound and physics) allocates nothing per frame
// once it has warmed up. Counted by replacing the global operator new in
// this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RobotWorld.h"

namespace {
std::atomic<long> g_allocations{0};
void* Counted(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) {
    return Counted(n);
}
void* operator new[](size_t n) {
    return Counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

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
    const long before = g_allocations.load();
    world.RunFrames(120);
    EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace zapper::testing
