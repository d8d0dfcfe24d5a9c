/*
 * Holds the handle to the current sound player and looks it up afresh for each named play or stop.
 */
#include "core/SoundPlayer.h"

namespace zapper {

Ref<SoundPlayer> SoundPlayer::current;

ZAPPER_DEFINE_COMPONENT(SoundPlayer);

void SoundPlayer::PlayCurrent(std::string_view name) {
    if (SoundPlayer* player = current.Get()) player->Play(name);
}

void SoundPlayer::StopCurrent(std::string_view name) {
    if (SoundPlayer* player = current.Get()) player->Stop(name);
}

}  // namespace zapper
