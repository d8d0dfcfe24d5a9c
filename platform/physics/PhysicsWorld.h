#pragma once
// The physics engine module (Bullet inside; none of it shows here). A world
// gets physics by adding one (AddPhysicsAndInputModules does it); colliders,
// rigid bodies and controllers then register with it while they are active
// and enabled.
//
// Each fixed step (FixedStep, after every FixedUpdate):
// 1. Transforms changed by game code move their bodies; a scale change
//    rebuilds the shapes. Accumulated forces and impulses are applied.
// 2. Bullet advances by dt.
// 3. Dynamic bodies write their position and rotation back to their objects.
// 4. Contacts are copied out of Bullet and sorted by the creation order of
//    the two colliders; then, outside Bullet, OnTriggerEnter for every new
//    trigger overlap, OnCollisionEnter for every new touching pair and
//    OnCollisionStay for every pair that was already touching at the previous
//    step. Each goes to every component (enabled or not) of the first
//    collider's object, then of the second's (and of an attached rigid body's
//    object when it differs); inactive objects get nothing.
// Collision messages need a dynamic body and two non-trigger colliders;
// trigger messages a trigger and a rigid body (or controller) on either side.
#include <cstddef>
#include <memory>

#include "platform/core/EngineModule.h"

namespace zapper {

namespace physics_detail {
class Backend;
}

class PhysicsWorld final : public EngineModule {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(World& world, float dt) override;

    // Counts, for tests and diagnostics.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    // Contact pairs touching after the last step.
    size_t ContactPairCount() const;

    physics_detail::Backend& backend() { return *backend_; }

  private:
    std::unique_ptr<physics_detail::Backend> backend_;
};

}  // namespace zapper
