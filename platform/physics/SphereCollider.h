#pragma once
// A sphere collider. Scene fields: isTrigger, center, radius. The radius is
// scaled by the largest axis of the object's world scale.
#include "platform/physics/Collider.h"

namespace zapper {

class SphereCollider final : public Collider {
    ZAPPER_COMPONENT(SphereCollider, Collider)
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeSpec Shape() const override;
    static void Describe(FieldList<SphereCollider>& f);

  private:
    Vector3 center_;       // local units
    float radius_ = 0.5f;  // local units
};

}  // namespace zapper
