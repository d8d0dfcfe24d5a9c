// Attacks and contacts: an ally's attack on a hostile robot, the target's tag
// read when the wait ends, the first attack to finish ending the others, the
// "Ocean", and robots that touch the player without being hostile.
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace zapper::testing {
namespace {

using AttackTest = RobotWorld;

// The match is on the whole name, so an object whose name merely contains the text is not counted.
int CountNamed(World& world, const std::string& name) {
    int n = 0;
    for (GameObject* o : world.AllObjects())
        if (o->name() == name) ++n;
    return n;
}

TEST_F(AttackTest, AnAllyDestroysAHostileRobotItTouchesAndLeavesAHitEffectForASecond) {
    TvNormal& ally = Spawn("TvNormal", {0, 1, -20}, {{"status", "Ally"}});
    // Held as a Ref because the object goes away during the test: the Ref then turns false, which
    // is what RunUntil polls. A plain reference would dangle.
    Ref<GameObject> hostile = &Spawn("TvNormal", {2.5f, 1, -20}, {{"speed", 0}}).gameObject();
    int frames = RunUntil([&] { return !hostile; }, 300);
    ASSERT_TRUE(!hostile) << "not destroyed after " << frames << " frames";
    // About 0.5 s of walking (1.5 units at 3 units/s), then 0.6 s of attack.
    EXPECT_NEAR(frames, 30 + 36, 6);
    EXPECT_EQ(CountNamed(world, "HitEffect"), 1);
    std::vector<std::string> sounds = Played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "attack"), 1);
    EXPECT_TRUE(ally.anim->IsPlaying("Idle"));
    EXPECT_EQ(ally.RunningRoutineCount(), 0u);
    // The effect lives for one second, 60 frames at 60 frames a second; the extra frame takes the
    // check past that limit.
    world.RunFrames(61);
    EXPECT_EQ(CountNamed(world, "HitEffect"), 0);
}

enum class Meanwhile { Nothing, TurnedAlly, Killed, Destroyed, TaggedBoss };

// targetDestroyed tells only that the object is gone at the end, whether the hit or the test
// itself removed it.
struct TagCase {
    const char* name;
    Meanwhile change;
    bool targetDestroyed;
    bool logsNoObject;
};

