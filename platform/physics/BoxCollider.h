#pragma once
// A box collider. Scene fields: isTrigger, center, size.
#include "platform/physics/Collider.h"

namespace zapper {

class BoxCollider final : public Collider {
    ZAPPER_COMPONENT(BoxCollider, Collider)
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    ShapeSpec Shape() const override;
    static void Describe(FieldList<BoxCollider>& f);

  private:
    Vector3 center_;                 // local units
    Vector3 size_ = Vector3::one();  // full edge lengths, local units
};

}  // namespace zapper
