#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Wav.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

TEST(ClipSynthContent, EveryClipOfTheTableIsADistinctAudibleSoundOfItsLength) {
    World world;  // the game's own content
    AddMediaModules(world);
    const Json* table = Assets::Of(world).Document("audio/clips.json");
    ASSERT_NE(table, nullptr);
    std::set<std::vector<int16_t>> seen;
    size_t bytes = 0;
    for (auto& [name, entry] : (*table)["clips"].items()) {
        SCOPED_TRACE(name);
        AudioClipRef clip = Assets::Of(world).Find<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->layers.empty()) << "every sound has its own recipe";
        std::vector<int16_t> samples = SynthesiseClip(*clip);
        EXPECT_EQ(samples.size(), size_t(std::lround(clip->length * kClipSampleRate)));
        EXPECT_GT(Peak(samples), 20000);
        // Two names sounding the same would be a copy-and-paste slip.
        EXPECT_TRUE(seen.insert(samples).second) << "sounds the same as another clip";
        // The same recipe always makes the same sound, noise included.
        EXPECT_EQ(SynthesiseClip(*clip), samples);
        bytes += samples.size() * 2;
    }
    EXPECT_EQ(seen.size(), 30u);  // the 28 of the game, the no-target cue and the music
    EXPECT_LT(bytes, 2u << 20);   // what the sound device holds, all clips together
}

TEST(ClipSynth, AClipWithoutLayersSoundsItsTone) {
    for (float tone : {220.0f, 880.0f}) {
        SCOPED_TRACE(tone);
        AudioClipRef clip = AudioClip::Create("beep", 0.5f, tone);
        std::vector<int16_t> samples = SynthesiseClip(*clip, 8000);
        ASSERT_EQ(samples.size(), 4000u);
        int crossings = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        // Two crossings a period over half a second.
        EXPECT_NEAR(crossings, tone, tone * 0.05);
    }
}

std::string Le16(int v) {
    return {char(v & 0xff), char((v >> 8) & 0xff)};
}
std::string Le32(uint32_t v) {
    return Le16(int(v & 0xffff)) + Le16(int(v >> 16));
}
std::string Wav(int format, int channels, int rate, int bits, const std::string& data,
                uint32_t dataSize) {
    std::string fmt = Le16(format) + Le16(channels) + Le32(uint32_t(rate)) +
                      Le32(uint32_t(rate * channels * bits / 8)) + Le16(channels * bits / 8) +
                      Le16(bits);
    // A chunk the reader must step over, of odd size (padded).
    std::string list = "LIST" + Le32(3) + "abc" + std::string(1, '\0');
    std::string body =
        "WAVE" + std::string("fmt ") + Le32(16) + fmt + list + "data" + Le32(dataSize) + data;
    return "RIFF" + Le32(uint32_t(body.size())) + body;
}

TEST(Wav, WrittenFilesReadBackAndStereoEightBitMixesDownToMono) {
    PcmSound sound{11025, {0, 1000, -1000, 32767, -32768}};
    PcmSound back = ParseWav(WriteWav(sound), "round.wav");
    EXPECT_EQ(back.sampleRate, 11025);
    EXPECT_EQ(back.samples, sound.samples);

    // Two frames: (255, 255) is near full scale, (0, 128) half of negative full scale.
    std::string data = {char(255), char(255), char(0), char(128)};
    PcmSound stereo = ParseWav(Wav(1, 2, 8000, 8, data, 4), "stereo.wav");
    EXPECT_EQ(stereo.sampleRate, 8000);
    EXPECT_EQ(stereo.samples, (std::vector<int16_t>{127 * 256, -64 * 256}));

    // A writer that never came back to fill in the size: the data runs to the end.
    PcmSound open = ParseWav(Wav(1, 1, 8000, 16, Le16(5) + Le16(7), 0xffffffffu), "open.wav");
    EXPECT_EQ(open.samples, (std::vector<int16_t>{5, 7}));
}

TEST(Wav, BrokenFilesNameTheFileAndTheFault) {
    struct Case {
        std::string bytes;
        const char* fault;
    };
    const std::string pcm = Le16(1) + Le16(2);
    for (const Case& c :
         {Case{"", "no RIFF WAVE header"}, Case{"RIFF" + Le32(4) + "AVI ", "no RIFF WAVE header"},
          Case{Wav(3, 1, 8000, 32, pcm, 4), "only integer PCM"},
          Case{Wav(1, 1, 8000, 24, pcm, 4), "only 8- and 16-bit"},
          Case{Wav(1, 1, 0, 16, pcm, 4), "bad sample rate"},
          Case{"RIFF" + Le32(4) + "WAVE" + "data" + Le32(4) + pcm, "no format chunk"}}) {
        SCOPED_TRACE(c.fault);
        try {
            ParseWav(c.bytes, "content/audio/broken.wav");
            ADD_FAILURE() << "read without complaint";
        } catch (const ContentError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("content/audio/broken.wav"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

class ClipFileTest : public ::testing::Test {
  protected:
    ClipFileTest() {
        fs::create_directories(root / "audio");
        Write("audio/clips.json", R"({"clips": {
            "Short": {"length": 0.5, "file": "short.wav"},
            "Missing": {"length": 0.5, "file": "missing.wav"},
            "Escape": {"length": 0.5, "file": "../short.wav"},
            "BadLayer": {"length": 0.5, "layers": [{"wave": "sine", "pitch": 3}]}}})");
        // 0.25 s of a constant level at 8 kHz: read, resampled and padded to 0.5 s.
        PcmSound sound{8000, std::vector<int16_t>(2000, 1234)};
        Write("audio/short.wav", WriteWav(sound));
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // A folder made afresh for each test: ctest runs this fixture's tests
    // side by side, and one test's clean-up must not take the other's files.
    // (Not named after the process: in the browser build every one is 42.)
    zapper::testing::TempFolder scratch;
    fs::path root = scratch.path();
};

TEST_F(ClipFileTest, AClipFromAFileKeepsTheTableLength) {
    World world(root.string());
    AddMediaModules(world);
    AudioClipRef clip = Assets::Of(world).Find<AudioClip>("Short");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->pcm.samples.size(), 2000u);
    std::vector<int16_t> samples = SynthesiseClip(*clip, 16000);
    ASSERT_EQ(samples.size(), 8000u);
    EXPECT_EQ(samples[0], 1234);
    EXPECT_EQ(samples[3990], 1234);
    EXPECT_EQ(samples[4010], 0);
    EXPECT_EQ(samples[7999], 0);
}

TEST_F(ClipFileTest, BadFileEntriesNameTheClipAndTheField) {
    World world(root.string());
    AddMediaModules(world);
    struct Case {
        const char* clip;
        const char* text;
    };
    for (Case c : {Case{"Missing", "missing.wav"}, Case{"Escape", "inside content/audio"},
                   Case{"BadLayer", "pitch"}}) {
        SCOPED_TRACE(c.clip);
        try {
            Assets::Of(world).Find<AudioClip>(c.clip);
            ADD_FAILURE() << "loaded without complaint";
        } catch (const ContentError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("clips.json"), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("clips.") + c.clip), std::string::npos) << message;
            EXPECT_NE(message.find(c.text), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace zapper
