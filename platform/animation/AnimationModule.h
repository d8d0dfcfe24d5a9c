#pragma once
// Advances every enabled animation player on an active object by the
// frame's scaled time, in the animation phase.
#include "platform/core/EngineModule.h"

namespace zapper {

class AnimationModule final : public EngineModule {
  public:
    void Animate(World& world, float dt) override;
};

}  // namespace zapper
