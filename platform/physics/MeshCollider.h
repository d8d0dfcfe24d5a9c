#pragma once
// A mesh collider, always convex: the convex hull of its points. Until meshes
// exist the points come from the scene field `points` (local space); with no
// points the hull is the unit cube, so the collider is the object's scale box.
// A mesh renderer may later feed its vertices through SetPoints. Scene fields:
// isTrigger, points, convex (accepted; every mesh collider is convex).
#include <vector>

#include "platform/physics/Collider.h"

namespace zapper {

class MeshCollider final : public Collider {
    ZAPPER_COMPONENT(MeshCollider, Collider)
  public:
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);
    bool convex() const { return true; }

    ShapeSpec Shape() const override;
    static void Describe(FieldList<MeshCollider>& f);

  private:
    std::vector<Vector3> points_;  // local space; empty means the unit cube
    bool convex_ = true;           // scene compatibility only
};

}  // namespace zapper
