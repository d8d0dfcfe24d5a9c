#pragma once
// Grow: the aimed robot pops from two thirds of its size to its size plus
// upScaleValue on each axis, and walks slower by speedReduce while its speed
// stays above that. Growth has no upper limit.
#include "platform/core/Math.h"
#include "powers/Button.h"

namespace zapper {

class UpScaleButton : public Button {
    ZAPPER_COMPONENT(UpScaleButton, Button)
  public:
    static constexpr float kPopSeconds = 0.2f;

    float speedReduce = 0.2f;   // units per second taken per press
    float upScaleValue = 0.2f;  // added to each axis of the local scale per press
    Vector3 storeScaleValue;    // the robot's local scale when the last press began

  protected:
    void OnTap() override;
};

}  // namespace zapper
