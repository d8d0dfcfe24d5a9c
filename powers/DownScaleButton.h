#pragma once
// Shrink: the aimed robot loses downScaleValue on each axis unless its x scale
// is already at most twice that, and walks faster by speedIncrease either way.
#include "platform/core/Math.h"
#include "powers/Button.h"

namespace zapper {

class DownScaleButton : public Button {
    ZAPPER_COMPONENT(DownScaleButton, Button)
  public:
    static constexpr float kShrinkSeconds = 0.2f;
    static constexpr float kShrinkDelay = 0.1f;

    float speedIncrease = 0.2f;   // units per second added per press
    float downScaleValue = 0.2f;  // taken from each axis of the local scale per press
    Vector3 storeScaleValue;      // the robot's local scale when the last shrink began

  protected:
    void OnTap() override;
};

}  // namespace zapper
