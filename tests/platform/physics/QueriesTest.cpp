// Ray casts (nearest hit, masks, triggers, origin inside, reach) and sphere
// overlaps.
#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

using QueriesTest = PhysicsTest;

TEST_F(QueriesTest, RayReturnsTheNearestHit) {
    auto& nearBox = Box("near", {0, 0, 5}, {1, 1, 1});
    Box("far", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &nearBox);
    EXPECT_EQ(hit.collider(), nearBox.GetComponent<BoxCollider>());
    // The near box is centred at 5 with half size 0.5, so its front face is at z = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Box adds a collider but no Rigidbody, so the hit has none to report.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // An unnormalised direction gives the same answer.
    RaycastHit again;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, again));
    EXPECT_NEAR(again.distance, 4.5f, 1e-3f);
}

TEST_F(QueriesTest, MaximumDistanceAndDegenerateRays) {
    Box("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The face is 4.5 away: a reach of 4.4 falls short and 4.6 gets there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
    // A zero direction cannot be normalised; it counts as a miss, as does a reach of zero below.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(QueriesTest, LayerMaskSelectsWhatTheRayCanHit) {
    // The robot stands behind the wall, so hitting it proves that the mask drops the wall before
    // the nearest hit is chosen.
    auto& robot = Box("robot", {0, 0, 10}, {1, 1, 1});
    robot.SetLayer(LayerMask::kEnemy);
    auto& wall = Box("wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << LayerMask::kEnemy));
    EXPECT_EQ(hit.gameObject(), &robot);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kAll));
    EXPECT_EQ(hit.gameObject(), &wall);
    // The default mask leaves out "Ignore Raycast".
    wall.SetLayer(LayerMask::kIgnoreRaycast);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &robot);
    // By now the robot is on the enemy layer and the wall on Ignore Raycast, so a UI mask matches
    // neither.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"UI"})));
}

TEST_F(QueriesTest, TriggerRule) {
    // The trigger stands in front of the wall: a hit on the wall means triggers were skipped, a
    // hit on the zone means they counted.
    auto& zone = Box("zone", {0, 0, 3}, {1, 1, 1}, true);
    auto& wall = Box("wall", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kAll,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), &wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kAll,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), &zone);
    // UseGlobal follows queriesHitTriggers, true by default.
    EXPECT_TRUE(Physics::queriesHitTriggers());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &zone);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    // Back to the default before going on; the cast below passes Ignore explicitly and does not
    // depend on it.
    Physics::SetQueriesHitTriggers(true);
    // A trigger attached to a rigid body follows the same rule.
    zone.AddComponent<Rigidbody>().SetKinematic(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kAll,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), &wall);
}

// One collider of each shape kind surrounds the origin, and a hit on any of them from inside would
// hide the target behind.
TEST_F(QueriesTest, CollidersContainingTheOriginAreNotHit) {
    Box("around", {0, 0, 0}, {4, 4, 4});
    Ball("ballAround", {0, 0, 0}, 3, false);
    auto& capsule = world.CreateObject("capsuleAround");
    capsule.AddComponent<CapsuleCollider>().SetHeight(6);
    auto& hull = world.CreateObject("hullAround");
    // No points are set, so this is the hull a MeshCollider starts with, enlarged five times to
    // enclose the origin.
    hull.transform().SetLocalScale({5, 5, 5});
    hull.AddComponent<MeshCollider>();
    auto& target = Box("target", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &target);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // From outside, the outermost (the sphere of radius 3) is hit first.
    ASSERT_TRUE(Physics::Raycast({0, 0, -20}, {0, 0, 1}, hit));
    // The surrounding box would answer at z = -2, so -3 is the sphere's surface. The message names
    // the object that was hit if this fails.
    EXPECT_NEAR(hit.point.z, -3.0f, 1e-2f) << hit.gameObject()->name();
}

TEST_F(QueriesTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
    auto& a = Box("a", {0, 0, 3}, {1, 1, 1});
    auto& b = Box("b", {0, 0, 6}, {1, 1, 1});
    auto& c = Box("c", {0, 0, 9}, {1, 1, 1});
    // Two ways of dropping out of queries: the whole object inactive, or just its collider
    // disabled. Both stand in front of c, so either one still present would be hit first.
    a.SetActive(false);
    b.GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &c);
    // No step runs between enabling the collider and the next cast, so the change must take effect
    // at once.
    b.GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &b);
}

TEST_F(QueriesTest, HitRecordOutlivesItsCollider) {
    auto& box = Box("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    Destroy(&box);
    // Destruction takes effect during this frame, and the record must then answer null rather than
    // point at a removed collider.
    Step(1);
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_EQ(hit.gameObject(), nullptr);
    // The distance is a plain value in the record and does not depend on the collider.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueriesTest, RaysSeeBodiesWhereTheLastStepLeftThem) {
    auto& ball = Ball("ball", {0, 10, 0});
    // 25 steps are 0.5 s, a fall of about 1.2 m, which is more than the ball's diameter of 1.
    Step(25);  // falling: the body has moved well past its first AABB
    float y = ball.transform().position().y;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit));
    // The ray comes from above and meets the top of the ball, one radius over its centre.
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

