// Transforms and bodies in step both ways, scale resizing the shape, colliders
// joining the rigid body above them, and scene fields.
#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "platform/core/Log.h"

namespace zapper::testing {
namespace {

using TransformSyncTest = PhysicsTest;

TEST_F(TransformSyncTest, DynamicBodiesWriteTheirMotionBack) {
    auto& ball = Ball("ball", {0, 10, 0});
    Step(10);  // 0.2 s of free fall
    float y = ball.transform().position().y;
    EXPECT_LT(y, 10.0f);
    // The formula gives about 9.80. Moving in ten discrete steps falls about 0.02 further, which
    // the tolerance covers.
    EXPECT_NEAR(y, 10 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.2f, 0.05f);
}

TEST_F(TransformSyncTest, GameCodeMovesBodiesBeforeTheNextStep) {
    Floor();
    auto& ball = Ball("ball", {0, 0.5f, 0});
    // Lets the body run first, so the move below has to win over a position the simulation already
    // holds.
    Step(5);
    ball.transform().SetPosition({5, 0.5f, 3});
    Step(1);
    EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, 3.0f, 1e-3f);
    // A static collider moved by game code is where the transform says.
    auto& wall = Box("wall", {0, 0.5f, 0}, {1, 1, 1});
    // No step follows: the ray must find the wall at its new place, with its top at 3 + 0.5. The
    // ball lies below it and is hidden.
    wall.transform().SetPosition({5, 3, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 3}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(TransformSyncTest, TeleportKeepsTheVelocity) {
    auto& ball = Ball("ball", {0, 50, 0});
    Step(10);
    float vy = ball.GetComponent<Rigidbody>()->velocity().y;
    ball.transform().SetPosition({0, 60, 0});
    Step(1);
    // One more step of gravity adds about 0.196 m/s to the roughly 1.96 gathered so far. A
    // teleport that reset the velocity would leave just the 0.196.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, vy - 9.81f * 0.02f, 1e-3f);
    EXPECT_LT(ball.transform().position().y, 60.0f);
}

TEST_F(TransformSyncTest, ScaleChangeResizesTheCollider) {
    auto& pad = Box("pad", {0, -0.5f, 0}, {1, 1, 1});
    RaycastHit hit;
    // The unscaled pad reaches 0.5 to each side, so a ray at x = 2 passes it.
    EXPECT_FALSE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit, 10));
    // Six times wider, the pad reaches 3 to each side and the same ray hits.
    pad.transform().SetLocalScale({6, 1, 6});
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // Height scale too: the top moves up.
    pad.transform().SetLocalScale({6, 3, 6});
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit, 10));
    // The pad grows about its centre: -0.5 + 3 / 2 = 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(TransformSyncTest, ScaleSetRightAfterCreationIsTheColliderSize) {
    auto& pad = Box("pad", {0, -0.5f, 0}, {1, 1, 1});
    pad.transform().SetLocalScale({40, 1, 40});  // before the body was ever built
    // x = 15 lies on the pad if it reaches 20 to each side, and far outside an unscaled one.
    auto& ball = Ball("ball", {15, 2, 0});
    // The drop from 2 to 0.5 takes about 0.55 s; the rest of the 1.2 s lets the ball settle.
    Step(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "landed on the scaled pad";
}

TEST_F(TransformSyncTest, ScaleOfADynamicBodyAppliesBeforeTheStep) {
    Floor();
    auto& ball = Ball("ball", {0, 0.5f, 0});
    Step(10);
    ball.transform().SetLocalScale({2, 2, 2});  // radius 1 now: it rises out of the floor
    Step(30);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);
}

