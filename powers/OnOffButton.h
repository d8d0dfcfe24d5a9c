#pragma once
// The switch: turns off an aimed robot that is not a running ally, or turns a
// switched-off robot back on as an ally. Every tap gives the press feedback,
// aimed or not; a press is spent only when a robot is switched. The label
// shows the presses left out of maxCanPress ("2/3").
#include <string>

#include "platform/render/Text3D.h"
#include "powers/Button.h"

namespace zapper {

class OnOffButton : public Button {
    ZAPPER_COMPONENT(OnOffButton, Button)
  public:
    Ref<Text3D> numTxt;   // the count label on the button
    int maxCanPress = 0;  // shown after the slash

    // Spends nothing: answers whether a press is left, and gives the button
    // its unlocked look when one is.
    bool CanPress() override;
    void Start() override;

    // "numCanPress/maxCanPress".
    std::string CountText() const;

  protected:
    void OnTap() override;

  private:
    void WriteCount();
};

}  // namespace zapper
