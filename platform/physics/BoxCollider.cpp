/*
 * Exposes a box's center and size as scene fields and describes them to the physics side in local
 * units; both setters end in ShapeChanged, so a registered collider's backend hears of the edit.
 */
#include "platform/physics/BoxCollider.h"

namespace zapper {

void BoxCollider::Describe(FieldList<BoxCollider>& f) {
    f.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

ZAPPER_DEFINE_COMPONENT(BoxCollider, &BoxCollider::Describe);

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

Collider::ShapeSpec BoxCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace zapper
