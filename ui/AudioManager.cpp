/*
 * Turns a table of sounds into one audio source per entry and then works on those sources by name.
 * Awake has to run before Play or Stop can have an effect, since it fills in the source each entry
 * points to.
 */
#include "ui/AudioManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zapper {

Ref<AudioManager> AudioManager::intance;

ZAPPER_DEFINE_COMPONENT(AudioManager, [](FieldList<AudioManager>& f) {
    f.Field("sounds", &AudioManager::sounds);
    f.Field("music", &AudioManager::music);
});

void AudioManager::Start() {
    // The music is an entry of the table like any other sound, so the sound
    // setting mutes and unmutes it with the rest.
    if (!music.empty()) Play(music);
}

void AudioManager::Awake() {
    // Each new player overwrites both registrations, so the last one to wake is the one callers
    // reach.
    intance = this;
    current = this;
    for (Sound& s : sounds) {
        AudioSource& source = gameObject().AddComponent<AudioSource>();
        source.clip = s.clip;
        source.volume = s.volume;
        source.pitch = s.pitch;
        source.loop = s.loop;
        source.mute = s.mute;
        s.source = &source;
    }
}

// The pointer leads into `sounds` and is good only until the table is resized.
Sound* AudioManager::Find(std::string_view name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    Log::Warning("Sound: " + std::string(name) + " not found!");
    return nullptr;
}

void AudioManager::Play(std::string_view name) {
    if (Sound* s = Find(name))
        if (AudioSource* source = s->source.Get()) source->Play();
}

void AudioManager::Stop(std::string_view name) {
    if (Sound* s = Find(name))
        if (AudioSource* source = s->source.Get()) source->Stop();
}

// Play leaves the mute flag alone, so a sound started later still follows the last call here.
void AudioManager::OnOffAllSound(bool mute) {
    for (Sound& s : sounds) {
        s.mute = mute;
        if (AudioSource* source = s.source.Get()) source->mute = mute;
    }
}

}  // namespace zapper
