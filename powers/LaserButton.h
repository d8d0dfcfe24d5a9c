#pragma once
// The laser, one of the four unlockable powers: stops the aimed robot, puts a
// laser and a smoke effect on it and removes it a tenth of a second later,
// outright (it is not switched off first).
#include "platform/core/TemplateRef.h"
#include "powers/Button.h"

namespace zapper {

class LaserButton : public Button {
    ZAPPER_COMPONENT(LaserButton, Button)
  public:
    static constexpr float kRobotRemoveDelay = 0.1f;  // seconds
    static constexpr float kSmokeLifetime = 1.0f;     // seconds; the laser removes itself

    TemplateRef laserEffect;
    TemplateRef smokeEffect;

  protected:
    void OnTap() override;
};

}  // namespace zapper
