// Contact messages: enter once, stay every following step while touching,
// trigger enter once, and what disabled colliders, inactive objects and
// trigger switches do.
#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

using ContactsTest = PhysicsTest;

// Both objects carry a recorder whose log holds one string per message, made of the kind and the
// other object's name. The expected counts are worked out from the step at which the ball's log
// stops being empty, so the test does not depend on how long the fall takes.
TEST_F(ContactsTest, FallingBallEntersOnceThenStaysEveryStepWhileTouching) {
    auto& floorRec = Floor().AddComponent<ContactRecorder>();
    auto& ball = Ball("ball", {0, 0.6f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    // Stays -1 until the ball lands. If it lands in step 7, steps 8 to 59 each give a Stay, which
    // is 60 - 7 - 1 = 52.
    int firstTouch = -1;
    for (int step = 0; step < 60; ++step) {
        Step();
        if (firstTouch < 0 && !rec.log.empty()) firstTouch = step;
    }
    ASSERT_GE(firstTouch, 0) << "the ball never landed";
    EXPECT_EQ(rec.Count("Enter:floor"), 1);
    EXPECT_EQ(floorRec.Count("Enter:ball"), 1);
    // Enter on the first touching step, Stay on every step after it.
    EXPECT_EQ(rec.Count("Stay:floor"), 60 - firstTouch - 1);
    EXPECT_EQ(rec.log.front(), "Enter:floor");
    EXPECT_EQ(floorRec.Count("Stay:ball"), rec.Count("Stay:floor"));
    // Resting on the floor: the ball's bottom is at the floor's top.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // One pair stands for the contact, although both objects receive messages about it.
    EXPECT_EQ(physics().ContactPairCount(), 1u);
}

TEST_F(ContactsTest, MessagesReachDisabledComponentsButNotInactiveObjects) {
    Floor();
    auto& ball = Ball("ball", {0, 0.505f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    // Only the recorder component is switched off, not the collider. Contact messages ignore that
    // switch, unlike taps, which skip disabled components.
    rec.SetEnabled(false);
    Step(5);
    EXPECT_EQ(rec.Count("Enter:floor"), 1);

    // An inactive object leaves the physics world: nothing more arrives.
    ball.SetActive(false);
    // Taken after the object is switched off, so only messages from the following steps could
    // change the size.
    size_t before = rec.log.size();
    Step(5);
    EXPECT_EQ(rec.log.size(), before);
    EXPECT_EQ(physics().ContactPairCount(), 0u);
}

TEST_F(ContactsTest, CollisionNeedsADynamicBody) {
    auto& a = Box("a", {0, 0, 0}, {1, 1, 1});
    // The boxes overlap from the start, a reaching x = 0.5 and b beginning at x = 0. Only the kind
    // of body decides whether a message is sent.
    auto& b = Box("b", {0.5f, 0, 0}, {1, 1, 1});
    auto& recA = a.AddComponent<ContactRecorder>();
    b.AddComponent<Rigidbody>().SetKinematic(true);
    Step(3);
    EXPECT_TRUE(recA.log.empty()) << "static against kinematic gives no message";
    b.GetComponent<Rigidbody>()->SetKinematic(false);
    // Without gravity b stays where it overlaps a, so the change to a dynamic body is the only
    // cause of the message.
    b.GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(1);
    EXPECT_EQ(recA.Count("Enter:b"), 1);
}

TEST_F(ContactsTest, TriggerEnterOnceAndNoCollisionResponse) {
    // The gate fills y = 1.5 to 2.5. The ball starts above it, and ending below 1.0 means it went
    // right through.
    auto& gate = Box("gate", {0, 2, 0}, {4, 1, 4}, true);
    auto& gateRec = gate.AddComponent<ContactRecorder>();
    auto& ball = Ball("ball", {0, 4, 0}, 0.25f);
    auto& rec = ball.AddComponent<ContactRecorder>();
    Step(60);  // the ball falls through the gate and below it
    EXPECT_EQ(rec.Count("Trigger:gate"), 1);
    EXPECT_EQ(gateRec.Count("Trigger:ball"), 1);
    EXPECT_EQ(rec.Count("Enter:gate"), 0);
    EXPECT_LT(ball.transform().position().y, 1.0f) << "a trigger does not stop the ball";
}

TEST_F(ContactsTest, TriggerNeedsARigidBodyOnEitherSide) {
    auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& zoneRec = zone.AddComponent<ContactRecorder>();
    Box("wall", {0.5f, 0, 0}, {1, 1, 1});  // static inside the static trigger
    Step(3);
    EXPECT_TRUE(zoneRec.log.empty());
    auto& ball = Ball("ball", {0, 0, 0}, 0.25f);
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(1);
    // Comparing the whole log shows both that the ball arrived and that the static wall, still
    // inside the zone, was not reported.
    EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"Trigger:ball"}));
}

TEST_F(ContactsTest, DisabledColliderNeitherCollidesNorReports) {
    auto& floor = Floor();
    auto& floorRec = floor.AddComponent<ContactRecorder>();
    // Switched off before the ball exists, so no contact can have been made earlier.
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    auto& ball = Ball("ball", {0, 1, 0});
    Step(50);
    EXPECT_LT(ball.transform().position().y, -1.0f) << "fell through the disabled floor";
    EXPECT_TRUE(floorRec.log.empty());
}

TEST_F(ContactsTest, SwitchingToTriggerStopsCollisionResponseAtOnce) {
    auto& floor = Floor();
    auto& ball = Ball("ball", {0, 0.5f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    Step(20);
    ASSERT_EQ(rec.Count("Enter:floor"), 1);
    float rest = ball.transform().position().y;
    EXPECT_NEAR(rest, 0.5f, 0.02f);

    // The switch comes while the ball rests on the floor, so a pair already in collision has to
    // turn into a trigger pair.
    floor.GetComponent<BoxCollider>()->SetTrigger(true);
    // Drops the earlier Enter and Stay entries, so that the log below holds the next step alone.
    rec.log.clear();
    Step(1);
    // The very next step: no collision, a trigger enter, and the ball falls.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"Trigger:floor"}));
    EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f);
    Step(30);
    EXPECT_LT(ball.transform().position().y, rest - 0.5f);
    EXPECT_EQ(rec.Count("Stay:floor"), 0);
}

// Switches the other collider to a trigger from inside a trigger message, as
// the black hole's core does.
class MakeTriggerOnTouch : public Component {
    ZAPPER_COMPONENT(MakeTriggerOnTouch, Component)
  public:
    // Changes the collider while messages are being delivered, so the physics module has to cope
    // with a collider switching kind in the middle of a step's messages.
    void OnTriggerEnter(Collider& other) override { other.SetTrigger(true); }
};
ZAPPER_DEFINE_COMPONENT(MakeTriggerOnTouch);

TEST_F(ContactsTest, TriggerSwitchFromAHandlerLetsTheBodyFallThrough) {
    Floor();
    // The core fills y = 0.5 to 1.5. The robot's radius is 0.4, so it touches the core with its
    // centre near 1.9, well before it could reach the floor, and is already a trigger when it gets
    // there.
    Box("core", {0, 1, 0}, {1, 1, 1}, true).AddComponent<MakeTriggerOnTouch>();
    auto& robot = Ball("robot", {0, 3, 0}, 0.4f);
    Step(100);
    EXPECT_TRUE(robot.GetComponent<SphereCollider>()->isTrigger());
    EXPECT_LT(robot.transform().position().y, -1.0f) << "a trigger robot falls through the floor";
}

TEST_F(ContactsTest, ReEnablingAColliderMakesANewEnter) {
    Floor();
    auto& ball = Ball("ball", {0, 0.5f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    Step(5);
    EXPECT_EQ(rec.Count("Enter:floor"), 1);
    auto* collider = ball.GetComponent<SphereCollider>();
    // Off and on again with no step between. The old pair must be forgotten at the switch itself;
    // if only the state at the next step counted, there would be no second Enter.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Step(1);
    EXPECT_EQ(rec.Count("Enter:floor"), 2);
}

TEST_F(ContactsTest, RelativeVelocityIsTheImpactSpeed) {
    Floor();
    auto& ball = Ball("ball", {0, 5.5f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    // Long enough for the ball to land and settle, so the first recorded collision is the impact
    // and the last one is a resting contact.
    Step(80);
    // Must hold before front() and back() are used, as both are undefined on an empty vector.
    ASSERT_FALSE(rec.collisions.empty());
    const Collision& hit = rec.collisions.front();
    // Falling 5 units: about sqrt(2 g h) = 9.9 units per second.
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), 9.9f, 0.5f);
    // The floor's velocity minus the ball's: the ball fell, so this points up.
    EXPECT_GT(hit.relativeVelocity.y, 9.0f);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f);
    // Resting: a small relative velocity.
    EXPECT_LT(rec.collisions.back().relativeVelocity.Magnitude(), 0.3f);
}

TEST_F(ContactsTest, MessagesComeInColliderCreationOrder) {
    Floor();
    std::vector<std::string> order;
    std::vector<ContactRecorder*> recs;
    for (int i = 0; i < 4; ++i) {
        // The balls stand 2 units apart at x = -3, -1, 1 and 3, so they never touch each other,
        // and they start at the same height, so they land together.
        auto& b = Ball("b" + std::to_string(i), {float(i) * 2 - 3, 0.505f, 0});
        recs.push_back(&b.AddComponent<ContactRecorder>());
    }
    // The floor's recorder is added last, after the balls' own; the expected order follows the
    // colliders, not the recorders.
    auto& floorRec = world.FindByName("floor")->AddComponent<ContactRecorder>();
    Step(3);
    // The floor was created first, so each pair is floor-then-ball; pairs go
    // in the balls' creation order.
    std::vector<std::string> enters;
    // Three steps also log Stay messages. Searching backwards from position 0 tests for the
    // prefix, so only the Enter entries are kept.
    for (auto& e : floorRec.log)
        if (e.rfind("Enter:", 0) == 0) enters.push_back(e);
    EXPECT_EQ(enters, (std::vector<std::string>{"Enter:b0", "Enter:b1", "Enter:b2", "Enter:b3"}));
}

TEST_F(ContactsTest, TriggerMessagesComeBeforeCollisionMessages) {
    Floor();
    // The zone is created after the floor, so creation order alone would put the floor's message
    // first when both fall in the same step. The ball starts inside the zone and 0.005 above the
    // floor.
    Box("zone", {0, 0.5f, 0}, {3, 3, 3}, true);
    auto& ball = Ball("ball", {0, 0.505f, 0});
    auto& rec = ball.AddComponent<ContactRecorder>();
    Step(2);
    ASSERT_GE(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[0], "Trigger:zone");
    EXPECT_EQ(rec.log[1], "Enter:floor");
}

TEST_F(ContactsTest, LayerMatrixCanIgnoreAPair) {
    auto& floor = Floor();
    // Only the floor changes layer; the ball stays on the default one, so the two form the ignored
    // pair.
    floor.SetLayer(LayerMask::kEnemy);
    auto& ball = Ball("ball", {0, 1, 0});
    Physics::IgnoreLayerCollision(LayerMask::kDefault, LayerMask::kEnemy);
    // Asked with the layers the other way round, because ignoring a pair holds in both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::kEnemy, LayerMask::kDefault));
    Step(50);
    EXPECT_LT(ball.transform().position().y, -1.0f);
    // Passing false lets the pair collide again, so the setting does not outlast the test.
    Physics::IgnoreLayerCollision(LayerMask::kDefault, LayerMask::kEnemy, false);
}

TEST_F(ContactsTest, ObjectCreatedInactiveJoinsWhenActivated) {
    Floor();
    auto& ball = world.CreateObject("ball");
    // Switched off before the collider and the Rigidbody are added, so neither takes part in
    // physics until the object is activated.
    ball.SetActive(false);
    ball.transform().SetPosition({0, 2, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    size_t bodies = physics().BodyCount();
    Step(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 2.0f) << "inactive: no physics";
    ball.SetActive(true);
    // The body joins inside SetActive, before a step is run, and the collider and Rigidbody
    // together count as one body.
    EXPECT_EQ(physics().BodyCount(), bodies + 1);
    Step(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactsTest, DestroyedObjectLeavesThePhysicsWorld) {
    Floor();
    auto& ball = Ball("ball", {0, 0.5f, 0});
    Step(3);
    EXPECT_EQ(physics().ContactPairCount(), 1u);
    Destroy(&ball);
    // The counts are read after further steps, when the destroyed ball's pair and body must both
    // be gone.
    Step(2);
    EXPECT_EQ(physics().ContactPairCount(), 0u);
    // The body left is the floor's.
    EXPECT_EQ(physics().BodyCount(), 1u);
}

}  // namespace
}  // namespace zapper::testing
