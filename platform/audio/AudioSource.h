#pragma once
// Plays one clip at a time. Audio ignores the time scale: a clip that does
// not loop ends after clip length / pitch seconds of unscaled time, counted
// from the first audio phase after Play (the audio module advances sources
// once per frame, at the end). Deactivating, disabling or destroying the
// source stops it.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace zapper {

class AudioSource : public Component {
    ZAPPER_COMPONENT(AudioSource, Component)
  public:
    AudioClipRef clip;
    float volume = 1;  // 0..1; values outside are clamped when played
    float pitch = 1;   // playback rate: 2 plays twice as fast and ends twice as soon
    bool loop = false;
    bool mute = false;  // silences without changing volume

    // Starts the clip from its beginning, restarting it if it was playing.
    // Nothing without a clip or while the source is not active and enabled.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip, at its own rate.
    float time() const { return time_; }

    void OnDisable() override;

    // The audio module, once per frame: `seconds` of unscaled time.
    void Advance(float seconds);
    AudioVoiceParams Params() const;

  private:
    bool playing_ = false;
    bool fresh_ = false;  // started since the last audio phase
    float time_ = 0;
};

}  // namespace zapper
