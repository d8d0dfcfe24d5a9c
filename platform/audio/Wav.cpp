/*
 * Turns WAV bytes into mono 16-bit samples and back, all in memory. Parsing walks the chunk list
 * through a reader that checks bounds before its multi-byte reads, notes the format, stops at the
 * sample data and validates the format before dividing by anything taken from it. Writing puts out
 * a fixed 44-byte header, then the samples, low byte first.
 */
#include "platform/audio/Wav.h"

#include <cstring>

#include "platform/core/ContentError.h"

namespace zapper {

namespace {

// Keeps references to the caller's strings, so it must not outlive them.
class WavReader {
  public:
    WavReader(const std::string& bytes, const std::string& path) : bytes_(bytes), path_(path) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(path_ + ": not a WAV file we can read: " + what);
    }
    bool Has(size_t at, size_t count) const {
        // Compares by subtracting, because at + count could wrap round for a huge offset and seem
        // to fit.
        return at <= bytes_.size() && bytes_.size() - at >= count;
    }
    uint32_t U32(size_t at) const {
        if (!Has(at, 4)) Fail("cut short");
        // Read as unsigned char: where plain char is signed, a byte such as 0xFF would extend its
        // sign over the higher bytes.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint16_t U16(size_t at) const {
        if (!Has(at, 2)) Fail("cut short");
        const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
        return uint16_t(b[0] | b[1] << 8);
    }
    bool Tag(size_t at, const char* tag) const {
        return Has(at, 4) && std::memcmp(bytes_.data() + at, tag, 4) == 0;
    }

  private:
    const std::string& bytes_;
    const std::string& path_;
};

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

}  // namespace

PcmSound ParseWav(const std::string& bytes, const std::string& path) {
    WavReader r(bytes, path);
    if (!r.Tag(0, "RIFF") || !r.Tag(8, "WAVE")) r.Fail("no RIFF WAVE header");
    int channels = 0, bits = 0, rate = 0;
    size_t dataAt = 0, dataSize = 0;
    bool haveData = false;
    // Chunks in any order; the writer of a stream may leave the data size
    // at its largest, so a data chunk running past the end is cut to it.
    size_t at = 12;
    while (r.Has(at, 8)) {
        uint32_t size = r.U32(at + 4);
        size_t body = at + 8;
        if (r.Tag(at, "fmt ")) {
            // The fields read below end at body + 16.
            if (size < 16) r.Fail("format chunk too small");
            uint16_t format = r.U16(body);
            channels = r.U16(body + 2);
            rate = int(r.U32(body + 4));
            bits = r.U16(body + 14);
            // 0xFFFE is the extensible header; its sub-format is checked by the sample width.
            if (format != 1 && format != 0xFFFE) r.Fail("only integer PCM is supported");
        } else if (r.Tag(at, "data")) {
            dataAt = body;
            dataSize = std::min<size_t>(size, bytes.size() - std::min(body, bytes.size()));
            haveData = true;
            break;
        }
        // Chunks are padded to an even length that the size leaves out: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    // Also catches a format chunk that declares zero channels, which would make both divisions
    // below divide by zero.
    if (channels == 0) r.Fail("no format chunk before the data");
    if (!haveData) r.Fail("no data chunk");
    if (bits != 8 && bits != 16) r.Fail("only 8- and 16-bit samples are supported");
    // A rate of 2^31 or more turns negative in the int and is refused here too.
    if (rate <= 0 || rate > 384000) r.Fail("bad sample rate");
    PcmSound out;
    out.sampleRate = rate;
    size_t frame = size_t(channels) * size_t(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    size_t frames = dataSize / frame;
    out.samples.reserve(frames);
    for (size_t f = 0; f < frames; ++f) {
        // An int is wide enough even for 65535 channels at -32768, which add up to -2147450880.
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            size_t p = dataAt + f * frame + size_t(c) * size_t(bits / 8);
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            if (bits == 8)
                sum += (int(static_cast<unsigned char>(bytes[p])) - 128) * 256;
            else
                sum += int(int16_t(r.U16(p)));
        }
        out.samples.push_back(int16_t(sum / channels));
    }
    return out;
}

std::string WriteWav(const PcmSound& sound) {
    std::string out;
    uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
    out.append("RIFF");
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // chunk header, then the samples.
    PutU32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, 1);  // mono
    PutU32(out, uint32_t(sound.sampleRate));
    PutU32(out, uint32_t(sound.sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.append("data");
    PutU32(out, dataBytes);
    for (int16_t s : sound.samples) PutU16(out, uint16_t(s));
    return out;
}

}  // namespace zapper
