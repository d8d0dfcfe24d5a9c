#pragma once
// The result of a ray cast. It may be kept across frames (the aiming ray
// keeps its last hit): the collider is held by handle, so once it no longer
// exists collider() answers null while point, normal and distance stay.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace zapper {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;       // world space, on the collider's surface
    Vector3 normal;      // unit surface normal at the point, facing the ray's origin side
    float distance = 0;  // from the ray's origin to the point, world units
    Ref<Collider> colliderRef;

    // Null once the collider no longer exists. Valid for the current call.
    Collider* collider() const;
    // The collider's object, its transform, and the rigid body it moves with (or null).
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace zapper
