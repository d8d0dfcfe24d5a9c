#pragma once
// The wind push, one of the four unlockable powers: knocks the aimed robot to
// a random side along its own right axis and sets it spinning about world up.
#include "powers/Button.h"

namespace zapper {

class WindPushButton : public Button {
    ZAPPER_COMPONENT(WindPushButton, Button)
  public:
    static constexpr float kSpinImpulse = 1000;  // torque impulse about world up

    float windForce = 20;  // size of the sideways impulse

  protected:
    void OnTap() override;
};

}  // namespace zapper
