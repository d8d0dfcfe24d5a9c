/*
 * Keeps a source's play state and clock, and reports starts, stops, ends and settings to the
 * backend with Id() as the voice. Play and Stop act at once; Advance moves the time, ends a clip
 * that does not loop and otherwise sends the current settings. The clock runs the same without a
 * backend, so game logic does not depend on sound.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(AudioSource, [](FieldList<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Field("loop", &AudioSource::loop);
    f.Field("mute", &AudioSource::mute);
});

namespace {
AudioBackend* BackendOf(World* world) {
    AudioModule* audio = world ? world->GetModule<AudioModule>() : nullptr;
    return audio ? &audio->backend() : nullptr;
}
}  // namespace

AudioVoiceParams AudioSource::Params() const {
    return {Mathf::Clamp01(volume), pitch, loop, mute};
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    playing_ = true;
    fresh_ = true;
    time_ = 0;
    if (AudioBackend* backend = BackendOf(World::CurrentOrNull()))
        backend->Start(Id(), *clip, Params());
}

void AudioSource::Stop() {
    // Kept from before the reset, so that stopping or disabling an idle source sends the backend
    // nothing.
    bool was = playing_;
    playing_ = false;
    fresh_ = false;
    time_ = 0;
    if (!was) return;
    if (AudioBackend* backend = BackendOf(World::CurrentOrNull())) backend->Stop(Id());
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(float seconds) {
    if (!playing_) return;
    AudioBackend* backend = BackendOf(World::CurrentOrNull());
    if (fresh_) {
        // The sound begins at this audio phase; its time counts from here.
        fresh_ = false;
    } else {
        float length = clip ? clip->length : 0;
        // Counts in clip seconds: at pitch 2 a 1.6 s clip ends after 0.8 s of frames. Pitch 0
        // holds the time still.
        time_ += seconds * std::abs(pitch);
        // The slack absorbs rounding in sums of frame times.
        if (!loop && time_ + 1e-5f >= length) {
            playing_ = false;
            time_ = 0;
            if (backend) backend->Finish(Id());
            return;
        }
        if (loop && length > 0) time_ = std::fmod(time_, length);
    }
    if (backend) backend->Update(Id(), Params());
}

}  // namespace zapper