class TargetTagTest : public RobotWorld, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TargetTagTest, TheHitDependsOnTheTargetsTagWhenTheWaitEnds) {
    const TagCase& c = GetParam();
    // Both robots have speed 0 and stand 10 units apart, so no contact starts an attack and the
    // one under test is the one started by hand below.
    TvNormal& ally = Spawn("TvNormal", {0, 1, -20}, {{"status", "Ally"}, {"speed", 0}});
    TvNormal& target = Spawn("TvNormal", {10, 1, -20}, {{"speed", 0}});
    world.RunFrames(1);
    Ref<GameObject> targetObject = &target.gameObject();
    CapturingLogSink log;
    ally.StartCoroutine(ally.AttackAction(targetObject));
    EXPECT_TRUE(ally.anim->IsPlaying("Attack"));
    // The change falls inside the wait: 0.6 s is 36 frames, 10 pass before it and 30 after, so the
    // attack ends 4 frames before the checks.
    world.RunFrames(10);
    switch (c.change) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::TurnedAlly:
            target.status = Status::Ally;
            target.AllStatus();
            break;
        case Meanwhile::Killed:
            target.Dead();
            break;
        case Meanwhile::Destroyed:
            Destroy(targetObject.Get());
            break;
        // The tag claims a boss but the object is still a TvNormal. The attack has to get past the
        // failed component lookup: the target survives, nothing is logged and the ally still
        // returns to Idle.
        case Meanwhile::TaggedBoss:
            target.SetRobotTag("Boss");
            break;  // no Boss component
    }
    world.RunFrames(30);  // the wait is 0.6 s in all
    EXPECT_EQ(!targetObject, c.targetDestroyed);
    EXPECT_EQ(log.Contains(LogLevel::Info, "No object"), c.logsNoObject);
    // This separates a real hit from a mere removal: in the Destroyed case the target is gone too,
    // but no effect may appear.
    EXPECT_EQ(CountNamed(world, "HitEffect"), c.change == Meanwhile::Nothing ? 1 : 0);
    EXPECT_TRUE(ally.anim->IsPlaying("Idle"));
    EXPECT_EQ(ally.RunningRoutineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetTagTest,
    ::testing::Values(TagCase{"StillHostile", Meanwhile::Nothing, true, false},
                      TagCase{"TurnedAlly", Meanwhile::TurnedAlly, false, false},
                      TagCase{"Killed", Meanwhile::Killed, false, false},
                      TagCase{"Destroyed", Meanwhile::Destroyed, true, true},
                      TagCase{"BossTagWithoutBoss", Meanwhile::TaggedBoss, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttackTest, TheFirstAttackToFinishEndsTheOthers) {
    TvNormal& ally = Spawn("TvNormal", {0, 1, -20}, {{"status", "Ally"}, {"speed", 0}});
    Ref<GameObject> first = &Spawn("TvNormal", {10, 1, -20}, {{"speed", 0}}).gameObject();
    Ref<GameObject> second = &Spawn("TvNormal", {-10, 1, -20}, {{"speed", 0}}).gameObject();
    world.RunFrames(1);
    // Counting from here, the first attack ends at frame 36. The second starts at frame 20 and
    // would end at frame 56, but the checks at frame 40 already find it stopped with 16 frames to
    // go.
    ally.StartCoroutine(ally.AttackAction(first));
    world.RunFrames(20);
    ally.StartCoroutine(ally.AttackAction(second));
    ally.Dead();  // a pending StopAnimation ends with them; the attacks go on
    // Two attacks and the StopAnimation that Dead started.
    EXPECT_EQ(ally.RunningRoutineCount(), 3u);
    world.RunFrames(20);
    EXPECT_FALSE(first);
    EXPECT_EQ(ally.RunningRoutineCount(), 0u);
    // This runs to frame 100, well past frame 56, so a second attack that had survived would have
    // destroyed its target by now.
    world.RunFrames(60);
    EXPECT_TRUE(second);
    EXPECT_TRUE(ally.anim->IsPlaying("Idle"));  // the pending stop never came
}

class OceanTest : public RobotWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(OceanTest, TouchingTheOceanDestroysARobotWhateverItsMood) {
    GameObject& ocean = world.CreateObject("Ocean");
    ocean.SetTag("Ocean");
    ocean.transform().SetPosition({40, 0.5f, -40});
    ocean.transform().SetLocalScale({6, 1, 6});
    ocean.AddComponent<BoxCollider>();
    std::string mood = GetParam();
    // With speed 0 the robot cannot walk to the Ocean; it starts straight above it and drops onto
    // it.
    TvNormal& robot = Spawn("TvNormal", {40, 3, -40},
                            {{"speed", 0}, {"status", mood == "Dead" ? "Enemy" : mood}});
    world.RunFrames(1);
    // Dead is not passed as a starting status: the robot spawns as an Enemy, lives one frame and
    // is then killed.
    if (mood == "Dead") robot.Dead();
    Ref<GameObject> object = &robot.gameObject();
    int frames = RunUntil([&] { return !object; }, 120);
    EXPECT_FALSE(object) << "still there after " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Moods, OceanTest,
                         ::testing::Values("Enemy", "Ally", "Neutral", "Stun", "Dead"));

TEST_F(AttackTest, ARobotThatIsNotHostileTouchesThePlayerWithoutEffect) {
    // randomPos is the spot where the player stands, which draws the neutral robot from z -3 into
    // the player.
    Spawn("TvNormal", {0, 1, -3}, {{"status", "Neutral"}, {"randomPos", {0, 1, 0}}});
    Spawn("TvNormal", {0, 1, 3}, {{"status", "Stun"}});
    int frames = RunUntil([&] { return events->lose > 0; }, 240);
    // A result equal to the limit means that the condition never held in the 240 frames, or 4
    // seconds.
    EXPECT_EQ(frames, 240);
    EXPECT_EQ(events->lose, 0);
}

}  // namespace
}  // namespace zapper::testing
