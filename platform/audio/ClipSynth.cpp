/*
 * Turns a clip into 16-bit samples by one of two paths. Sample data read from a file is resampled
 * and returned at its own loudness. Otherwise the clip's layers, or one default tone, are added up
 * in a float mix by Render, which shapes an oscillator or filtered noise with an envelope; the mix
 * is then scaled to the common peak and rounded. Floats let layers add up beyond full scale before
 * that scaling.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace zapper {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPeak = 0.7f;  // of full scale, for every synthesised clip

// A small deterministic generator: noise must not change from run to run.
class Noise {
  public:
    explicit Noise(const std::string& seed) {
        // An FNV-1a style hash of the seed. The xorshift in Next would give 0 for ever from a
        // state of 0, hence the replacement by 1.
        state_ = 2166136261u;
        for (char c : seed) state_ = (state_ ^ uint8_t(c)) * 16777619u;
        if (state_ == 0) state_ = 1;
    }
    float Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// Smooths the jumps of square and saw waves so high notes do not alias into
// a buzz at our low sample rate.
float PolyBlep(float t, float dt) {
    // t is the phase, dt its step per sample. The correction runs from -1 to 0 in the step after a
    // jump and from 0 to 1 in the step before it; elsewhere it is 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A state-variable filter that stays stable up to near the Nyquist rate.
class Filter {
  public:
    // Returns the low-pass or band-pass output for one input sample.
    float Step(float in, float cutoff, float rate, bool bandPass) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 0.45 of it: 9922.5 Hz at 22050.
        float g = std::tan(kPi * std::clamp(cutoff, 20.0f, rate * 0.45f) / rate);
        float k = bandPass ? 0.35f : 1.4f;  // a narrow band, so a sweep is heard as one
        float a1 = 1 / (1 + g * (g + k));
        float a2 = g * a1;
        float a3 = g * a2;
        float v3 = in - ic2_;
        float v1 = a1 * ic1_ + a2 * v3;
        float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The state carries over from sample to sample, so each layer needs a Filter of its own.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return bandPass ? v1 * k : v2;
    }

  private:
    float ic1_ = 0, ic2_ = 0;
};

float Oscillator(SynthWave wave, float phase, float dt) {
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(2 * kPi * phase);
        case SynthWave::Square: {
            // The wave jumps up at phase 0 and down at 0.5; the second correction is therefore
            // shifted by half a cycle and subtracted.
            float s = phase < 0.5f ? 1.0f : -1.0f;
            s += PolyBlep(phase, dt);
            s -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
            return s;
        }
        case SynthWave::Triangle:
            return 4 * std::abs(phase - 0.5f) - 1;
        case SynthWave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, dt);
        case SynthWave::Noise:
            return 0;
    }
    return 0;
}

void Render(const SynthLayer& layer, float clipLength, int rate, Noise& noise,
            std::vector<float>& mix) {
    // Without a duration the layer lasts to the clip's end: starting at 0.4 s in a 1.6 s clip, it
    // gets 1.2 s. A start at or past the end leaves nothing to render.
    const float duration = layer.duration > 0 ? layer.duration : clipLength - layer.start;
    if (!(duration > 0) || layer.start < 0) return;
    const size_t first = size_t(std::lround(layer.start * float(rate)));
    const size_t count = size_t(std::lround(duration * float(rate)));
    const float from = std::max(layer.from, 1.0f);
    const float to = layer.to > 0 ? layer.to : from;
    Filter filter;
    float phase = 0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        float t = float(i) / float(rate);
        // The share of the layer that has passed: gliding from 200 to 800 Hz, u = 0.5 gives 200 *
        // 4^0.5 = 400 Hz.
        float u = t / duration;
        // Pitch glides evenly in musical steps, not in hertz.
        float freq = from * std::pow(to / from, u);
        if (layer.vibrato > 0) freq *= 1 + layer.depth * std::sin(2 * kPi * layer.vibrato * t);
        float env = std::exp(-layer.decay * t);
        if (layer.attack > 0) env *= std::min(1.0f, t / layer.attack);
        if (layer.release > 0) env *= std::clamp((duration - t) / layer.release, 0.0f, 1.0f);
        // With at most half a cycle per sample, the single subtraction below is enough to keep the
        // phase under 1.
        float dt = std::min(freq / float(rate), 0.5f);
        float s = layer.wave == SynthWave::Noise
                      ? filter.Step(noise.Next(), freq, float(rate), layer.band)
                      : Oscillator(layer.wave, phase, dt);
        // Adding up steps, rather than computing the phase from t, keeps the wave continuous while
        // glide and vibrato change the frequency.
        phase += dt;
        if (phase >= 1) phase -= 1;
        mix[first + i] += layer.volume * env * s;
    }
}

int16_t ToSample(float v) {
    return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::vector<int16_t> SynthesiseClip(const AudioClip& clip, int sampleRate) {
    // 1.6 s at 22050 Hz makes 35280 samples; a length of 0 still makes one.
    const size_t n = std::max<size_t>(1, size_t(std::lround(clip.length * float(sampleRate))));
    std::vector<int16_t> out(n, 0);
    if (!clip.pcm.samples.empty() && clip.pcm.sampleRate > 0) {
        // Linear resampling is plenty for short effects.
        const double step = double(clip.pcm.sampleRate) / double(sampleRate);
        const size_t last = clip.pcm.samples.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            // The position in the file's samples: from 44100 to 22050 Hz the step is 2, so out[3]
            // reads sample 6.
            double at = double(i) * step;
            size_t k = size_t(at);
            // What remains of out keeps its zeros, which pads a short file with silence.
            if (k > last) break;
            double frac = at - double(k);
            double a = clip.pcm.samples[k];
            double b = clip.pcm.samples[std::min(k + 1, last)];
            out[i] = int16_t(std::lround(a + (b - a) * frac));
        }
        return out;
    }
    std::vector<SynthLayer> layers = clip.layers;
    if (layers.empty()) {
        SynthLayer tone;
        tone.from = clip.tone > 0 ? clip.tone : 440;
        tone.attack = 0.01f;
        tone.release = std::min(0.1f, clip.length / 2);
        tone.decay = 2;
        layers.push_back(tone);
    }
    std::vector<float> mix(n, 0.0f);
    // All layers draw from this one generator in turn, so adding or reordering noise layers
    // changes the noise of those after them.
    Noise noise(clip.name);
    for (const SynthLayer& layer : layers) Render(layer, clip.length, sampleRate, noise, mix);
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    // A mix that peaks at 1.4 is halved, one at 0.35 doubled; a silent one gets 0 instead of a
    // division by almost nothing.
    const float gain = peak > 1e-6f ? kPeak / peak : 0;
    for (size_t i = 0; i < n; ++i) out[i] = ToSample(mix[i] * gain);
    return out;
}

}  // namespace zapper
