// Bodies at rest fall asleep: not simulated, no stay messages; whatever game
// code does to them, and an awake body touching them, wakes them at once.
#include <functional>

#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

class SleepTest : public PhysicsTest {
  protected:
    // A box resting on the floor, stepped until it sleeps (about two seconds
    // of rest, Bullet's time).
    GameObject& SleepingBox() {
        Floor();
        GameObject& box = Box("box", {0, 0.5f, 0}, {1, 1, 1});
        box.AddComponent<Rigidbody>();
        // 200 steps are 4 s, about twice the time a resting box needs to fall asleep.
        Step(200);
        EXPECT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
        return box;
    }
};

TEST_F(SleepTest, ABodyAtRestSleepsAndGetsNoStayMessagesWhileItSleeps) {
    // The floor records too, because stay messages must stop on both sides of the contact.
    auto& floorRec = Floor().AddComponent<ContactRecorder>();
    // Starts 0.01 above its resting height, so it drops onto the floor and enters the contact
    // within the first steps.
    GameObject& box = Box("box", {0, 0.51f, 0}, {1, 1, 1});
    auto& body = box.AddComponent<Rigidbody>();
    auto& rec = box.AddComponent<ContactRecorder>();
    Step(5);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(rec.Count("Enter:floor"), 1);
    int asleepAt = -1;
    // One step per pass, so the loop ends on the very step the box falls asleep. After 300 steps,
    // or 6 s, asleepAt is still -1 and the assertion below fails.
    for (int step = 0; step < 300 && asleepAt < 0; ++step) {
        Step();
        if (body.IsSleeping()) asleepAt = step;
    }
    ASSERT_GE(asleepAt, 0) << "the box never fell asleep";
    const Vector3 restingAt = box.transform().position();
    EXPECT_NEAR(restingAt.y, 0.5f, 0.02f);
    // Counted once the box sleeps, so any later stay shows up as a difference.
    const int stays = rec.Count("Stay:floor");
    const int floorStays = floorRec.Count("Stay:box");
    Step(50);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(rec.Count("Stay:floor"), stays);
    EXPECT_EQ(floorRec.Count("Stay:box"), floorStays);
    // Compared exactly: a body that is not simulated must not drift at all.
    EXPECT_EQ(box.transform().position(), restingAt);
    EXPECT_EQ(physics().ContactPairCount(), 1u);  // still touching

    // Woken: stays resume, and the contact is not entered a second time.
    body.WakeUp();
    Step();
    // One step after waking brings exactly one stay. A second Enter would mean that sleeping had
    // dropped the contact.
    EXPECT_EQ(rec.Count("Stay:floor"), stays + 1);
    EXPECT_EQ(rec.Count("Enter:floor"), 1);
}

// Each way game code touches a sleeping body wakes it before the next step.
TEST_F(SleepTest, ForcesVelocitiesTransformsAndSettingsWakeASleepingBody) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> act;
    };
    const Case cases[] = {
        {"force",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->AddForce({50, 0, 0});
         }},
        {"impulse",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->AddForce({2, 0, 0}, ForceMode::Impulse);
         }},
        {"torque",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->AddTorque({0, 5, 0}, ForceMode::Impulse);
         }},
        {"velocity",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
         }},
        {"angular velocity",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
         }},
        {"explosion",
         [](GameObject& o) {
             // The centre is level with the box's middle and 1.5 from its near face, well within
             // the radius of 5, so the push is sideways along +x.
             o.GetComponent<Rigidbody>()->AddExplosionForce(500, {-2, 0.5f, 0}, 5);
         }},
        {"position",
         [](GameObject& o) {
             // Leaves the box hanging 1.5 above the floor, so once awake it falls.
             o.transform().SetPosition({0, 2, 0});
         }},
        {"rotation", [](GameObject& o) { o.transform().SetRotation(Quaternion::Euler(0, 45, 0)); }},
        {"collider",
         [](GameObject& o) {
             // The taller shape reaches 0.25 below the floor's top (0.5 - 0.75), so once simulated
             // the box is pushed up.
             o.GetComponent<BoxCollider>()->SetSize({1, 1.5f, 1});
         }},
        {"kinematic flag",
         [](GameObject& o) {
             // The flag ends as it began, so the wake has to come from the switching itself.
             o.GetComponent<Rigidbody>()->SetKinematic(true);
             o.GetComponent<Rigidbody>()->SetKinematic(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;  // each case in a world of its own
        AddPhysicsAndInputModules(fresh);
        fresh.clock.fixedDeltaTime = 0.02f;
        // The fixture's helpers build into its own world, so the floor and box are made by hand
        // here.
        GameObject& floor = fresh.CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject& box = fresh.CreateObject("box");
        box.transform().SetPosition({0, 0.5f, 0});
        box.AddComponent<BoxCollider>();
        auto& body = box.AddComponent<Rigidbody>();
        fresh.RunFrames(200, 0.02);
        ASSERT_TRUE(body.IsSleeping());
        const Vector3 before = box.transform().position();
        c.act(box);
        fresh.Frame(0.02);
        EXPECT_FALSE(body.IsSleeping());
        fresh.RunFrames(5, 0.02);
        // Being awake could be a mere flag, so some motion is wanted as well. One sign is enough,
        // since the cases differ: a push shows in the position, a torque in the rotation.
        EXPECT_TRUE(box.transform().position() != before ||
                    box.transform().rotation() != Quaternion::identity() ||
                    body.velocity().Magnitude() > 0 || body.angularVelocity().Magnitude() > 0)
            << "woken but never simulated";
    }
}

// A body dropped on a sleeping one wakes it.
TEST_F(SleepTest, AnAwakeBodyTouchingASleepingOneWakesIt) {
    GameObject& box = SleepingBox();
    auto& body = *box.GetComponent<Rigidbody>();
    // Added once the box sleeps, so the landing of the ball is the contact it is there to record.
    auto& rec = box.AddComponent<ContactRecorder>();
    // The ball's bottom is at 1.1 and the box's top at 1.0. Falling 0.1 takes about 0.14 s, or
    // seven steps, so ten are enough.
    GameObject& ball = Ball("ball", {0, 1.6f, 0}, 0.5f);
    Step(10);
    EXPECT_EQ(rec.Count("Enter:ball"), 1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FALSE(ball.GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(SleepTest, KinematicBodiesNeverSleep) {
    Floor();
    GameObject& box = Box("box", {0, 0.5f, 0}, {1, 1, 1});
    auto& body = box.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    // As long as it takes SleepingBox to put the same box to sleep when it is dynamic.
    Step(200);
    EXPECT_FALSE(body.IsSleeping());
}

}  // namespace
}  // namespace zapper::testing
