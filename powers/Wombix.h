#pragma once
// The thrown character. It spins 10 degrees a frame about world up from its
// creation until its first contact. Striking a hostile robot removes the
// robot with a hit effect and the "Explosion" sound; striking a flying one
// also removes the character half a second later. Anything else stops it
// where it lands, upright, and it keeps removing hostile robots that touch it.
#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace zapper {

class Wombix : public Component {
    ZAPPER_COMPONENT(Wombix, Component)
  public:
    static constexpr float kSpinPerFrame = 10;  // degrees, not scaled by frame time
    static constexpr float kGoneAfterFlyer = 0.5f;

    TemplateRef effectHit;   // spawned where a hostile robot is struck
    bool isShoting = false;  // in flight and spinning

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace zapper
