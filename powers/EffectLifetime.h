#pragma once
// A one-shot effect that removes its own object once it has played for
// `lifetime` seconds of game time (the laser effect ends by itself this way).
#include "platform/core/Component.h"

namespace zapper {

class EffectLifetime : public Component {
    ZAPPER_COMPONENT(EffectLifetime, Component)
  public:
    float lifetime = 1;  // seconds, counted from the effect's creation

    void Start() override;
};

}  // namespace zapper
