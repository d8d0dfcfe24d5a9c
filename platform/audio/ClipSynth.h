#pragma once
// Makes a clip's sample data: 16-bit mono at `sampleRate`, exactly as long as
// the clip (its length decides when the game ends the voice). A clip with
// sample data (read from a WAV file) is resampled to `sampleRate` and cut or
// padded to that length; one with synth layers mixes them; one with neither
// sounds a soft tone of the clip's `tone` (or 440 Hz). The mix is scaled to
// one common peak so that every clip plays at a like loudness, and random
// parts are seeded from the clip's name, so a clip always sounds the same.
#include <cstdint>
#include <vector>

namespace zapper {

struct AudioClip;

constexpr int kClipSampleRate = 22050;

std::vector<int16_t> SynthesiseClip(const AudioClip& clip, int sampleRate = kClipSampleRate);

}  // namespace zapper
