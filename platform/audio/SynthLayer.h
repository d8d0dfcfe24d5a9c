#pragma once
// One voice of a synthesised clip: a wave whose pitch glides from `from` to
// `to` Hz over the layer's time, shaped by an attack, an exponential decay
// and a release. Noise layers are white noise through a filter whose cutoff
// (or, with `band`, centre) glides the same way. Layers of a clip are mixed.
//
// Clip table JSON, inside a clip's "layers" array, every key optional:
//   {"wave": "square", "start": 0, "duration": 0.3, "from": 1800, "to": 200,
//    "volume": 0.6, "attack": 0.005, "decay": 4, "release": 0.05,
//    "vibrato": 6, "depth": 0.02, "band": false}
// with "wave" one of "sine", "square", "triangle", "saw" and "noise".
#include <array>

#include "platform/core/Fields.h"

namespace zapper {

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

template <>
struct EnumNames<SynthWave> {
    static constexpr std::array names{"sine", "square", "triangle", "saw", "noise"};
};

struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float start = 0;        // seconds into the clip
    float duration = 0;     // seconds; 0 lasts to the clip's end
    float from = 440;       // Hz at the layer's start
    float to = 0;           // Hz at its end; 0 keeps `from`
    float volume = 0.5f;    // 0..1 before the clip is normalised
    float attack = 0.005f;  // seconds of linear rise
    float decay = 0;        // 1/s: amplitude falls as exp(-decay * t)
    float release = 0.03f;  // seconds of linear fall at the layer's end
    float vibrato = 0;      // Hz of pitch wobble
    float depth = 0;        // wobble as a fraction of the pitch
    bool band = false;      // noise: band-pass instead of low-pass
};

template <>
struct RecordFields<SynthLayer> {
    static void Describe(FieldList<SynthLayer>& f);
};

}  // namespace zapper
