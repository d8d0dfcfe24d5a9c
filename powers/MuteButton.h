#pragma once
// Mute: switches off an aimed speaker robot (which also silences it); on any
// other robot the press is spent for nothing.
#include "powers/Button.h"

namespace zapper {

class MuteButton : public Button {
    ZAPPER_COMPONENT(MuteButton, Button)
  protected:
    void OnTap() override;
};

}  // namespace zapper
