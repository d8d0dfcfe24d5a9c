/*
 * Drives the sound player by name and checks the result twice: on the audio sources it made and on
 * the silent backend, which records what was started and stopped. The fixture gives each test a
 * new world holding four short clips and one player built from a small inline table. The last test
 * leaves that table aside and checks the game's own "AudioManager" template in a world of its own.
 */
#include <gtest/gtest.h>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Assets.h"
#include "ui/AudioManager.h"

namespace zapper {
namespace {

using Kind = AudioEvent::Kind;

// A sound player built from a small table; "hit" is listed twice.
class AudioManagerTest : public ::testing::Test {
  protected:
    // The table names its clips by string, so the clips are registered before the template is
    // instantiated. Each lasts one second, which the timing in the tests relies on.
    AudioManagerTest() {
        AddMediaModules(world);
        backend = SilentAudioBackend::Of(world);
        Assets& assets = Assets::Of(world);
        for (const char* clip : {"hit-a", "hit-b", "hum", "quiet"})
            assets.Add(AudioClip::Create(clip, 1.0f));
        world.content().AddTemplate("Sounds", Json::parse(R"({"name": "Sounds", "components": [
            {"type": "AudioManager", "sounds": [
                {"name": "hit", "clip": "hit-a", "volume": 0.5, "pitch": 1.5},
                {"name": "hum", "clip": "hum", "loop": true},
                {"name": "hit", "clip": "hit-b"},
                {"name": "quiet", "clip": "quiet", "mute": true}]}]})"));
        // A failed instantiation leaves `manager` null, so every test on this fixture asserts it
        // before use.
        GameObject* object = world.Instantiate("Sounds");
        manager = object ? object->GetComponent<AudioManager>() : nullptr;
    }
    // `entry` is the place in the table: 0 and 2 are the two "hit" entries, 1 is "hum", 3 is
    // "quiet". The source exists only once Awake has run.
    AudioSource& Source(size_t entry) { return *manager->sounds.at(entry).source; }

    World world;
    SilentAudioBackend* backend = nullptr;
    AudioManager* manager = nullptr;
};

// Awake adds the sources while walking the table, so source i must belong to entry i.
TEST_F(AudioManagerTest, EachEntryGetsASourceOfItsOwnWithTheEntrysValues) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(AudioManager::intance.Get(), manager);
    auto sources = manager->gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 4u);
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(manager->sounds[i].source.Get(), sources[i]);
        EXPECT_EQ(sources[i]->clip, manager->sounds[i].clip);
    }
    EXPECT_FLOAT_EQ(Source(0).volume, 0.5f);
    EXPECT_FLOAT_EQ(Source(0).pitch, 1.5f);
    EXPECT_TRUE(Source(1).loop);
    EXPECT_TRUE(Source(3).mute);
    EXPECT_FALSE(Source(0).isPlaying());

    // The latest sound player is the registered one.
    GameObject* second = world.Instantiate("Sounds");
    ASSERT_NE(second, nullptr);
    // No frame has run since the second Instantiate, so registration has to happen in Awake, not
    // later.
    EXPECT_EQ(AudioManager::intance.Get(), second->GetComponent<AudioManager>());
}

TEST_F(AudioManagerTest, AMissingNameWarnsOncePerCallAndChangesNothing) {
    ASSERT_NE(manager, nullptr);
    // Capturing starts after the fixture's setup, so the total of three entries below is exactly
    // these three calls: two for "Hit", one for "nope".
    CapturingLogSink log;
    manager->Play("Hit");  // names are case-sensitive
    manager->Play("Hit");
    manager->Stop("nope");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound: Hit not found!"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound: nope not found!"), 1);
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_TRUE(backend->events().empty());
    for (const Sound& s : manager->sounds) EXPECT_FALSE(s.source->isPlaying());
}

