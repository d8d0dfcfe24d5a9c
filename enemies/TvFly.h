#pragma once
// The flying robot: its rigid body's gravity is off while it lives, so it
// hovers and changes height only toward a target that lies higher or lower;
// killed, it falls.
#include "enemies/TvNormal.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {

class TvFly : public TvNormal {
    ZAPPER_COMPONENT(TvFly, TvNormal)
  public:
    Ref<Rigidbody> rigi;  // its own rigid body, taken before the first frame

    void Dead() override;  // gravity on, then TvNormal::Dead

    void Start() override;
    void Update() override;
};

}  // namespace zapper
