#pragma once
// The black hole, one of the four unlockable powers: puts a black hole beside
// the aimed robot for four seconds.
#include "platform/core/TemplateRef.h"
#include "powers/Button.h"

namespace zapper {

class BlackHoleButton : public Button {
    ZAPPER_COMPONENT(BlackHoleButton, Button)
  public:
    static constexpr float kHoleHeight = 1.1f;  // world y of the hole
    static constexpr float kHoleAhead = 2;      // added to the robot's z
    static constexpr float kHoleJitter = 0.5f;  // x drawn within ± this of the robot's
    static constexpr float kHoleLifetime = 4;   // seconds

    TemplateRef blackHole;  // carries BlackHole, and EnterBlackArea at its core

  protected:
    void OnTap() override;
};

}  // namespace zapper
