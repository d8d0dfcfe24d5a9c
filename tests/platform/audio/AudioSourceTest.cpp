/*
 * These tests play sounds through an AudioSource and check them against a silent backend, which
 * records events such as Play, Stop and Finish instead of making sound. The fixture's tests call
 * the source, run the world in quarter-second frames so that its audio phase moves the sound on,
 * then compare the source's own state with the recorded events. Two tests stand apart from the
 * fixture: one feeds the backend directly to bound its event record, the other loads clips by name
 * through object templates.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"

namespace zapper {
namespace {

constexpr double kFrame = 0.25;
using Kind = AudioEvent::Kind;

// The source is attached while the members initialise, before the constructor body adds the
// modules. The backend can only be fetched after that, so its pointer starts null and the first
// test asserts that it was found.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        AddMediaModules(world);
        backend = SilentAudioBackend::Of(world);
        source.clip = AudioClip::Create("beep", 1.0f);
    }
    World world;
    GameObject& speaker = world.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    SilentAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    ASSERT_NE(backend, nullptr);
    source.Play();
    world.RunFrames(3, kFrame);
    // Three frames give 0.5, not 0.75, because the first frame after Play only begins the sound.
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);
    // Both events are Play: a restart records no Stop in between, and the list of playing clips
    // below still holds "beep" once, not twice.
    ASSERT_EQ(backend->events().size(), 2u);
    EXPECT_EQ(backend->events()[1].kind, Kind::Play);
    EXPECT_EQ(backend->Playing(), std::vector<std::string>{"beep"});
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthOverPitchOfUnscaledTime) {
    // A 1 s clip; the first audio phase after Play is where the sound begins.
    struct Case {
        float pitch;
        float timeScale;
        int framesUntilOver;
    };
    // The frame count is 1 to begin the sound plus 1 s / pitch / 0.25 s. Pitch 2 gives 1 + 2 = 3
    // and pitch 0.5 gives 1 + 8 = 9. The time scale does not enter into it: even at scale 0 the
    // clip ends after 5 frames.
    for (Case c : {Case{1, 1, 5}, Case{2, 1, 3}, Case{1, 0, 5}, Case{0.5f, 3, 9}}) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        source.pitch = c.pitch;
        world.clock.timeScale = c.timeScale;
        // Clearing per row lets the count below mean exactly one Play and one Finish.
        backend->ClearEvents();
        source.Play();
        // Stopping one frame short pins the end to a single frame rather than to "some time
        // before".
        world.RunFrames(c.framesUntilOver - 1, kFrame);
        EXPECT_TRUE(source.isPlaying());
        world.RunFrames(1, kFrame);
        EXPECT_FALSE(source.isPlaying());
        ASSERT_EQ(backend->events().size(), 2u);
        EXPECT_EQ(backend->events()[1].kind, Kind::Finish);
        EXPECT_TRUE(backend->Playing().empty());
    }
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndStopEndsIt) {
    source.loop = true;
    source.Play();
    world.RunFrames(12, kFrame);
    EXPECT_TRUE(source.isPlaying());
    // Eleven of the twelve frames move the sound, 2.75 s in all, and the reported time wraps at
    // the 1 s length to 0.75. This differs from an Animation clip, whose time runs on across
    // cycles.
    EXPECT_FLOAT_EQ(source.time(), 0.75f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // The two completed laps add no events; there is just the Play and the Stop.
    ASSERT_EQ(backend->events().size(), 2u);
    EXPECT_EQ(backend->events()[1].kind, Kind::Stop);
    EXPECT_EQ(backend->events()[1].clip, "beep");
}

TEST_F(AudioSourceTest, MuteSilencesWithoutChangingTheVolume) {
    source.volume = 0.4f;
    source.mute = true;
    source.Play();
    ASSERT_EQ(backend->events().size(), 1u);
    // Mute travels beside the volume instead of zeroing it, so the 0.4 survives to be heard again
    // after unmuting. A muted source still counts as playing.
    EXPECT_TRUE(backend->events()[0].params.mute);
    EXPECT_FLOAT_EQ(backend->events()[0].params.volume, 0.4f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(backend->Audible().empty());

    source.mute = false;
    world.RunFrames(1, kFrame);  // settings reach the device in the audio phase
    EXPECT_EQ(backend->Audible(), std::vector<std::string>{"beep"});
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
}

TEST_F(AudioSourceTest, GoingInactiveStopsTheSourceAndAnInactiveOneDoesNotPlay) {
    source.Play();
    speaker.SetActive(false);
    // The stop happens within SetActive itself, with no frame run in between.
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(backend->events().size(), 2u);
    EXPECT_EQ(backend->events()[1].kind, Kind::Stop);

    CapturingLogSink log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can not play a disabled audio source"), 1);
    // The refused Play leaves a warning but never reaches the backend, so the count stays at two.
    EXPECT_EQ(backend->events().size(), 2u);
}

TEST(SilentAudioBackendTest, AnHourOfSoundsKeepsOnlyTheLatestInTheSameRoom) {
    // A headless run plays for hours: its record of sounds must not grow.
    SilentAudioBackend backend;
    // The capacity is taken before the first event, so the equality below shows that the room is
    // there from the start and that 20,000 events never made it grow.
    const size_t room = backend.events().capacity();
    AudioClip clip;
    clip.name = "attack";
    for (uint32_t i = 1; i <= 10'000; ++i) {
        const ObjectId voice{i, 1};
        backend.Start(voice, clip, {});
        backend.Finish(voice);
    }
    const auto& events = backend.events();
    ASSERT_LE(events.size(), SilentAudioBackend::kKeptEvents);
    // The record may be anywhere from half full to full, which leaves the backend free to drop old
    // events in blocks rather than one at a time.
    ASSERT_GE(events.size(), SilentAudioBackend::kKeptEvents / 2);
    EXPECT_EQ(events.capacity(), room);
    EXPECT_EQ(events.back().kind, Kind::Finish);
    EXPECT_EQ(events.back().voice, (ObjectId{10'000, 1}));
    // The newest Play and Finish are still next to each other, so trimming keeps the order of the
    // latest events.
    EXPECT_EQ(events[events.size() - 2].kind, Kind::Play);
}

TEST(AudioClipContent, ClipsComeFromTheClipTableAndAMissingOneNamesThePlace) {
    World world;  // the game's own content
    AddMediaModules(world);
    world.content().AddTemplate("Good", Json::parse(R"({"name": "Good",
        "components": [{"type": "AudioSource", "clip": "EnemySpeaker", "loop": true}]})"));
    world.content().AddTemplate("Bad", Json::parse(R"({"name": "Bad",
        "components": [{"type": "AudioSource", "clip": "NoSuchClip"}]})"));

    GameObject* good = world.Instantiate("Good");
    ASSERT_NE(good, nullptr);
    const AudioClipRef& clip = good->GetComponent<AudioSource>()->clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "EnemySpeaker");
    EXPECT_GT(clip->length, 0);

    // The sink starts after the good template has loaded, and the single entry expected below
    // belongs to the bad one.
    CapturingLogSink log;
    // A bad field refuses the whole object: Instantiate returns null and logs the reason instead
    // of handing back a source without a clip.
    EXPECT_EQ(world.Instantiate("Bad"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    // The message must lead an author from the template, through the component and field, to the
    // table where the name was looked up.
    for (const char* part : {"Bad.json", "component 'AudioSource'", "field 'clip'",
                             "unknown audio clip 'NoSuchClip'", "audio/clips.json"})
        EXPECT_NE(message.find(part), std::string::npos) << part << " missing from: " << message;
}

}  // namespace
}  // namespace zapper
