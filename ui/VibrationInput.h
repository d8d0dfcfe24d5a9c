#pragma once
// The vibration switch of the settings panel. The setting is class-wide, off
// at every start of the app and never saved; it reaches the power buttons
// only when Play copies it to them (EnableVibratInButton).
#include "platform/core/Component.h"

namespace zapper {

class GameObject;

class VibrationInput : public Component {
    ZAPPER_COMPONENT(VibrationInput, Component)
  public:
    static bool isVibrat;  // power buttons are to vibrate the device

    // The switch's two looks, optional: shown while vibration is on / off.
    // A level's settings panel is new, the setting is not, so the look is
    // brought in line each time the switch is shown.
    Ref<GameObject> btnOn;
    Ref<GameObject> btnOff;

    // Bound to the settings panel's vibration switch.
    void SetVibrat(bool flag);
    // Copies isVibrat to every power button on an active object of the scene.
    static void EnableVibratInButton();

    void OnEnable() override { ShowLook(); }

  private:
    void ShowLook() const;
};

}  // namespace zapper
