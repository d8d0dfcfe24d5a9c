/*
 * These tests drive an Animation component through a World in fixed frames and read the outcome
 * back from the per-clip state: its time, speed, length and loop flag. Most share a fixture with
 * one robot that owns a looping and a non-looping clip. Each of those tests calls Play, lets
 * RunFrames move the time on, then checks what is playing and how far it has got. The last test
 * builds the same kind of component from a JSON template instead.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"

namespace zapper {
namespace {

// Frames of a quarter second keep every sum of times exact.
constexpr double kFrame = 0.25;

// Members initialise in declaration order, so the world must stay first: the robot is created in
// it and the component is attached to the robot. The constructor body runs after that, so the
// modules are added to a world that already holds the component.
class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        AddMediaModules(world);
        anim.AddClip({"Idle", 1.0f, true});
        anim.AddClip({"Attack", 0.5f, false});
    }
    World world;
    GameObject& robot = world.CreateObject("Robot");
    Animation& anim = robot.AddComponent<Animation>();
};

TEST_F(AnimationTest, PlayStopsTheOthersButDoesNotRewindAPlayingClip) {
    EXPECT_FALSE(anim.Play("Walk"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.state("Walk"), nullptr);

    ASSERT_TRUE(anim.Play("Idle"));
    world.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0.5f);
    ASSERT_TRUE(anim.Play("Idle"));
    // Two frames of 0.25 s gave 0.5, and a second Play of the same clip must keep that time.
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0.5f);

    // An unknown name leaves the playing clip alone.
    EXPECT_FALSE(anim.Play("Walk"));
    EXPECT_TRUE(anim.IsPlaying("Idle"));

    ASSERT_TRUE(anim.Play("Attack"));
    EXPECT_TRUE(anim.IsPlaying("Attack"));
    EXPECT_FALSE(anim.IsPlaying("Idle"));
    // Starting another clip also rewinds the one it replaces, here from 0.5 to 0.
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
}

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAndRewindsAtItsEnd) {
    anim.Play("Attack");
    world.RunFrames(1, kFrame);
    EXPECT_TRUE(anim.IsPlaying("Attack"));
    EXPECT_FLOAT_EQ(anim.state("Attack")->time, 0.25f);
    // The second frame brings the time to 0.5, exactly the clip's length, which already counts as
    // the end.
    world.RunFrames(1, kFrame);
    EXPECT_FALSE(anim.IsPlaying("Attack"));
    EXPECT_FLOAT_EQ(anim.state("Attack")->time, 0);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationTest, ALoopingClipsTimeRunsOnAcrossCycles) {
    anim.Play("Idle");
    world.RunFrames(6, kFrame);
    EXPECT_TRUE(anim.IsPlaying("Idle"));
    // Six frames give 1.5 on a clip of length 1: the time is not wrapped, so the position within
    // the cycle needs the fmod below.
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 1.5f);
    EXPECT_FLOAT_EQ(std::fmod(anim.state("Idle")->time, anim.state("Idle")->length), 0.5f);
}

TEST_F(AnimationTest, StopRewindsEveryClip) {
    anim.Play("Idle");
    world.RunFrames(3, kFrame);
    anim.Stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
    // Further frames show that the clock has stopped too, not just that the time was reset once.
    world.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
}

TEST_F(AnimationTest, SpeedAndTheTimeScaleSetTheRate) {
    struct Case {
        float speed;
        float timeScale;
        float timeAfterTwoFrames;
    };
    // The expected time is 2 frames * 0.25 * speed * time scale, so speed 2 at scale 0.5 gives
    // 0.5. Speed 2 at scale 1 lands on 1.0, the loop's full length, and stays there unwrapped.
    for (Case c :
         {Case{1, 1, 0.5f}, Case{2, 1, 1.0f}, Case{0, 1, 0}, Case{2, 0.5f, 0.5f}, Case{1, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", time scale " << c.timeScale);
        // Without this Stop, Play would keep the time reached in the previous row.
        anim.Stop();
        anim.Play("Idle");
        anim.state("Idle")->speed = c.speed;
        world.clock.timeScale = c.timeScale;
        world.RunFrames(2, kFrame);
        EXPECT_FLOAT_EQ(anim.state("Idle")->time, c.timeAfterTwoFrames);
    }
}

TEST_F(AnimationTest, ADisabledPlayerOrAnInactiveObjectStandsStill) {
    anim.Play("Idle");
    anim.SetEnabled(false);
    world.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
    anim.SetEnabled(true);
    robot.SetActive(false);
    world.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0);
    // No new Play is needed: the clip was only held, and it moves on from 0 to 0.5 once the object
    // is active again.
    robot.SetActive(true);
    world.RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(anim.state("Idle")->time, 0.5f);
}

TEST(AnimationContent, ClipsComeFromTheSceneAndTheDefaultClipPlaysAtOnce) {
    World world;
    AddMediaModules(world);
    world.content().AddTemplate("Robot", Json::parse(R"({
        "name": "Robot",
        "components": [{"type": "Animation", "clip": "Idle",
                        "clips": [{"name": "Idle", "length": 2, "loop": true},
                                  {"name": "Attack", "length": 0.6}]}]})"));
    GameObject* robot = world.Instantiate("Robot");
    ASSERT_NE(robot, nullptr);
    auto* anim = robot->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 2);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->state("Idle")->length, 2);
    EXPECT_TRUE(anim->state("Idle")->loop);
    EXPECT_FLOAT_EQ(anim->state("Attack")->length, 0.6f);
    // The template gives "Attack" no loop field, so this pins the default to false.
    EXPECT_FALSE(anim->state("Attack")->loop);
}

}  // namespace
}  // namespace zapper