TEST_F(QueriesTest, WithoutAutoSyncQueriesSeeTheLastSync) {
    // Turned off before the box is made, so the test also covers a collider created while syncing
    // is off.
    Physics::SetAutoSyncTransforms(false);
    auto& box = Box("box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "new colliders exist at once";
    box.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The old face at 5 - 0.5 still answers, although the transform already says 8.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "the move is not seen yet";
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // After the explicit sync the face is at 8 - 0.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    box.transform().SetPosition({0, 0, 6});
    Step(1);  // a step always takes the transforms
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // A controller still moves from its own transform.
    Floor();
    auto& cc = world.CreateObject("player").AddComponent<CharacterController>();
    // Set after the component was added, so the controller's stored place and its transform can
    // differ while syncing is off.
    cc.transform().SetPosition({-5, 3, 0});
    // The floor's top is at 0, so a move of 5 down from y = 3 is cut short by the ground.
    cc.Move({0, -5, 0});
    // A move begun at the origin, where the object was created, would end near x = 0.
    EXPECT_NEAR(cc.transform().position().x, -5.0f, 1e-4f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_FALSE(Physics::autoSyncTransforms());
    // Other tests expect automatic syncing, so the setting is put back.
    Physics::SetAutoSyncTransforms(true);
}

TEST_F(QueriesTest, RotatedAndHullShapes) {
    auto& box = Box("box", {0, 0, 5}, {1, 1, 1});
    box.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    RaycastHit hit;
    // Turned 45 degrees, the face towards the ray's side is the plane
    // (x - 0) * 0.707 - (z - 5) * 0.707 = 0.5.
    ASSERT_TRUE(Physics::Raycast({0.2f, 0, 0}, {0, 0, 1}, hit));
    // Putting x = 0.2 into the plane gives z - 5 = 0.2 - 0.5 / 0.707, so z is about 4.493.
    EXPECT_NEAR(hit.point.z, 5 + 0.2f - std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);
    // A tetrahedron hull: its slanted face x + y + z = 1, seen from (1,1,1).
    auto& tet = world.CreateObject("tet");
    tet.transform().SetPosition({20, 0, 0});
    tet.AddComponent<MeshCollider>().SetPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // The hull sits at x = 20, so this is (1, 1, 1) in its own space.
    Vector3 from{21, 1, 1};
    ASSERT_TRUE(Physics::Raycast(from, Vector3(-1, -1, -1), hit));
    EXPECT_EQ(hit.gameObject(), &tet);
    // The ray runs along the face's normal, so its length equals the plane distance, 2 / 1.732 or
    // about 1.155. It lands at (1/3, 1/3, 1/3), inside the triangle.
    float expected = (3 - 1) / std::sqrt(3.0f);  // plane distance from (1,1,1) to x+y+z=1
    EXPECT_NEAR(hit.distance, expected, 0.01f);
    EXPECT_NEAR(hit.normal.x, 1 / std::sqrt(3.0f), 0.01f);
    // Closest points.
    auto* hull = tet.GetComponent<MeshCollider>();
    Vector3 p = hull->ClosestPoint({22, 0.2f, 0.2f});  // nearest the corner (1, 0, 0)
    EXPECT_NEAR(p.x, 21.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    // In the hull's space this is (0.1, 0.1, 0.1), whose sum 0.3 is below 1, so it lies inside and
    // comes back unchanged.
    EXPECT_EQ(hull->ClosestPoint({20.1f, 0.1f, 0.1f}), Vector3(20.1f, 0.1f, 0.1f));
    // Straight above the box: turning it about y leaves its top at 0.5.
    Vector3 q = box.GetComponent<BoxCollider>()->ClosestPoint({0, 3, 5});
    EXPECT_NEAR(q.y, 0.5f, 1e-4f);
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingAndInsideCollidersInCreationOrder) {
    auto& inside = Ball("inside", {0, 0, 0}, 0.2f, false);
    auto& touching = Box("touching", {2.4f, 0, 0}, {1, 1, 1});  // near face at 1.9
    Box("outside", {3, 0, 0}, {1, 1, 1});                       // near face at 2.5
    auto& big = Box("big", {0, 0, 0}, {10, 10, 10});            // the sphere is inside it
    auto& trigger = Box("trigger", {0, 1, 0}, {1, 1, 1}, true);
    auto& robot = Ball("robot", {0, -1.5f, 0}, 0.5f);
    robot.SetLayer(LayerMask::kEnemy);
    robot.GetComponent<Rigidbody>()->SetUseGravity(false);
    std::vector<Collider*> out;
    int n = Physics::OverlapSphere({0, 0, 0}, 2.0f, out);
    std::vector<std::string> names;
    for (Collider* c : out) names.push_back(c->gameObject().name());
    EXPECT_EQ(n, 5);
    // The order is that of creation, not of distance: "big" contains the sphere's centre and still
    // comes third.
    EXPECT_EQ(names, (std::vector<std::string>{"inside", "touching", "big", "trigger", "robot"}));
    // Mask and trigger rule.
    n = Physics::OverlapSphere({0, 0, 0}, 2.0f, out, 1u << LayerMask::kEnemy);
    ASSERT_EQ(n, 1);
    // The vector held five colliders from the first call, so the robot at index 0 shows that a
    // call replaces the contents instead of appending.
    EXPECT_EQ(out[0]->gameObject().name(), "robot");
    auto span =
        Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::kAll, QueryTriggerInteraction::Ignore);
    // The same five colliders without the trigger.
    EXPECT_EQ(span.size(), 4u);
    for (Collider* c : span) EXPECT_NE(c, trigger.GetComponent<Collider>());
    (void)inside;
    (void)touching;
    (void)big;
}

TEST_F(QueriesTest, OverlapSeesMovedObjects) {
    auto& box = Box("box", {10, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    box.transform().SetPosition({0.5f, 0, 0});
    auto found = Physics::OverlapSphere({0, 0, 0}, 1);
    ASSERT_EQ(found.size(), 1u);
    // No step runs after the move; the query itself brings the collider up to date.
    EXPECT_EQ(found[0], box.GetComponent<Collider>());
}

}  // namespace
}  // namespace zapper::testing
