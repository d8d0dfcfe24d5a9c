/*
 * Supplies a convex hull built from a set of local points, which come from the scene or from
 * SetPoints.
 */
#include "platform/physics/MeshCollider.h"

namespace zapper {

void MeshCollider::Describe(FieldList<MeshCollider>& f) {
    f.Field("points", &MeshCollider::points_).Field("convex", &MeshCollider::convex_);
}

ZAPPER_DEFINE_COMPONENT(MeshCollider, &MeshCollider::Describe);

void MeshCollider::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

Collider::ShapeSpec MeshCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Hull;
    // Borrowed, not copied: the spec must not outlive this collider or its current points.
    s.points = &points_;
    return s;
}

}  // namespace zapper
