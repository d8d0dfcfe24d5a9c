#pragma once
// The sound toggle of the settings panel: shows the picture of the current
// state and mutes or unmutes every sound of the sound player together. The
// state is not saved.
#include "platform/core/Component.h"

namespace zapper {

class OnOffUIBtn : public Component {
    ZAPPER_COMPONENT(OnOffUIBtn, Component)
  public:
    Ref<GameObject> btnOn;   // shown while sound is on
    Ref<GameObject> btnOff;  // shown while sound is off

    // Button handlers, bound in the scene.
    void TurnOn();
    void TurnOff();
    // The vibration side of the toggle does nothing here: VibrationInput
    // holds that setting.
    void TurnOnVibrat() {}
    void TurnOffVibrat() {}
};

}  // namespace zapper
