#pragma once
// The speaker robot: it makes a noise ("EnemySpeaker", one sound shared by
// every speaker of the level) from the start of the scene until one of them
// is killed, and knows no mood but hostile. It never chases other robots.
#include "enemies/TvNormal.h"

namespace zapper {

class TvSpeaker : public TvNormal {
    ZAPPER_COMPONENT(TvSpeaker, TvNormal)
  public:
    Ref<GameObject> soundVFX;  // the noise's visual effect, shown while the speaker lives

    void Dead() override;  // stop "EnemySpeaker", hide soundVFX, then TvNormal::Dead
    // Only the Enemy row of the mood table; any other status does nothing at
    // all, so the speaker keeps the tag "Enemy" it took when created.
    void AllStatus() override;

    void Start() override;
    void Update() override;
};

}  // namespace zapper
