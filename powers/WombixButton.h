#pragma once
// The thrown character, one of the four unlockable powers: throws a Wombix
// from beside the remote at the aimed robot. The launch height and impulse
// depend on the target: an ally 2.5 and 30, a flying robot 3.5 and 70, any
// other 2.2 and 30.
#include "platform/core/Math.h"
#include "platform/core/TemplateRef.h"
#include "powers/Button.h"

namespace zapper {

class WombixButton : public Button {
    ZAPPER_COMPONENT(WombixButton, Button)
  public:
    static constexpr float kLaunchOffsetZ = 2;  // taken from the button's world z: ahead, along -z

    TemplateRef wombixObject;  // carries Wombix and a rigid body
    Vector3 startPos;          // launch point of the last throw
    float force = 0;           // launch impulse of the last throw

  protected:
    void OnTap() override;
};

}  // namespace zapper
