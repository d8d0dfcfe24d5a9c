#pragma once
// What the robots know of the remote in the player's hand: a robot reaching
// the player locks its buttons, the roster unlocks them when the attacks are
// over. The remote itself belongs to the player, above the robots.
#include "platform/core/Component.h"

namespace zapper {

class RemoteButtons : public Component {
    ZAPPER_COMPONENT(RemoteButtons, Component)
  public:
    // The latest remote woken; null when the scene has none.
    static Ref<RemoteButtons> current;

    virtual void EnableButtons() = 0;
    virtual void DisableButtons() = 0;
};

}  // namespace zapper
