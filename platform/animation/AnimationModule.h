#pragma once
// Advances every enabled animation player on an active object by the
// frame's scaled time, in the animation phase.
#include <vector>

#include "platform/core/EngineModule.h"

namespace zapper {

class Component;

class AnimationModule final : public EngineModule {
  public:
    void Animate(World& world, float dt) override;

  private:
    std::vector<Component*> players_;  // this frame's find, kept to reuse its storage
};

}  // namespace zapper
