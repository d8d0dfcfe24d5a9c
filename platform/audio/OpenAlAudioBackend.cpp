/*
 * Plays voices through OpenAL: Start finds or makes the clip's buffer, gives the voice a source,
 * sets it up and plays it. Update sends later settings, and Stop and Finish both end in Release,
 * which deletes the source. Buffers are kept by clip name until the backend goes or another clip
 * takes the name, sources by voice until the voice ends. OpenAL calls act on the current context,
 * so the backend makes its own current before it touches either. UseOpenAlAudio opens a backend
 * and hands it to the world's audio module.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/OpenAlLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

namespace {

ALCdevice* Dev(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* Ctx(void* context) {
    return static_cast<ALCcontext*>(context);
}

// Packs both parts into one map key: generation 2 with index 5 gives 0x200000005. Voices that
// share an index but not a generation stay apart.
uint64_t Key(ObjectId id) {
    return uint64_t(id.generation) << 32 | id.index;
}

std::string DeviceError(const OpenAlLibrary& al, ALCdevice* device) {
    switch (al.alcGetError(device)) {
        case ALC_INVALID_DEVICE:
            return "invalid device";
        case ALC_INVALID_CONTEXT:
            return "invalid context";
        case ALC_INVALID_VALUE:
            return "invalid value";
        case ALC_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const char* deviceName,
                                                             std::string* error) {
    std::string loadError;
    const OpenAlLibrary* lib = LoadOpenAl(&loadError);
    if (!lib) {
        if (error) *error = "no OpenAL: " + loadError;
        return nullptr;
    }
    const OpenAlLibrary& al = *lib;
    ALCdevice* device = al.alcOpenDevice(deviceName);
    if (!device) {
        if (error)
            *error = std::string("no sound device ") +
                     (deviceName ? std::string("\"") + deviceName + "\"" : "(the default)") +
                     " could be opened";
        return nullptr;
    }
    ALCcontext* context = al.alcCreateContext(device, nullptr);
    if (!context || !al.alcMakeContextCurrent(context)) {
        // The reason is asked of the device, so it must be read before the device is closed.
        if (error) *error = "the sound device gave no context: " + DeviceError(al, device);
        if (context) al.alcDestroyContext(context);
        al.alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(al, device, context));
}

OpenAlAudioBackend::OpenAlAudioBackend(const OpenAlLibrary& al, void* device, void* context)
    : al_(&al), device_(device), context_(context) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Another context may be current by now, and the deletions below must reach this backend's
    // sources and buffers.
    al_->alcMakeContextCurrent(Ctx(context_));
    for (auto& [voice, source] : sources_) {
        al_->alSourceStop(source);
        al_->alDeleteSources(1, &source);
    }
    // Buffers go after the sources, because OpenAL refuses to delete a buffer that a source still
    // holds.
    for (auto& [name, buffer] : buffers_) al_->alDeleteBuffers(1, &buffer.id);
    // A context should not be current when it is destroyed, and a device can be closed only once
    // its contexts are gone.
    al_->alcMakeContextCurrent(nullptr);
    al_->alcDestroyContext(Ctx(context_));
    al_->alcCloseDevice(Dev(device_));
}

std::string OpenAlAudioBackend::deviceName() const {
    const ALCchar* name = al_->alcGetString(Dev(device_), ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

unsigned OpenAlAudioBackend::Buffer(const AudioClip& clip) {
    auto it = buffers_.find(clip.name);
    // The stored pointer is only compared, not followed, so the clip need not outlive its buffer.
    if (it != buffers_.end() && it->second.clip == &clip) return it->second.id;
    if (it != buffers_.end()) {
        al_->alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    std::vector<int16_t> samples = SynthesiseClip(clip, kClipSampleRate);
    ALuint id = 0;
    al_->alGenBuffers(1, &id);
    al_->alBufferData(id, AL_FORMAT_MONO16, samples.data(),
                      ALsizei(samples.size() * sizeof(int16_t)), kClipSampleRate);
    // A failed buffer is not stored, so the next Start of the clip tries again; the 0 tells Start
    // to give up this time.
    if (al_->alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: could not make the sound of clip " + clip.name);
        al_->alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.name] = {id, &clip};
    return id;
}

void OpenAlAudioBackend::Apply(unsigned source, const AudioVoiceParams& params) {
    // Muting only sets the gain to 0. The source runs on, so unmuting picks the sound up where it
    // would have been, in step with the game's clock.
    float volume = params.mute ? 0.0f : std::clamp(params.volume, 0.0f, 1.0f);
    al_->alSourcef(source, AL_GAIN, volume);
    // OpenAL plays forwards only; the game counts time at |pitch| too.
    al_->alSourcef(source, AL_PITCH, std::max(std::abs(params.pitch), 0.01f));
    // Set on every call, so turning loop off while the clip plays lets the source run out at the
    // end of the current pass.
    al_->alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Start(ObjectId voice, const AudioClip& clip,
                               const AudioVoiceParams& params) {
    al_->alcMakeContextCurrent(Ctx(context_));
    ALuint buffer = Buffer(clip);
    if (!buffer) return;
    auto it = sources_.find(Key(voice));
    ALuint source = 0;
    if (it != sources_.end()) {
        source = it->second;
        // OpenAL takes a new buffer only on a source that is not playing or paused, so a restarted
        // voice is stopped before its buffer is set below.
        al_->alSourceStop(source);
    } else {
        // Clears any earlier error, so that the check below tells of alGenSources alone.
        al_->alGetError();
        al_->alGenSources(1, &source);
        if (al_->alGetError() != AL_NO_ERROR) {
            // Out of sources: this sound stays silent, the game goes on.
            if (!warnedSources_)
                Log::Warning("Audio: no free sound source; some sounds are silent");
            warnedSources_ = true;
            return;
        }
        sources_[Key(voice)] = source;
        // Sounds are not placed in space: every voice plays at the listener.
        al_->alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        al_->alSource3f(source, AL_POSITION, 0, 0, 0);
    }
    al_->alSourcei(source, AL_BUFFER, ALint(buffer));
    // The settings go in before the sound starts, or its first samples could be heard at the wrong
    // gain or pitch.
    Apply(source, params);
    al_->alSourcePlay(source);
}

void OpenAlAudioBackend::Release(ObjectId voice) {
    auto it = sources_.find(Key(voice));
    // A voice may have no source, for instance when Start found none free; ending it then does
    // nothing.
    if (it == sources_.end()) return;
    al_->alcMakeContextCurrent(Ctx(context_));
    al_->alSourceStop(it->second);
    // Only the source goes back to OpenAL. The clip's buffer stays in buffers_ for the next Start.
    al_->alDeleteSources(1, &it->second);
    sources_.erase(it);
}

void OpenAlAudioBackend::Stop(ObjectId voice) {
    Release(voice);
}

void OpenAlAudioBackend::Finish(ObjectId voice) {
    // The game's clock said the clip is over; the sound may have a few
    // samples left after rounding, which are cut.
    Release(voice);
}

void OpenAlAudioBackend::Update(ObjectId voice, const AudioVoiceParams& params) {
    auto it = sources_.find(Key(voice));
    // The game updates a playing voice every frame even if its Start failed here, so a missing
    // source is no error.
    if (it == sources_.end()) return;
    al_->alcMakeContextCurrent(Ctx(context_));
    Apply(it->second, params);
}

bool OpenAlAudioBackend::IsSounding(ObjectId voice) const {
    auto it = sources_.find(Key(voice));
    if (it == sources_.end()) return false;
    al_->alcMakeContextCurrent(Ctx(context_));
    ALint state = 0;
    // A source that runs out of samples stops by itself, so this can be false shortly before the
    // game calls Finish.
    al_->alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudioBackend::Gain(ObjectId voice) const {
    auto it = sources_.find(Key(voice));
    // Apply sets gains from 0 to 1, so -1 can not be mistaken for a muted voice.
    if (it == sources_.end()) return -1;
    al_->alcMakeContextCurrent(Ctx(context_));
    ALfloat gain = 0;
    al_->alGetSourcef(it->second, AL_GAIN, &gain);
    return gain;
}

bool UseOpenAlAudio(World& world, const char* deviceName) {
    // Checked before Open, so no device is opened without a module to own the backend.
    AudioModule* audio = world.GetModule<AudioModule>();
    if (!audio) {
        Log::Warning("Audio: the world has no audio module; no sound");
        return false;
    }
    std::string error;
    auto backend = OpenAlAudioBackend::Open(deviceName, &error);
    if (!backend) {
        Log::Warning("Audio: " + error + "; the game plays on without sound");
        return false;
    }
    // The name must be read before the move below, which leaves `backend` null.
    Log::Info("Audio: playing on " + backend->deviceName());
    audio->SetBackend(std::move(backend));
    return true;
}

}  // namespace zapper
