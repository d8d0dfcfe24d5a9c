/*
 * Describes a sphere to the physics layer from a local centre and radius, and reports changes to
 * either through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

namespace zapper {

void SphereCollider::Describe(FieldList<SphereCollider>& f) {
    f.Field("center", &SphereCollider::center_)
        .Field("radius", &SphereCollider::radius_)
        .Expect(0, kNoUpperBound);
}

ZAPPER_DEFINE_COMPONENT(SphereCollider, &SphereCollider::Describe);

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

Collider::ShapeSpec SphereCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.center = center_;
    // Passed on unscaled, as ShapeSpec expects; applying the object's scale here would count it
    // twice.
    s.radius = radius_;
    return s;
}

}  // namespace zapper
