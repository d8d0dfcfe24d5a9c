/*
 * Plays clips through an OpenAL device that writes a wave file, then closes the world and parses
 * that file to measure what was heard. The fixture builds the world but leaves the device shut
 * until a test asks for it, since one test needs the opening to fail. A test starts a voice on an
 * audio source, runs world frames so the backend takes it up, and asks the backend about it by the
 * source's Id. Game time comes from the frames, while the device's file grows in real time, so
 * tests that read the file also sleep.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// OpenAL Soft reads its drivers and configuration once, when the first
// device opens: every test of this program sends its sound to the wave
// writer, a file, so the suite needs no sound card.
fs::path Scratch() {
    // The process id keeps test programs that run at the same time out of each other's folders.
    return fs::temp_directory_path() / ("zapper-openal-" + std::to_string(getpid()));
}

fs::path WaveFile() {
    // The static runs this setup on the first call only. The temporary stream closes at the end of
    // its statement, so the configuration is complete on disk before the environment points to it.
    static const fs::path file = [] {
        fs::path dir = Scratch();
        fs::create_directories(dir);
        std::atexit([] { fs::remove_all(Scratch()); });
        fs::path conf = dir / "alsoft.conf";
        fs::path wav = dir / "out.wav";
        std::ofstream(conf) << "[general]\nchannels = mono\nsample-type = int16\n"
                               "frequency = 22050\n[wave]\nfile = "
                            << wav.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.string().c_str(), 1);
        return wav;
    }();
    return file;
}

int Peak(const PcmSound& sound) {
    // Widening to int first matters for -32768, whose absolute value does not fit an int16_t. A
    // sound without samples peaks at 0.
    int peak = 0;
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

class OpenAlTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "needs OpenAL Soft's wave-file device; the browser's OpenAL has none";
#endif
    }
    OpenAlTest() {
        // The constructor runs before SetUp and the test body, so the environment is in place
        // before a device can open.
        WaveFile();
        world = std::make_unique<World>();  // the game's own content
        AddMediaModules(*world);
    }

    // Opens the wave writer; closing the world finishes its file.
    OpenAlAudioBackend* Open() {
        // Null means the device did not open or another backend is in place, so tests assert on
        // the result before using it.
        if (!UseOpenAlAudio(*world)) return nullptr;
        return dynamic_cast<OpenAlAudioBackend*>(&world->GetModule<AudioModule>()->backend());
    }
    AudioSource& Speaker(const char* clip) {
        AudioSource& source = world->CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = Assets::Of(*world).Find<AudioClip>(clip);
        return source;
    }
    void Listen(int ms) {
        // Running frames moves game time at once; only a real wait gives the device time to write
        // samples.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Closes the world, which finishes the device's file, and reads what it heard.
    PcmSound Heard() {
        // The world has to go before the file is read. References from Speaker() die with it, so
        // tests query their sources before calling this.
        world.reset();
        std::ifstream in(WaveFile(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return ParseWav(bytes.str(), WaveFile().string());
    }

    std::unique_ptr<World> world;
};

TEST_F(OpenAlTest, PlaysAClipByNameUntilTheGameEndsIt) {
    OpenAlAudioBackend* backend = Open();
    ASSERT_NE(backend, nullptr);
    AudioSource& laser = Speaker("Laser");
    ASSERT_NE(laser.clip, nullptr);
    laser.Play();
    world->RunFrames(1, kFrame);
    EXPECT_TRUE(backend->IsSounding(laser.Id()));
    EXPECT_EQ(backend->bufferCount(), 1);
    Listen(300);
    // The game ends the voice by the clip's length (0.6 s): its source goes.
    world->RunFrames(40, kFrame);
    // 1 + 40 frames make 41/60 s, about 0.68 s of game time, which is past the clip's 0.6 s.
    EXPECT_FALSE(laser.isPlaying());
    EXPECT_FALSE(backend->IsSounding(laser.Id()));
    // A gain of -1 says there is no voice at all, unlike the 0 of a muted one.
    EXPECT_EQ(backend->Gain(laser.Id()), -1);

    PcmSound heard = Heard();
    // 2205 samples are a tenth of a second at 22050 Hz mono, well under the 300 ms waited, so a
    // slow start does not fail the test.
    EXPECT_GT(heard.samples.size(), 22050u / 10);
    EXPECT_GT(Peak(heard), 2000) << "the device wrote silence";
}

TEST_F(OpenAlTest, AMutedVoiceKeepsPlayingUnheard) {
    OpenAlAudioBackend* backend = Open();
    ASSERT_NE(backend, nullptr);
    AudioSource& siren = Speaker("EnemySpeaker");
    siren.loop = true;
    siren.mute = true;
    siren.Play();
    world->RunFrames(1, kFrame);
    EXPECT_TRUE(backend->IsSounding(siren.Id()));
    EXPECT_EQ(backend->Gain(siren.Id()), 0);
    Listen(200);
    // 200 frames are about 3.3 s.
    world->RunFrames(200, kFrame);  // past the clip's 2 s: a loop goes on
    EXPECT_TRUE(backend->IsSounding(siren.Id()));

    PcmSound heard = Heard();
    // An empty file would also have a low peak; this makes sure that silence was really written.
    EXPECT_GT(heard.samples.size(), 22050u / 20);
    EXPECT_LT(Peak(heard), 100) << "a muted voice was heard";
}

TEST_F(OpenAlTest, UnmutingGivesTheVoiceItsVolumeBack) {
    OpenAlAudioBackend* backend = Open();
    ASSERT_NE(backend, nullptr);
    AudioSource& siren = Speaker("EnemySpeaker");
    siren.volume = 0.6f;
    siren.mute = true;
    siren.Play();
    world->RunFrames(1, kFrame);
    EXPECT_EQ(backend->Gain(siren.Id()), 0);
    siren.mute = false;
    // The changed mute flag reaches the voice in the next frame, whereas Stop() below is checked
    // without one.
    world->RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(backend->Gain(siren.Id()), 0.6f);
    siren.Stop();
    EXPECT_FALSE(backend->IsSounding(siren.Id()));
    EXPECT_EQ(backend->Gain(siren.Id()), -1);
}

TEST_F(OpenAlTest, ADeviceThatCannotOpenWarnsOnceAndTheGamePlaysOnSilently) {
    CapturingLogSink log;
    EXPECT_FALSE(UseOpenAlAudio(*world, "No Such Device"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].message.find("without sound"), std::string::npos);
    SilentAudioBackend* silent = SilentAudioBackend::Of(*world);
    ASSERT_NE(silent, nullptr);
    AudioSource& laser = Speaker("Laser");
    laser.Play();
    world->RunFrames(1, kFrame);
    EXPECT_EQ(silent->Playing(), std::vector<std::string>{"Laser"});
    // Still one entry: playing on the silent backend adds no further warning.
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
}  // namespace zapper