TEST_F(TransformSyncTest, ChildCollidersMoveWithTheParentsRigidBody) {
    Floor();
    auto& robot = world.CreateObject("robot");
    robot.transform().SetPosition({0, 3, 0});
    auto& rb = robot.AddComponent<Rigidbody>();
    // Kept upright, so the head stays straight above the feet and the heights below hold.
    rb.SetConstraints(kFreezeRotation);
    auto& head = world.CreateObject("head");
    head.transform().SetParent(&robot.transform(), false);
    head.transform().SetLocalPosition({0, 1, 0});
    head.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& feet = world.CreateObject("feet");
    feet.transform().SetParent(&robot.transform(), false);
    // The feet keep local position zero, so this box is centred on the robot's origin and its
    // bottom is 0.1 below it.
    feet.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    // Checked before any step: a collider finds the body on its parent as soon as it is added.
    EXPECT_EQ(head.GetComponent<SphereCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(feet.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    Step(100);
    // The feet box rests on the floor: the robot's origin is 0.1 above it.
    EXPECT_NEAR(robot.transform().position().y, 0.1f, 0.03f);
    EXPECT_NEAR(head.transform().position().y, 1.1f, 0.03f);
    // A ray finds the head as the head's collider.
    RaycastHit hit;
    // The head's top, at about 1.6, is the first thing below the ray; the feet reach about 0.2.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), &head);
    // The hit names the child as its object but the parent's body as its rigid body.
    EXPECT_EQ(hit.rigidbody(), &rb);
}

TEST_F(TransformSyncTest, RemovingTheRigidBodyLeavesStaticColliders) {
    auto& o = Ball("ball", {0, 5, 0});
    auto* rb = o.GetComponent<Rigidbody>();
    EXPECT_EQ(o.GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    // Removes the component alone; the ball and its collider stay.
    Destroy(rb);
    Step(1);  // the sweep removes it at the end of the frame
    EXPECT_EQ(o.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    // Read after the sweep, because the ball may still fall during the frame that removes its
    // body.
    float y = o.transform().position().y;
    Step(20);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    // The collider must not leave the simulation along with the body it was attached to.
    EXPECT_TRUE(o.GetComponent<SphereCollider>()->IsRegistered());
}

TEST_F(TransformSyncTest, WithoutAPhysicsModuleComponentsAreInert) {
    // A world of its own, in which AddPhysicsAndInputModules is never called.
    World bare;
    auto& o = bare.CreateObject("ball");
    o.transform().SetPosition({0, 5, 0});
    auto& c = o.AddComponent<SphereCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.AddForce({0, 100, 0});
    rb.SetVelocity({1, 2, 3});
    bare.RunFrames(10);
    EXPECT_FALSE(c.IsRegistered());
    EXPECT_FALSE(rb.IsRegistered());
    EXPECT_FLOAT_EQ(o.transform().position().y, 5.0f);
    // The velocity is kept as it was set, but nothing moves the object by it, and the force does
    // not change it.
    EXPECT_EQ(rb.velocity(), Vector3(1, 2, 3));
    RaycastHit hit;
    // The ray passes straight through the ball's place at y = 5, since its collider was never
    // registered.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(TransformSyncTest, GravitySwitchAndKinematicBodies) {
    auto& floating = Ball("floating", {0, 5, 0});
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& kinematic = Ball("kinematic", {3, 5, 0});
    kinematic.GetComponent<Rigidbody>()->SetKinematic(true);
    Step(20);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(kinematic.transform().position().y, 5.0f);
    // Gravity now points along z, so a body that obeys it moves on an axis where it has not moved
    // before.
    Physics::SetGravity({0, 0, 5});
    floating.GetComponent<Rigidbody>()->SetUseGravity(true);
    Step(10);
    // 10 steps at 5 m/s² give about 0.1, so half of that is a wide margin.
    EXPECT_GT(floating.transform().position().z, 0.05f);
    EXPECT_FLOAT_EQ(kinematic.transform().position().z, 0.0f);
}

TEST_F(TransformSyncTest, ConstraintsFreezeAxes) {
    auto& ball = Ball("ball", {0, 5, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    // x and z stay free. The y freeze has to hold against both gravity and the upward part of the
    // push.
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->AddForce({10, 10, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
    // 10 m/s over 0.1 s is about 1.
    EXPECT_GT(ball.transform().position().x, 0.5f);
    // The torque would turn the ball about y, so an unchanged rotation shows the freeze at work.
    EXPECT_EQ(ball.transform().rotation(), Quaternion::identity());
}

// Scene fields: colliders and rigid bodies built from content JSON.
TEST_F(TransformSyncTest, SceneFieldsSetColliderAndBodyParameters) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root =
        fs::temp_directory_path() / ("zapper-physics-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the world loads it.
    std::ofstream(root / "scenes" / "Fields.json") << R"({"objects": [
        {"name": "floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "zone", "position": [0, 3, 0],
         "components": [{"type": "SphereCollider", "radius": 0.75, "isTrigger": true, "center": [0, 0.5, 0]}]},
        {"name": "robot", "position": [4, 2, 0], "layer": "Enemy",
         "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
                        {"type": "Rigidbody", "mass": 3, "useGravity": true, "isKinematic": false,
                         "constraints": 112, "drag": 0, "angularDrag": 0.05}]},
        {"name": "button", "components": [{"type": "MeshCollider", "convex": true,
            "points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]}]},
        {"name": "player", "position": [-4, 1, 0],
         "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8, "skinWidth": 0.05}]}
    ]})";
    {
        World w(root.string());
        AddPhysicsAndInputModules(w);
        ASSERT_TRUE(w.LoadFirstScene("Fields"));
        auto* zone = w.FindByName("zone")->GetComponent<SphereCollider>();
        EXPECT_TRUE(zone->isTrigger());
        EXPECT_FLOAT_EQ(zone->radius(), 0.75f);
        auto* robot = w.FindByName("robot");
        auto* rb = robot->GetComponent<Rigidbody>();
        EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
        // The scene gives the constraints as the plain number 112, which must mean the same as the
        // named flag.
        EXPECT_EQ(rb->constraints(), int(kFreezeRotation));
        EXPECT_EQ(w.FindByName("player")->GetComponent<CharacterController>()->radius(), 0.4f);
        EXPECT_EQ(w.FindByName("button")->GetComponent<MeshCollider>()->points().size(), 4u);
        // 2.4 s: the robot falls from y = 2 in about 0.64 s and has the rest to settle.
        w.RunFrames(120, 0.02);
        // The capsule's bottom (centre 0.8, half height 0.8) rests on the floor.
        EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.03f);
        RaycastHit hit;
        // The zone is a trigger, so the cast asks for triggers explicitly.
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, LayerMask::kAll,
                                     QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.gameObject()->name(), "zone");
        // Position, collider centre and radius add up to 4.25, so the hit checks all three fields
        // at once.
        EXPECT_NEAR(hit.point.y, 3 + 0.5f + 0.75f, 1e-3f);
    }
    // The world has gone out of scope by now, so its content folder can be removed.
    fs::remove_all(root);
}

}  // namespace
}  // namespace zapper::testing
