#pragma once
// RIFF WAVE files of integer PCM: 8 or 16 bits, any number of channels.
// Reading mixes the channels down to mono 16-bit; writing makes mono 16-bit.
#include <cstdint>
#include <string>
#include <vector>

namespace zapper {

struct PcmSound {
    int sampleRate = 0;
    std::vector<int16_t> samples;  // mono
};

// Parses a WAV file's bytes; throws ContentError naming `path` and what is wrong.
PcmSound ParseWav(const std::string& bytes, const std::string& path);
std::string WriteWav(const PcmSound& sound);

}  // namespace zapper