TEST_F(AudioManagerTest, OnlyTheFirstEntryOfANameIsPlayedOrStopped) {
    ASSERT_NE(manager, nullptr);
    manager->Play("hit");
    // Play("hit") can reach entry 0 only, so entry 2 is started through its source. The backend
    // then holds three events: start hit-a, start hit-b, stop hit-a.
    Source(2).Play();  // the shadowed entry, started by hand
    manager->Stop("hit");
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_TRUE(Source(2).isPlaying());
    ASSERT_EQ(backend->events().size(), 3u);
    EXPECT_EQ(backend->events()[0].clip, "hit-a");
    EXPECT_FLOAT_EQ(backend->events()[0].params.volume, 0.5f);
    EXPECT_EQ(backend->events()[2].kind, Kind::Stop);
    EXPECT_EQ(backend->events()[2].clip, "hit-a");
}

TEST_F(AudioManagerTest, ASoundNeverOverlapsItself) {
    ASSERT_NE(manager, nullptr);
    manager->Play("hum");
    // Ten frames of 0.05 s put the one-second clip at its middle, so a time of 0 after the second
    // Play can only come from a restart.
    world.RunFrames(10, 0.05);
    manager->Play("hum");
    EXPECT_FLOAT_EQ(Source(1).time(), 0);
    EXPECT_EQ(backend->Playing(), std::vector<std::string>{"hum"});
    manager->Stop("hum");
    EXPECT_TRUE(backend->Playing().empty());
}

TEST_F(AudioManagerTest, MutedSoundsStartUnheardAndUnmutingMakesThemHeard) {
    ASSERT_NE(manager, nullptr);
    // Muting comes before Play: the flag must already be on the source when the sound starts, and
    // it must not keep the sound from starting. Both sounds therefore count as playing while none
    // is audible.
    manager->OnOffAllSound(true);
    manager->Play("hit");
    manager->Play("hum");
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_TRUE(backend->events()[0].params.mute);
    world.RunFrames(1);
    EXPECT_TRUE(backend->Audible().empty());
    EXPECT_EQ(backend->Playing().size(), 2u);

    // Both sounds are already running, so no new Play carries the changed flag; a frame passes
    // before the backend is asked again.
    manager->OnOffAllSound(false);
    world.RunFrames(1);
    EXPECT_EQ(backend->Audible(), (std::vector<std::string>{"hit-a", "hum"}));
    // Every entry is unmuted, the one the table started muted too; volumes stay.
    for (const Sound& s : manager->sounds) {
        // The flag is kept in two places, the table entry and its source, and both have to change.
        EXPECT_FALSE(s.mute);
        EXPECT_FALSE(s.source->mute);
    }
    EXPECT_FLOAT_EQ(Source(0).volume, 0.5f);
}

// The game's own sound table: every name the game plays is there, and each
// plays without a warning.
TEST(AudioManagerContent, TheTemplateHoldsEverySoundOfTheGame) {
    World world;
    AddMediaModules(world);
    // Installed before the template is instantiated, so the final check for an empty log covers
    // building the player as well as playing every sound.
    CapturingLogSink log;
    GameObject* object = world.Instantiate("AudioManager");
    ASSERT_NE(object, nullptr) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    auto* manager = object->GetComponent<AudioManager>();
    ASSERT_NE(manager, nullptr);

    std::vector<std::string> names = {
        "lose",           "win",       "attack",       "default",       "ally",     "neture",
        "Crazy",          "stun",      "EnemySpeaker", "summon",        "boss_die", "Laser",
        "WinPush",        "bigger",    "smaller",      "SwitchChannel", "on_off",   "Mute",
        "CreatBlackHold", "Explosion", "NoTarget",     "music"};
    for (int i = 1; i <= 8; ++i) names.push_back("RobotDead" + std::to_string(i));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Takes the first match, the same entry that Play(name) will find.
        auto it = std::find_if(manager->sounds.begin(), manager->sounds.end(),
                               [&](const Sound& s) { return s.name == name; });
        ASSERT_NE(it, manager->sounds.end());
        ASSERT_NE(it->clip, nullptr);
        EXPECT_GT(it->clip->length, 0);
        EXPECT_EQ(it->loop, name == "EnemySpeaker" || name == "music");
        manager->Play(name);
        EXPECT_TRUE(it->source->isPlaying());
    }
    // 22 names and RobotDead1 to RobotDead8 make 30. As every name was found above, equal sizes
    // mean the table has no extra or doubled entry.
    EXPECT_EQ(manager->sounds.size(), names.size());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace zapper
