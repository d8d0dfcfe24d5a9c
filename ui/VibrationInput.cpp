/*
 * Keeps one static flag, mirrors it in the switch's two looks, and hands it to the power buttons
 * in a separate step.
 */
#include "ui/VibrationInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonHandlers.h"
#include "powers/Button.h"

namespace zapper {

bool VibrationInput::isVibrat = false;

ZAPPER_DEFINE_COMPONENT(VibrationInput, [](FieldList<VibrationInput>& f) {
    f.Field("btnOn", &VibrationInput::btnOn);
    f.Field("btnOff", &VibrationInput::btnOff);
});
ZAPPER_BUTTON_HANDLER(VibrationInput, SetVibrat);

void VibrationInput::SetVibrat(bool flag) {
    // Set before ShowLook, which reads the static.
    isVibrat = flag;
    ShowLook();
}

void VibrationInput::ShowLook() const {
    if (GameObject* on = btnOn.Get()) on->SetActive(isVibrat);
    if (GameObject* off = btnOff.Get()) off->SetActive(!isVibrat);
}

void VibrationInput::EnableVibratInButton() {
    // Buttons hold copies, so a later SetVibrat leaves them unchanged until this runs again.
    for (Button* button : FindObjectsOfType<Button>()) button->isVibratAble = isVibrat;
}

}  // namespace zapper
