/*
 * Owns the physics backend and hands it each fixed step and every request for a count.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/Backend.h"

namespace zapper {

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<physics_detail::Backend>()) {}
// Defined here, where Backend is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(World&, float dt) {
    backend_->Step(dt);
}

size_t PhysicsWorld::BodyCount() const {
    return backend_->BodyCount();
}
size_t PhysicsWorld::ColliderCount() const {
    return backend_->ColliderCount();
}
size_t PhysicsWorld::ContactPairCount() const {
    return backend_->ContactPairCount();
}

}  // namespace zapper
