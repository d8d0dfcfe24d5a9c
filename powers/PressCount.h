#pragma once
// The presses a power button has left, written on the remote beside it so a
// player sees what each key still has in this level.
#include "platform/core/Component.h"

namespace zapper {

class Button;
class Text3D;

class PressCount : public Component {
    ZAPPER_COMPONENT(PressCount, Component)
  public:
    Ref<Button> button;  // whose presses are shown; the label is on this object

    void LateUpdate() override;

  private:
    int shown_ = -1;  // the count the label holds; -1 before the first write
};

}  // namespace zapper
