#pragma once
// The sound player: every sound of the game is played by name from its
// table, each entry on an audio source of its own, so a sound never overlaps
// itself (playing it while it plays starts it over). Reached through
// `AudioManager::intance`, the latest one created, and from the folders
// below the interface through SoundPlayer::current.
#include <string>
#include <string_view>
#include <vector>

#include "core/SoundPlayer.h"
#include "platform/core/Component.h"
#include "ui/Sound.h"

namespace zapper {

class AudioManager : public SoundPlayer {
    ZAPPER_COMPONENT(AudioManager, SoundPlayer)
  public:
    static Ref<AudioManager> intance;

    std::vector<Sound> sounds;  // the table, in scene order
    std::string music;          // the (looping) entry played from the start; empty: none

    // Registers the player and gives each entry its source.
    void Awake() override;
    // Starts the music.
    void Start() override;

    // The first entry of that name; a missing name logs
    // "Sound: NAME not found!" and changes nothing.
    void Play(std::string_view name) override;
    void Stop(std::string_view name) override;
    // True mutes every sound, false unmutes every one; volumes are kept.
    void OnOffAllSound(bool mute);

  private:
    Sound* Find(std::string_view name);
};

}  // namespace zapper
