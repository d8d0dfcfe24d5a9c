#pragma once
// The backend of the window build: each voice is an OpenAL source playing a
// buffer made from its clip (ClipSynth.h) the first time the clip is played.
// The game still decides when a clip ends; OpenAL only makes the sound.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace zapper {

struct OpenAlLibrary;
class World;

class OpenAlAudioBackend final : public AudioBackend {
  public:
    // Opens the device of that name (null: the system's default), or gives
    // null and the reason in `error`: no device of that name, or OpenAL
    // itself cannot be loaded (OpenAlLibrary.h).
    static std::unique_ptr<OpenAlAudioBackend> Open(const char* deviceName, std::string* error);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void Start(ObjectId voice, const AudioClip& clip, const AudioVoiceParams& params) override;
    void Stop(ObjectId voice) override;
    void Finish(ObjectId voice) override;
    void Update(ObjectId voice, const AudioVoiceParams& params) override;

    // What OpenAL says of the voice: its source exists and is playing.
    bool IsSounding(ObjectId voice) const;
    // The gain the voice's source plays at now (0 when muted); -1 without a source.
    float Gain(ObjectId voice) const;
    int bufferCount() const { return int(buffers_.size()); }
    std::string deviceName() const;

  private:
    // OpenAL's device and context; their type names differ between OpenAL
    // versions, so the header keeps them untyped.
    OpenAlAudioBackend(const OpenAlLibrary& al, void* device, void* context);
    unsigned Buffer(const AudioClip& clip);
    void Apply(unsigned source, const AudioVoiceParams& params);
    void Release(ObjectId voice);

    struct ClipBuffer {
        unsigned id = 0;
        // The clip it was made from, to notice another clip of the same name.
        const AudioClip* clip = nullptr;
    };

    const OpenAlLibrary* al_;
    void* device_;
    void* context_;
    std::map<std::string, ClipBuffer> buffers_;
    std::unordered_map<uint64_t, unsigned> sources_;  // by voice id
    bool warnedSources_ = false;
};

// Gives `world`'s audio module an OpenAL backend on `deviceName` (null: the
// default device). When no device opens, or OpenAL itself cannot be loaded,
// logs one warning naming what is missing and leaves the silent backend, so
// the game plays on without sound. Call at start-up, before anything plays.
// True when the device opened.
bool UseOpenAlAudio(World& world, const char* deviceName = nullptr);

}  // namespace zapper
