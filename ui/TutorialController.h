#pragma once
// The tutorial hint's arrow: on levels 2 and 9 it is placed over the power
// button to try and bobs up and down for as long as the hint is shown. On
// any other level it stays where the scene put it.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace zapper {

class GameObject;

class TutorialController : public Component {
    ZAPPER_COMPONENT(TutorialController, Component)
  public:
    Ref<GameObject> arrowImg;  // the arrow picture

    void OnEnable() override;
    // The bobbing would otherwise go on while the hint is hidden, and a new
    // one would stack on it at the next activation.
    void OnDisable() override { bob.Kill(); }

  private:
    TweenHandle bob;
};

}  // namespace zapper
