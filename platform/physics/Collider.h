#pragma once
// The base of every collider: box, sphere, capsule, mesh (convex hull) and the
// character controller.
//
// How a collider takes part in physics:
// 1. While its object is active and the collider enabled, it is registered
//    with the world's PhysicsWorld module (if the world has none, colliders
//    are inert: no collisions, no ray hits, no taps).
// 2. It moves with the nearest enabled Rigidbody on its own object or an
//    ancestor (attachedRigidbody()); without one it is static, and game code
//    may still move it through its transform.
// 3. A trigger (isTrigger) has no collision response; it reports
//    OnTriggerEnter when it meets another collider and either side has a rigid
//    body (or is a character controller). SetTrigger takes effect at once.
// 4. Its size is its shape's parameters times the object's world scale; a
//    scale change is picked up before the next step or query.
// Collision and trigger messages go to every component of the object, enabled
// or not, after the physics step (see PhysicsWorld).
#include <vector>

#include "platform/core/Component.h"

namespace zapper {

class Rigidbody;
namespace physics_detail {
class Backend;
struct ColliderRec;
}  // namespace physics_detail

class Collider : public Component {
    ZAPPER_COMPONENT(Collider, Component)
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The rigid body this collider moves with, or null for a static collider
    // (or one that is not registered).
    Rigidbody* attachedRigidbody() const;

    // The point of this collider nearest to `position` (world space), or
    // `position` itself when it lies inside. `position` when not registered.
    Vector3 ClosestPoint(Vector3 position) const;

    // True while the collider takes part in physics (object active, collider
    // enabled, the world has a physics module).
    bool IsRegistered() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // How the physics layer builds this collider, in the object's local space
    // before scaling.
    struct ShapeSpec {
        enum class Kind { Box, Sphere, Capsule, Hull };
        Kind kind = Kind::Box;
        Vector3 center;                 // local offset of the shape's centre
        Vector3 size = Vector3::one();  // box: full edge lengths
        float radius = 0.5f;            // sphere, capsule
        float height = 2;               // capsule: end to end, caps included
        int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
        const std::vector<Vector3>* points =
            nullptr;           // hull: local points; null gives the unit cube
        bool upright = false;  // ignores the object's rotation (controller)
    };
    virtual ShapeSpec Shape() const = 0;

  protected:
    // Subclasses call this after changing a shape parameter.
    void ShapeChanged();
    physics_detail::ColliderRec* record() const { return rec_; }
    static void DescribeCollider(FieldList<Collider>& f);

  private:
    friend class physics_detail::Backend;
    bool isTrigger_ = false;
    physics_detail::ColliderRec* rec_ = nullptr;  // owned by the backend while registered
};

}  // namespace zapper
