#pragma once
// A capsule collider. Scene fields: isTrigger, center, radius, height,
// direction (0 x, 1 y, 2 z). The height is scaled by the world scale along the
// axis, the radius by the larger of the other two axes.
#include "platform/physics/Collider.h"

namespace zapper {

class CapsuleCollider final : public Collider {
    ZAPPER_COMPONENT(CapsuleCollider, Collider)
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ShapeSpec Shape() const override;
    static void Describe(FieldList<CapsuleCollider>& f);

  private:
    Vector3 center_;       // local units
    float radius_ = 0.5f;  // local units
    float height_ = 2;     // end to end, caps included, local units
    int direction_ = 1;    // 0 x, 1 y, 2 z
};

}  // namespace zapper
