#pragma once
// What the audio module tells the sound device. Each playing AudioSource is
// one voice, named by the source's id. The game decides when a clip ends
// (from clip length, pitch and unscaled time), so every backend agrees on
// `isPlaying`; a backend only makes (or records) the sound.
#include <string>

#include "platform/core/Handle.h"

namespace zapper {

struct AudioClip;

struct AudioVoiceParams {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    bool mute = false;  // silent, volume kept
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Plays `clip` on `voice` from its beginning, replacing what it played.
    virtual void Start(ObjectId voice, const AudioClip& clip, const AudioVoiceParams& params) = 0;
    // The game stopped the voice.
    virtual void Stop(ObjectId voice) = 0;
    // A clip that does not loop reached its end.
    virtual void Finish(ObjectId voice) = 0;
    // Once per audio phase for each playing voice, with its settings as they are now.
    virtual void Update(ObjectId voice, const AudioVoiceParams& params) = 0;
};

}  // namespace zapper
