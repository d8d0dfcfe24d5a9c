#pragma once
// A black hole's pull: every physics step, each rigid body with a collider in
// the sphere of fullRadius is pulled toward the centre, harder the farther it
// is (force = offset × fullForce × step length, once per collider).
#include <vector>

#include "platform/core/Component.h"

namespace zapper {

class BlackHole : public Component {
    ZAPPER_COMPONENT(BlackHole, Component)
  public:
    float fullRadius = 4;   // world units
    float fullForce = 120;  // force per unit of distance from the centre, per second of step

    void FixedUpdate() override;

  private:
    std::vector<class Collider*> inside_;  // reused each step; valid within the step only
};

}  // namespace zapper
