/*
 * At the end of a frame, finds the world's audio sources and advances each by unscaled time; the
 * sources then reach the backend themselves, through the module of the current world.
 */
#include "platform/audio/AudioModule.h"

#include <cassert>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"

namespace zapper {

AudioModule::AudioModule() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ && "the audio module needs a backend");
}

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
    assert(backend && "the audio module needs a backend");
    backend_ = std::move(backend);
}

void AudioModule::EndFrame(World& world) {
    // Sources of inactive objects were stopped when they went inactive.
    const float seconds = world.clock.unscaledDeltaTime;
    // The downcast in the loop relies on this find giving only AudioSource components.
    world.FindObjectsOfType(AudioSource::StaticType(), sources_);
    for (Component* c : sources_) static_cast<AudioSource*>(c)->Advance(seconds);
}

}  // namespace zapper
