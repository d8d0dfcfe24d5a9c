#pragma once
// An audio clip: a named sound of a given length. The silent backend needs
// nothing more; a backend that makes sound turns the clip's recipe into
// samples when it first plays it (ClipSynth.h): the samples of a WAV file,
// else its synth layers, else a tone of `tone` Hz.
//
// A name is found among the world's clips, the makers registered in code
// (Assets::RegisterMaker<AudioClip>) and the clip table
// content/audio/clips.json:
//   { "clips": { "lose": { "length": 1.6, "tone": 196, "layers": [...] }, ... } }
// with "length" in seconds (required, above 0: the game ends the voice
// after it), "tone" in Hz (optional), "layers" (optional, SynthLayer.h) and
// "file" (optional, a WAV file under content/audio/, read when the clip is
// loaded; its sound is cut or padded to "length").
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SynthLayer.h"
#include "platform/audio/Wav.h"
#include "platform/render/Assets.h"

namespace zapper {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds, at pitch 1
    float tone = 0;    // Hz of a generated tone; 0 lets the backend choose
    std::vector<SynthLayer> layers;
    PcmSound pcm;  // from a WAV file; empty for synthesised clips

    static std::shared_ptr<AudioClip> Create(std::string name, float length, float tone = 0);
};

using AudioClipRef = std::shared_ptr<AudioClip>;

template <>
struct AssetKind<AudioClip> {
    static constexpr const char* label = "audio clip";
    static AudioClipRef Load(Assets& assets, const std::string& name);
    static std::string Places(const Assets& assets, const std::string& name);
};

// Scene JSON: a clip name, or null.
template <>
struct FieldCodec<AudioClipRef> {
    static void Read(const Json& j, AudioClipRef& v, LoadContext& ctx) {
        Assets::ReadByName(j, v, ctx);
    }
    static Json Write(const AudioClipRef& v) { return Assets::WriteByName(v); }
};

}  // namespace zapper
