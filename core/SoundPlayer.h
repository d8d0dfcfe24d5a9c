#pragma once
// What every game folder knows of the sound player: play or stop a sound by
// name. The player itself, its table and its sources live with the interface
// code above the robots, the player and the powers, all of which make sounds;
// they reach it through this base, which the sound player registers on waking.
#include <string_view>

#include "platform/core/Component.h"

namespace zapper {

class SoundPlayer : public Component {
    ZAPPER_COMPONENT(SoundPlayer, Component)
  public:
    // The latest sound player woken; null when the scene has none.
    static Ref<SoundPlayer> current;

    virtual void Play(std::string_view name) = 0;
    virtual void Stop(std::string_view name) = 0;

    // Through the current sound player; nothing when there is none.
    static void PlayCurrent(std::string_view name);
    static void StopCurrent(std::string_view name);
};

}  // namespace zapper
