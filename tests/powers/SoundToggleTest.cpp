// The settings panel's sound toggle: the picture of the state it is in, and
// every sound of the sound player muted or unmuted together.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "ui/AudioManager.h"
#include "ui/OnOffUIBtn.h"

namespace zapper {
namespace {

// Builds a sound player with three sounds and a toggle wired to two bare picture objects, then
// calls the toggle's handlers directly. Results are read back from the pictures' active flags and
// from the mute flag of each sound's source.
class SoundToggleTest : public ::testing::Test {
  protected:
    SoundToggleTest() {
        AddMediaModules(world);
        // One entry of three starts muted, so the count tells the states apart: 1 untouched, 3
        // after off, 0 after on.
        world.content().AddTemplate("Sounds", Json::parse(R"({"name": "Sounds", "components": [
            {"type": "AudioManager", "sounds": [
                {"name": "Laser", "clip": "Laser"},
                {"name": "Mute", "clip": "Mute", "mute": true},
                {"name": "EnemySpeaker", "clip": "EnemySpeaker", "loop": true}]}]})"));
        sounds = world.Instantiate("Sounds")->GetComponent<AudioManager>();
        GameObject& toggle = world.CreateObject("Sound Toggle");
        on = &world.CreateObject("Sound On Picture");
        off = &world.CreateObject("Sound Off Picture");
        button = &toggle.AddComponent<OnOffUIBtn>();
        button->btnOn = on;
        button->btnOff = off;
    }
    int MutedCount() const {
        int n = 0;
        for (const Sound& s : sounds->sounds) n += s.source->mute;
        return n;
    }

    World world;
    AudioManager* sounds = nullptr;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    OnOffUIBtn* button = nullptr;
};

TEST_F(SoundToggleTest, OffShowsTheOffPictureAndMutesEverySoundOnUnmutesThemAll) {
    // Started first so that the check on index 2, this sound's place in the template, can tell
    // muting from stopping.
    sounds->Play("EnemySpeaker");
    button->TurnOff();
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_EQ(MutedCount(), 3);
    EXPECT_TRUE(sounds->sounds[2].source->isPlaying());  // muted, not stopped

    // Including the sound whose entry started muted.
    button->TurnOn();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(MutedCount(), 0);
    // Unmuting must leave each source at its entry's own volume.
    for (const Sound& s : sounds->sounds) EXPECT_FLOAT_EQ(s.source->volume, s.volume);
}

TEST_F(SoundToggleTest, TheVibrationHandlersOfTheToggleChangeNothing) {
    button->TurnOnVibrat();
    button->TurnOffVibrat();
    // Both pictures are still active as created, a state that neither TurnOn nor TurnOff leaves
    // behind.
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(MutedCount(), 1);
}

}  // namespace
}  // namespace zapper
