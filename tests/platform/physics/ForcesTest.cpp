// Force modes, torques, and the explosion force's direction and falloff.
#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

class ForcesTest : public PhysicsTest {
  protected:
    Rigidbody& FreeBody(const std::string& name, Vector3 at, float mass = 2) {
        auto& o = Ball(name, at);
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetMass(mass);
        return rb;
    }
};

TEST_F(ForcesTest, FourForceModesApplyAtTheNextStep) {
    auto& force = FreeBody("force", {0, 0, 0});
    auto& accel = FreeBody("accel", {10, 0, 0});
    auto& impulse = FreeBody("impulse", {20, 0, 0});
    auto& change = FreeBody("change", {30, 0, 0});
    force.AddForce({10, 0, 0}, ForceMode::Force);
    accel.AddForce({10, 0, 0}, ForceMode::Acceleration);
    impulse.AddForce({10, 0, 0}, ForceMode::Impulse);
    change.AddForce({10, 0, 0}, ForceMode::VelocityChange);
    // Nothing yet: forces wait for the step.
    EXPECT_EQ(impulse.velocity(), Vector3::zero());
    Step(1);
    const float dt = 0.02f, m = 2;
    EXPECT_NEAR(force.velocity().x, 10 * dt / m, 1e-5f);
    EXPECT_NEAR(accel.velocity().x, 10 * dt, 1e-5f);
    EXPECT_NEAR(impulse.velocity().x, 10 / m, 1e-5f);
    EXPECT_NEAR(change.velocity().x, 10, 1e-5f);
    // Continuous forces last one step only; velocities stay.
    Step(1);
    EXPECT_NEAR(force.velocity().x, 10 * dt / m, 1e-5f);
    EXPECT_NEAR(change.velocity().x, 10, 1e-5f);
}

TEST_F(ForcesTest, ForcesAccumulateWithinAStep) {
    auto& rb = FreeBody("rb", {0, 0, 0}, 1);
    rb.AddForce({1, 0, 0}, ForceMode::Impulse);
    rb.AddForce({2, 0, 0}, ForceMode::Impulse);
    rb.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 3, 1e-5f);
}

TEST_F(ForcesTest, TorquesSpinAboutTheirAxis) {
    auto& rb = FreeBody("rb", {0, 0, 0}, 1);
    rb.SetAngularDrag(0);
    rb.AddTorque({0, 0.1f, 0}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(rb.angularVelocity().y, 0.1f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-6f);
    // A torque impulse divides by the inertia: a solid sphere of mass 1 and
    // radius 0.5 has I = 2/5 m r^2 = 0.1.
    auto& other = FreeBody("other", {5, 0, 0}, 1);
    other.SetAngularDrag(0);
    other.AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    Step(1);
    EXPECT_NEAR(other.angularVelocity().y, 1.0f, 0.01f);
    // The spin is clamped to maxAngularVelocity.
    other.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(other.angularVelocity().y, other.maxAngularVelocity(), 1e-3f);
}

TEST_F(ForcesTest, KinematicBodiesIgnoreForces) {
    auto& rb = FreeBody("rb", {0, 0, 0});
    rb.SetKinematic(true);
    rb.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Step(3);
    EXPECT_FLOAT_EQ(rb.transform().position().x, 0.0f);
}

TEST_F(ForcesTest, ExplosionPushesAwayWithLinearFalloff) {
    // Balls of radius 0.5 whose nearest points are 1 and 3 units from the centre.
    auto& nearRb = FreeBody("near", {1.5f, 0, 0}, 1);
    auto& farRb = FreeBody("far", {0, 0, -3.5f}, 1);
    auto& outRb = FreeBody("out", {0, 5.6f, 0}, 1);  // nearest point 5.1 away
    const float strength = 100, radius = 5;
    for (Rigidbody* rb : {&nearRb, &farRb, &outRb})
        rb->AddExplosionForce(strength, {0, 0, 0}, radius);
    Step(1);
    const float dt = 0.02f;
    // Force mode: |Δv| = strength × (1 − d/r) × dt / m, along centre → nearest point.
    Vector3 vn = nearRb.velocity(), vf = farRb.velocity();
    EXPECT_NEAR(vn.x, strength * (1 - 1.0f / radius) * dt, 1e-3f);
    EXPECT_NEAR(vn.y, 0, 1e-4f);
    EXPECT_NEAR(vf.z, -strength * (1 - 3.0f / radius) * dt, 1e-3f);
    EXPECT_NEAR(vf.x, 0, 1e-4f);
    EXPECT_EQ(outRb.velocity(), Vector3::zero());
    EXPECT_NEAR(vn.Magnitude() / vf.Magnitude(), (1 - 1.0f / radius) / (1 - 3.0f / radius), 1e-3f);
}

TEST_F(ForcesTest, ExplosionFromInsideThePushesTowardsTheCentreOfMass) {
    auto& rb = FreeBody("rb", {0.2f, 0, 0}, 1);  // the centre (origin) lies inside the ball
    rb.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(rb.velocity().x, 10, 1e-3f) << "full strength (d = 0), towards the centre of mass";
    EXPECT_NEAR(rb.velocity().y, 0, 1e-4f);
}

TEST_F(ForcesTest, ExplosionUpwardsModifierLifts) {
    auto& rb = FreeBody("rb", {2.5f, 0, 0}, 1);
    rb.AddExplosionForce(10, {0, 0, 0}, 5, 1, ForceMode::VelocityChange);
    Step(1);
    Vector3 v = rb.velocity();
    EXPECT_GT(v.y, 0.0f);
    EXPECT_NEAR(v.Magnitude(), 10 * (1 - 2.0f / 5), 1e-3f);
    EXPECT_NEAR(v.y / v.x, 1.0f / 2.0f, 1e-3f);  // from (0,-1,0) to the nearest point (2,0,0)
}

TEST_F(ForcesTest, ForceAtPositionAlsoTurns) {
    auto& rb = FreeBody("rb", {0, 0, 0}, 1);
    rb.SetAngularDrag(0);
    rb.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::VelocityChange);
    Step(1);
    EXPECT_NEAR(rb.velocity().z, 1, 1e-4f);
    // (1,0,0) × (0,0,1) = (0,-1,0).
    EXPECT_NEAR(rb.angularVelocity().y, -1, 1e-3f);
}

}  // namespace
}  // namespace zapper::testing
