#pragma once
// The core of a black hole, on a trigger volume: a hostile robot that enters
// stops, stops colliding with anything and is removed 1.5 s later, outright.
// Every collider tagged "Enemy" sits on its robot's own object.
#include "platform/core/Component.h"

namespace zapper {

class EnterBlackArea : public Component {
    ZAPPER_COMPONENT(EnterBlackArea, Component)
  public:
    static constexpr float kRemoveDelay = 1.5f;  // seconds

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zapper
