// Queries run on reused buffers: once they have grown, a ray cast, a sphere
// overlap or a controller move allocates nothing. Counted by replacing the
// global operator new and Bullet's allocator in this test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
void* Counted(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* BulletAlloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

void* operator new(size_t n) { return Counted(n); }
void* operator new[](size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace zapper::testing {
namespace {

class AllocationTest : public PhysicsTest {
protected:
    AllocationTest() { btAlignedAllocSetCustom(BulletAlloc, BulletFree); }
    ~AllocationTest() override { btAlignedAllocSetCustom(nullptr, nullptr); }
};

TEST_F(AllocationTest, QueriesAllocateNothingOnceWarm) {
    // Both allocators hand out plain malloc blocks, so blocks made before
    // the counting one was installed are freed alike.
    Floor();
    for (int i = 0; i < 50; ++i) {
        auto& robot = Ball("robot", {float(i % 10) * 2, 0.5f, float(i / 10) * 2}, 0.4f);
        robot.SetLayer(LayerMask::kEnemy);
    }
    auto& cc = world.CreateObject("player").AddComponent<CharacterController>();
    cc.transform().SetPosition({-3, 1.01f, 0});
    Box("zone", {5, 1, 5}, {3, 3, 3}, true);
    Step(10);
    RaycastHit hit;
    std::vector<Collider*> found;
    auto queries = [&](int i) {
        Physics::Raycast({-5, 0.5f, float(i % 10)}, Vector3::right(), hit, 50, 1u << LayerMask::kEnemy,
                         QueryTriggerInteraction::Ignore);
        Physics::OverlapSphere({float(i % 10), 0.5f, 4}, 3, found);
        (void)Physics::OverlapSphere({float(i % 10), 0.5f, 4}, 3);
        cc.Move({0, -0.05f, i % 2 ? 0.03f : -0.03f});
        (void)cc.transform().position();
    };
    for (int i = 0; i < 20; ++i) queries(i);  // buffers grow here
    long before = g_allocations.load();
    for (int i = 0; i < 200; ++i) queries(i);
    EXPECT_EQ(g_allocations.load() - before, 0);
    ASSERT_GT(found.size(), 0u);
}

}  // namespace
}  // namespace zapper::testing
