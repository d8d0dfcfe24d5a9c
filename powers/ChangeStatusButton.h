#pragma once
// The channel switch: gives the aimed robot, unless it is switched off, a new
// wander point and (speakers aside) its 0.5 s transition to a random mood.
// The transition is a routine of this button, so the robot stopping its own
// routines does not end it; it ends without effect if the robot is destroyed
// during its wait.
#include "powers/Button.h"

namespace zapper {

class ChangeStatusButton : public Button {
    ZAPPER_COMPONENT(ChangeStatusButton, Button)
  public:
    static constexpr float kFlyHeight = 3;

    // Height of the next wander point: a ground robot's own height, 3 for a
    // flying one; other kinds reuse the last value.
    float height = 1.5f;

  protected:
    void OnTap() override;
};

}  // namespace zapper
