/*
 * Stands in for a sound device by bookkeeping alone. Start, Stop and Finish each add to a bounded
 * event record and change the list of playing voices; Update changes a voice's settings without an
 * event. Audible and Playing answer from that list, not from the record, so clearing or trimming
 * events does not affect them.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/World.h"

namespace zapper {

SilentAudioBackend* SilentAudioBackend::Of(World& world) {
    AudioModule* audio = world.GetModule<AudioModule>();
    // The cast gives null when the module holds another kind of backend.
    return audio ? dynamic_cast<SilentAudioBackend*>(&audio->backend()) : nullptr;
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(ObjectId id) {
    // The pointer leads into voices_, so it must not be used after a voice is added or removed.
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void SilentAudioBackend::Remove(ObjectId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SilentAudioBackend::Record(AudioEvent::Kind kind, ObjectId voice, const std::string& clip,
                                const AudioVoiceParams& params) {
    // Dropping the older half at once keeps the vector's room: no block is
    // taken however long the run.
    if (events_.size() >= kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + kKeptEvents / 2);
    // With 256 events held, the oldest 128 have just gone, and this one makes 129.
    events_.push_back({kind, voice, clip, params});
}

void SilentAudioBackend::Start(ObjectId voice, const AudioClip& clip,
                               const AudioVoiceParams& params) {
    Record(AudioEvent::Kind::Play, voice, clip.name, params);
    // A restart starts over: the voice moves to the end of the start order.
    Remove(voice);
    voices_.push_back({voice, clip.name, params});
}

void SilentAudioBackend::Stop(ObjectId voice) {
    // The event copies the voice's clip and settings, so it is recorded before the removal. A
    // voice that is not playing leaves no event.
    if (Voice* v = Find(voice)) Record(AudioEvent::Kind::Stop, voice, v->clip, v->params);
    Remove(voice);
}

void SilentAudioBackend::Finish(ObjectId voice) {
    if (Voice* v = Find(voice)) Record(AudioEvent::Kind::Finish, voice, v->clip, v->params);
    Remove(voice);
}

void SilentAudioBackend::Update(ObjectId voice, const AudioVoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

std::vector<std::string> SilentAudioBackend::Audible() const {
    std::vector<std::string> out;
    for (const Voice& v : voices_)
        if (!v.params.mute && v.params.volume > 0) out.push_back(v.clip);
    return out;
}

std::vector<std::string> SilentAudioBackend::Playing() const {
    std::vector<std::string> out;
    // A clip played by two voices is listed twice.
    for (const Voice& v : voices_) out.push_back(v.clip);
    return out;
}

}  // namespace zapper
