#pragma once
// What OnCollisionEnter and OnCollisionStay receive: the other collider and
// the contact, seen from the receiving object. The record is built after the
// physics step, outside Bullet; its accessors are valid for the call only.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace zapper {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;         // world space, midway between the two surfaces
    Vector3 normal;        // unit, from the other collider towards the receiving one
    float separation = 0;  // signed distance between the surfaces; negative when they overlap
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    // The other side of the contact: null once it no longer exists.
    Collider* collider() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the rigid body the other collider moves with, or null

    // Velocity of the other body minus that of the receiving body, both taken
    // at the first contact point at the start of the step (before the solver
    // separated them), in world units per second.
    Vector3 relativeVelocity;

    int contactCount() const { return count; }
    const ContactPoint& GetContact(int i) const { return contacts[i]; }

    Ref<Collider> other;
    ContactPoint contacts[kMaxContacts];
    int count = 0;
};

}  // namespace zapper
