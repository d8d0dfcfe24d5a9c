// Queries run on reused buffers: once they have grown, a ray cast, a sphere
// overlap or a controller move allocates nothing. Counted by the allocation
// counter, which sees Bullet's blocks as it sees the engine's.
#include "PhysicsTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace zapper::testing {
namespace {

using AllocationTest = PhysicsTest;

TEST_F(AllocationTest, QueriesAllocateNothingOnceWarm) {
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
        Physics::Raycast({-5, 0.5f, float(i % 10)}, Vector3::right(), hit, 50,
                         1u << LayerMask::kEnemy, QueryTriggerInteraction::Ignore);
        Physics::OverlapSphere({float(i % 10), 0.5f, 4}, 3, found);
        (void)Physics::OverlapSphere({float(i % 10), 0.5f, 4}, 3);
        cc.Move({0, -0.05f, i % 2 ? 0.03f : -0.03f});
        (void)cc.transform().position();
    };
    for (int i = 0; i < 20; ++i) queries(i);  // buffers grow here
    const uint64_t before = AllocationsMade();
    for (int i = 0; i < 200; ++i) queries(i);
    EXPECT_EQ(AllocationsMade() - before, 0u);
    ASSERT_GT(found.size(), 0u);
}

}  // namespace
}  // namespace zapper::testing
