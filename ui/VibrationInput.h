#pragma once
// The vibration switch of the settings panel. The setting is class-wide, off
// at every start of the app and never saved; it reaches the power buttons
// only when Play copies it to them (EnableVibratInButton).
#include "platform/core/Component.h"

namespace zapper {

class VibrationInput : public Component {
    ZAPPER_COMPONENT(VibrationInput, Component)
  public:
    static bool isVibrat;  // power buttons are to vibrate the device

    // Bound to the settings panel's vibration switch.
    void SetVibrat(bool flag);
    // Copies isVibrat to every power button on an active object of the scene.
    static void EnableVibratInButton();
};

}  // namespace zapper
