#pragma once
// An object that explodes once when something strikes it at a relative speed
// of at least triggerForce: it blasts every rigid body with a collider within
// explosionRadius away (falling off with distance), plays "Explosion" and is
// removed.
#include <vector>

#include "platform/core/Component.h"

namespace zapper {

class Explosion : public Component {
    ZAPPER_COMPONENT(Explosion, Component)
  public:
    float triggerForce = 0.5f;    // least contact speed, world units per second
    float explosionRadius = 5;    // world units
    float explosionForce = 1000;  // blast strength at the centre

    void OnCollisionEnter(const Collision& collision) override;

  private:
    std::vector<class Collider*> inside_;  // valid within one call
    bool exploded_ = false;                // several contacts in one step set it off once
};

}  // namespace zapper
