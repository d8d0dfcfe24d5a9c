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

TEST_F(AllocationTest, GrowingBodiesAndBodiesSwitchedOnAndOffAllocateNothingOnceWarm) {
    // A robot growing gets a shape of a new size at every step; a summoned
    // one or an effect registers and drops its records as it comes and goes.
    Floor();
    GameObject& grower = Ball("grower", {0, 0.5f, 0}, 0.4f);
    GameObject& crate = Box("crate", {3, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>();
    GameObject& zone = Box("zone", {-3, 1, 0}, {1, 1, 1}, true);
    zone.AddComponent<Rigidbody>().SetKinematic(true);
    int step = 0;
    auto play = [&] {
        ++step;
        grower.transform().SetLocalScale(Vector3::one() * (1 + 0.001f * float(step)));
        crate.SetActive(step % 3 != 0);
        zone.GetComponent<BoxCollider>()->SetEnabled(step % 2 == 0);
        Step();
    };
    for (int i = 0; i < 20; ++i) play();  // the pools and lists grow here
    const uint64_t before = AllocationsMade();
    for (int i = 0; i < 200; ++i) play();
    EXPECT_EQ(AllocationsMade() - before, 0u);
    EXPECT_GT(grower.GetComponent<SphereCollider>()->ClosestPoint({0, 5, 0}).y, 0.8f)
        << "the ball's shape follows its scale";
}

}  // namespace
}  // namespace zapper::testing
