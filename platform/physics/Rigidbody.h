#pragma once
// A rigid body: makes its object (and the colliders on it and on children
// without a rigid body of their own) move under physics.
//
// - Dynamic (the default): gravity, forces and contacts move it; after each
//   step its position and rotation are written back to the transform. Game
//   code may still set the transform: the body is moved there before the
//   next step, keeping its velocity.
// - Kinematic: only game code moves it (through the transform or
//   MovePosition); it pushes dynamic bodies and counts as a rigid body for
//   triggers.
// Forces, torques and impulses accumulate and apply at the next physics step
// (see ForceMode). Without a PhysicsWorld module in the world the component is
// inert: forces are dropped and velocity is a plain value.
// Scene fields: mass, drag, angularDrag, useGravity, isKinematic,
// constraints (RigidbodyConstraints bits), maxAngularVelocity.
#include "platform/core/Component.h"

namespace zapper {

namespace physics_detail {
class Backend;
struct BodyRec;
}  // namespace physics_detail

// Δv per mode, for a force F applied over a step of dt to a body of mass m:
// Force F·dt/m, Acceleration F·dt, Impulse F/m, VelocityChange F. Torques
// likewise with the inertia tensor in place of the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits for Rigidbody::constraints (the same values as the conventional engine).
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody final : public Component {
    ZAPPER_COMPONENT(Rigidbody, Component)
  public:
    static constexpr bool kNeedsSensibleScale = true;  // see ComponentType
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int bits);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // World units per second; radians per second about each world axis.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's position and rotation: its object's world transform.
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body (for kinematic bodies, the next step gives it the
    // matching velocity). Same as setting the transform.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force, plus the torque it makes about the
    // body's position.
    void AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: untouched beyond `radius`; otherwise
    // `explosionForce` × (1 − d/radius), d the distance from the centre to the
    // body's nearest collider point, along the line from the centre to that
    // point (to the body's position when the centre is inside it). The centre
    // is taken `upwardsModifier` lower for the direction only, which lifts
    // bodies. A radius of 0 or less applies the full force at any distance.
    void AddExplosionForce(float explosionForce, Vector3 centre, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // A dynamic body whose speeds stay under small thresholds for a while
    // falls asleep: it is not simulated until something wakes it (a force,
    // impulse, torque or velocity given to it, its transform set, a change of
    // its colliders or settings, or a contact with an awake body).
    bool IsSleeping() const;
    void WakeUp();

    bool IsRegistered() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Rigidbody>& f);

  private:
    friend class physics_detail::Backend;
    void Changed();  // a property changed: the backend rebuilds the body

    float mass_ = 1;             // kilograms (the engine's mass unit)
    float drag_ = 0;             // linear damping per second
    float angularDrag_ = 0.05f;  // angular damping per second
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = kFreezeNone;  // RigidbodyConstraints bits
    float maxAngularVelocity_ = 7;   // radians per second

    // Accumulated since the last step, applied and cleared by the step.
    Vector3 force_, acceleration_, impulse_, velocityChange_;
    Vector3 torque_, angularAcceleration_, torqueImpulse_, angularVelocityChange_;
    // The velocity while not registered (no physics module, or inactive).
    Vector3 velocity_, angularVelocity_;

    physics_detail::BodyRec* body_ = nullptr;  // owned by the backend while registered
};

}  // namespace zapper
