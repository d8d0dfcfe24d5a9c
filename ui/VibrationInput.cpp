#include "ui/VibrationInput.h"

#include "platform/core/World.h"
#include "powers/Button.h"

namespace zapper {

bool VibrationInput::isVibrat = false;

ZAPPER_DEFINE_COMPONENT(VibrationInput);

void VibrationInput::SetVibrat(bool flag) {
    isVibrat = flag;
}

void VibrationInput::EnableVibratInButton() {
    for (Button* button : FindObjectsOfType<Button>()) button->isVibratAble = isVibrat;
}

}  // namespace zapper
