#pragma once
// The backend of headless runs and tests: no device, no sound; it records
// what was started and stopped and knows what would be heard now.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/SmallBlocks.h"

namespace zapper {

class World;

struct AudioEvent {
    enum class Kind { Play, Stop, Finish };
    Kind kind;
    ObjectId voice;
    std::string clip;
    AudioVoiceParams params;  // as they were at the event
};

class SilentAudioBackend final : public AudioBackend {
  public:
    // The record keeps the latest events only: a headless run may play for
    // hours, and what it heard long ago is of use to no one.
    static constexpr size_t kKeptEvents = 256;

    SilentAudioBackend() { events_.reserve(kKeptEvents); }

    // The silent backend of `world`'s audio module, or null.
    static SilentAudioBackend* Of(World& world);

    void Start(ObjectId voice, const AudioClip& clip, const AudioVoiceParams& params) override;
    void Stop(ObjectId voice) override;
    void Finish(ObjectId voice) override;
    void Update(ObjectId voice, const AudioVoiceParams& params) override;

    // The latest events, oldest first: past kKeptEvents, the older half goes.
    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Clips that would be heard now: playing, not muted, volume above 0; in
    // the order they started. Settings changed during a frame reach the
    // backend at that frame's audio phase.
    std::vector<std::string> Audible() const;
    // Clips playing now, heard or not.
    std::vector<std::string> Playing() const;

  private:
    struct Voice {
        ObjectId id;
        std::string clip;
        AudioVoiceParams params;
    };
    Voice* Find(ObjectId id);
    void Remove(ObjectId id);
    void Record(AudioEvent::Kind kind, ObjectId voice, const std::string& clip,
                const AudioVoiceParams& params);

    std::vector<AudioEvent> events_;
    SmallBlockVector<Voice> voices_;  // playing, in start order (effects come and go)
};

}  // namespace zapper
