#pragma once
// What the level flow and the remote know of a power button: the player
// configuration unlocks or locks it from the saved power table, and the
// remote switches its tap area. The powers themselves sit above both.
#include "platform/core/Component.h"

namespace zapper {

class SkillButton : public Component {
    ZAPPER_COMPONENT(SkillButton, Component)
  public:
    // Unlocked (true) or locked, with the look that goes with it.
    virtual void SetSkillEnabled(bool enable) = 0;
};

}  // namespace zapper
