#pragma once
// What the level flow knows of the panel controller: restoring a saved level
// brings up the start panel directly, before the controller may have
// subscribed to the event hub. The panels themselves sit at the top.
#include "platform/core/Component.h"

namespace zapper {

class StartPanel : public Component {
    ZAPPER_COMPONENT(StartPanel, Component)
  public:
    // The latest panel controller woken; null when the scene has none.
    static Ref<StartPanel> current;

    virtual void StartGame() = 0;
};

}  // namespace zapper
