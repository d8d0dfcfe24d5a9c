/*
 * Holds a capsule's dimensions and axis as scene fields and copies them unscaled into a ShapeSpec.
 * Each setter stores its value before calling ShapeChanged, so the backend can already read the
 * new shape when it is told.
 */
#include "platform/physics/CapsuleCollider.h"

namespace zapper {

void CapsuleCollider::Describe(FieldList<CapsuleCollider>& f) {
    f.Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Expect(0, kNoUpperBound)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

ZAPPER_DEFINE_COMPONENT(CapsuleCollider, &CapsuleCollider::Describe);

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

// The axis is stored as given, so callers pass 0, 1 or 2.
void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

Collider::ShapeSpec CapsuleCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace zapper
