/*
 * Keeps a rigid body's settings, velocities and accumulated forces, and ties them to a backend
 * record while the component is registered. There are three states: no record, a record whose
 * Bullet object is not built yet, and a built one; velocities are read from Bullet only in the
 * last. Settings that shape the body are stored first and then reported through Changed, while
 * forces add up in fields until the next step. Moves go through the transform, and the backend
 * picks them up from there.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/detail/Backend.h"

namespace zapper {

using physics_detail::CurrentBackend;

void Rigidbody::Describe(FieldList<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass_)
        .Expect(0, kNoUpperBound)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
}

ZAPPER_DEFINE_COMPONENT(Rigidbody, &Rigidbody::Describe);

Rigidbody::~Rigidbody() {
    if (body_) body_->backend->RemoveRigidbody(body_);
}

void Rigidbody::OnEnable() {
    // A component that already has a record keeps it, so a repeated enable does not register it
    // twice.
    if (auto* backend = CurrentBackend(); backend && !body_) backend->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    // body_ is not cleared here: the destructor relies on RemoveRigidbody to null it, or the
    // record would be removed twice.
    if (body_) body_->backend->RemoveRigidbody(body_);
}

void Rigidbody::Changed() {
    if (body_) body_->backend->RigidbodyChanged(body_);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    Changed();
}
void Rigidbody::SetDrag(float d) {
    drag_ = d;
    Changed();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    Changed();
}
void Rigidbody::SetUseGravity(bool on) {
    // An unchanged value returns early to spare the rebuild that Changed asks for.
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}
void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed();
}
void Rigidbody::SetConstraints(int bits) {
    constraints_ = bits;
    Changed();
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = radiansPerSecond;
}

namespace {
// Null until the body is built (registration builds it at the next step or query).
btRigidBody* BodyOf(physics_detail::BodyRec* b) {
    // The record holds the general collision object type; upcast gives null for an object that is
    // not a rigid body.
    return b && b->co ? btRigidBody::upcast(b->co.get()) : nullptr;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(body_)) return physics_detail::FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Stored in every case, since velocity() falls back on it while there is no Bullet body. On a
    // built kinematic body only this field changes, and velocity() goes on reporting Bullet's
    // value.
    velocity_ = v;
    if (btRigidBody* b = BodyOf(body_); b && !isKinematic_) {
        // Bullet does not wake a sleeping body when its velocity is set, so it is woken first.
        b->activate(true);
        // The factor scales each axis, so a locked axis gains no speed: with a factor of (1, 0,
        // 1), (3, 5, 2) becomes (3, 0, 2).
        b->setLinearVelocity(physics_detail::ToBt(v) * b->getLinearFactor());
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(body_)) return physics_detail::FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* b = BodyOf(body_); b && !isKinematic_) {
        b->activate(true);
        b->setAngularVelocity(physics_detail::ToBt(w) * b->getAngularFactor());
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = BodyOf(body_);
    if (!b || isKinematic_ || b->getActivationState() != ISLAND_SLEEPING) return false;
    // Moved or pushed since the last step: awake already, though Bullet
    // hears of it only at the next step.
    if (body_->pendingForces) return false;
    // The comparison is exact and leaves out scale: the smallest move counts as awake, a change of
    // scale alone does not.
    return physics_detail::WorldPose(transform()).SamePlace(body_->synced);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(body_); b && !isKinematic_) b->activate(true);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::MovePosition(Vector3 p) {
    transform().SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    transform().SetRotation(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A record is enough: forces given before the Bullet object is built still accumulate.
    if (!body_ || isKinematic_) return;
    body_->pendingForces = true;
    // Each mode has its own sum because mass and step length enter differently. For a mass of 2
    // and a step of 0.02, an argument of 10 adds a speed of 0.1 as Force, 0.2 as Acceleration, 5
    // as Impulse and 10 as VelocityChange.
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->pendingForces = true;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            torqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    AddForce(force, mode);
    // The arm is measured from the Bullet body's origin; until that body is built, the object's
    // position stands in.
    Vector3 centre =
        body_->co ? physics_detail::FromBt(body_->co->getWorldTransform().getOrigin()) : position();
    // A force of (10, 0, 0) applied one unit above the centre gives (0, 1, 0) × (10, 0, 0) = (0,
    // 0, -10).
    AddTorque(Vector3::Cross(point - centre, force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    body_->backend->ApplyExplosion(*body_, explosionForce, centre, radius, upwardsModifier, mode);
}

}  // namespace zapper
