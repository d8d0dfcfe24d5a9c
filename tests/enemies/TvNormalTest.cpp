// The TV robot: the mood table, the channel switch's draw and transition,
// turning and walking, killing and switching on, and the allies' target rule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RobotWorld.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace zapper::testing {
namespace {

// Where a mood is expected to point the robot: at the player, at its own randomPos, or still at
// the point it had before the mood was applied.
enum class Target { Player, Wander, Unchanged };

// One row of expected results after AllStatus. The test spawns its robot with speed 2, so a
// speedFactor of 1.5 stands for a final speed of 3.
struct MoodCase {
    Status status;
    Target target;
    const char* sound;
    float speedFactor;  // × defaultSpeed
    const char* face;
    const char* tag;
    float idleRate;
};

class MoodTableTest : public RobotWorld, public ::testing::WithParamInterface<MoodCase> {};

// Puts the robot into a state that no row describes and then applies the mood, so a matching
// target, speed or tag must have been written by AllStatus and cannot be left over from the spawn.
TEST_P(MoodTableTest, AllStatusAppliesTheRowOfTheCurrentMood) {
    const MoodCase& c = GetParam();
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 2}, {"randomPos", {7, 1, -9}}});
    world.RunFrames(1);
    // The player moves after the robot has started, so a row that targets the player passes only
    // if AllStatus reads the position at the moment of the call.
    player->transform().SetPosition({1, 1, -2});
    // This point is neither the player's position nor randomPos, so the Unchanged row can be told
    // from the other two.
    const Vector3 before(9, 9, 9);
    robot.ChangeStatus(before, 0.5f, 0, "Untagged");
    // Empties the record of started sounds. Otherwise those of the spawn and the first frame would
    // appear in the comparison below, which expects exactly one name.
    Played();

    robot.status = c.status;
    robot.AllStatus();
    Vector3 expected = c.target == Target::Player   ? Vector3(1, 1, -2)
                       : c.target == Target::Wander ? Vector3(7, 1, -9)
                                                    : before;
    EXPECT_EQ(robot.GetTargetPoint(), expected);
    EXPECT_EQ(Played(), std::vector<std::string>{c.sound});
    EXPECT_FLOAT_EQ(robot.speed, 2 * c.speedFactor);
    EXPECT_EQ(FaceOf(robot), c.face);
    EXPECT_TRUE(robot.CompareTag(c.tag)) << robot.tag();
    EXPECT_FLOAT_EQ(robot.anim->state("Idle")->speed, c.idleRate);
}

INSTANTIATE_TEST_SUITE_P(
    Moods, MoodTableTest,
    ::testing::Values(
        MoodCase{Status::Enemy, Target::Player, "default", 1, "Face_Enemy", "Enemy", 2},
        MoodCase{Status::Ally, Target::Unchanged, "ally", 1.5f, "Face_Ally", "Ally", 3},
        MoodCase{Status::Neutral, Target::Wander, "neture", 1, "Face_Neutral", "Neutral", 2},
        MoodCase{Status::Crazy, Target::Player, "Crazy", 2, "Face_Crazy", "Enemy", 4},
        MoodCase{Status::Stun, Target::Wander, "stun", 0, "Face_Stun", "Neutral", 1}),
    [](const auto& info) {
        // The status value serves as an index into the name table, so the rows may only use real
        // enumerators.
        return std::string(EnumNames<Status>::names[size_t(info.param.status)]);
    });

using TvNormalTest = RobotWorld;

// The status is forced to a number that no row has. Sound, tag, speed and face must all keep the
// values the robot got as a hostile one at its start.
TEST_F(TvNormalTest, AStatusOutsideTheTableAppliesNothing) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 2}});
    world.RunFrames(1);
    Played();
    robot.status = Status(7);
    robot.AllStatus();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(robot.CompareTag("Enemy"));
    EXPECT_FLOAT_EQ(robot.speed, 2);
    EXPECT_EQ(FaceOf(robot), "Face_Enemy");
}

// Replaces the sound player by one that knows only "default", so whichever death sound is drawn,
// its lookup fails. The rest of Dead must still run.
TEST_F(TvNormalTest, ASoundMissingFromTheTableOnlyWarnsAndTheRobotDiesAllTheSame) {
    world.content().AddTemplate("FewSounds", Json::parse(R"({"name": "FewSounds", "components": [
        {"type": "AudioManager", "sounds": [{"name": "default", "clip": "default"}]}]})"));
    ASSERT_TRUE(world.Instantiate("FewSounds"));  // the latest sound player is the one used
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 0}});
    world.RunFrames(1);
    // The sink is created after the first frame, so the single entry expected below can only come
    // from Dead.
    CapturingLogSink log;
    robot.Dead();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test. The number that follows RobotDead is drawn at random and is left out.
    EXPECT_EQ(log.Entries()[0].message.rfind("Sound: RobotDead", 0), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, " not found!"));
    EXPECT_TRUE(robot.CompareTag("Dead"));
    EXPECT_EQ(FaceOf(robot), "Face_Dead");
}

struct DrawCase {
    int r;
    int levelIndex;
    Status expected;
};

// RandomStatusFor is static and takes the draw as an argument, so these cases need no world and no
// random state.
class RandomMoodTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomMoodTest, TheDrawMapsToTheMoodTable) {
    EXPECT_EQ(TvNormal::RandomStatusFor(GetParam().r, GetParam().levelIndex), GetParam().expected);
}

// Both ends of each range are listed. On level 1, draws 1 to 10 give Enemy, 11 to 20 Crazy, 21 to
// 40 Stun, 41 to 60 Neutral and 61 to 100 Ally. On level 2 each listed draw gives Ally, even 1 and
// 15, which are Enemy and Crazy on level 1.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RandomMoodTest,
    ::testing::Values(DrawCase{1, 1, Status::Enemy}, DrawCase{10, 1, Status::Enemy},
                      DrawCase{11, 1, Status::Crazy}, DrawCase{20, 1, Status::Crazy},
                      DrawCase{21, 1, Status::Stun}, DrawCase{40, 1, Status::Stun},
                      DrawCase{41, 1, Status::Neutral}, DrawCase{60, 1, Status::Neutral},
                      DrawCase{61, 1, Status::Ally}, DrawCase{100, 1, Status::Ally},
                      DrawCase{10, 3, Status::Enemy}, DrawCase{1, 2, Status::Ally},
                      DrawCase{15, 2, Status::Ally}, DrawCase{30, 2, Status::Ally},
                      DrawCase{50, 2, Status::Ally}, DrawCase{100, 2, Status::Ally}));

// Compares the random stream after 500 calls of GetRandomStatus with the stream after 500 plain
// draws from the same seed. If a call drew twice, or skipped its draw on level 2, the next number
// would differ.
TEST(RandomMoodDrawTest, DrawsOneNumberFrom1To100OnEveryLevelIncludingLevel2) {
    for (int level : {1, 2, 5}) {
        GameManager::levelIndex = level;
        Random::InitState(99);
        std::set<Status> seen;
        for (int i = 0; i < 500; ++i) seen.insert(TvNormal::GetRandomStatus());
        // One more number from a very wide range acts as a fingerprint of the generator's state,
        // since two different states are unlikely to give the same one.
        int next = Random::Range(0, 1 << 30);
        Random::InitState(99);
        for (int i = 0; i < 500; ++i) {
            // The upper bound of Range is exclusive for integers, so 101 is needed for 100 to be
            // drawn.
            int r = Random::Range(1, 101);
            ASSERT_GE(r, 1);
            ASSERT_LE(r, 100);
        }
        EXPECT_EQ(next, Random::Range(0, 1 << 30)) << "level " << level;
        // The rarest moods have 10 draws in 100, so 500 draws practically must show all five. The
        // fixed seed makes the outcome the same on each run.
        if (level == 2)
            EXPECT_EQ(seen, std::set<Status>{Status::Ally});
        else
            EXPECT_EQ(seen.size(), 5u);
    }
    // levelIndex is static and outlives the test, so it is put back for the tests that run after
    // this one.
    GameManager::levelIndex = 1;
}

// With the player at x = 10 and z = 20, the limits below mean at most 4 units to either side and
// from 0 to 25 units behind. The height is the argument itself, not a draw.
TEST_F(TvNormalTest, TheWanderPointLiesInTheStripBehindThePlayer) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20});
    world.RunFrames(1);
    player->transform().SetPosition({10, 1, 20});
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        robot.GetRandomPosition(2.5f);
        ASSERT_EQ(robot.randomPos.y, 2.5f);
        minX = std::min(minX, robot.randomPos.x);
        maxX = std::max(maxX, robot.randomPos.x);
        minZ = std::min(minZ, robot.randomPos.z);
        maxZ = std::max(maxZ, robot.randomPos.z);
    }
    EXPECT_GE(minX, 6);
    EXPECT_LE(maxX, 14);
    EXPECT_GE(minZ, -5);
    EXPECT_LE(maxZ, 20);
    // These two bounds make sure the draws really spread. A strip that is too narrow, or a
    // constant point, would pass the limits above but not come within 0.1 of these edges.
    EXPECT_LT(minX, 6.1f);
    EXPECT_GT(maxZ, 19.9f);
}

// yaw is in degrees about the vertical axis: 0 looks along +z, 90 along +x.
struct TurnCase {
    Vector3 offset;  // of the target from the robot
    float yaw;
};

class TurnTest : public RobotWorld, public ::testing::WithParamInterface<TurnCase> {};

// The turn speed is so high that a single call of LookAtTarget covers even the half turn, and
// speed 0 keeps the robot at the place the offsets are measured from.
TEST_P(TurnTest, FacesTheTargetInTheHorizontalPlane) {
    TvNormal& robot = Spawn("TvNormal", {2, 1, -20}, {{"speed", 0}, {"turnSpeed", 1e6}});
    world.RunFrames(1);
    robot.LookAtTarget(Vector3(2, 1, -20) + GetParam().offset);
    Vector3 e = robot.transform().eulerAngles();
    // Adding a full turn before the remainder maps a negative angle into the range of the table:
    // -90 becomes 270.
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), GetParam().yaw, 1e-3f);
    EXPECT_NEAR(e.x, 0, 1e-4f);
    EXPECT_NEAR(e.z, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Headings, TurnTest,
    ::testing::Values(TurnCase{{0, 0, 5}, 0}, TurnCase{{5, 0, 0}, 90}, TurnCase{{0, 0, -5}, 180},
                      TurnCase{{-5, 0, 0}, 270}, TurnCase{{3, 0, 3}, 45},
                      TurnCase{{0, 40, 5}, 0}));  // a high target: height ignored

TEST_F(TvNormalTest, TurnsByAtMostTurnSpeedTheShorterWayAndAZeroTurnSpeedOnlyUntilts) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 0}, {"turnSpeed", 90}});
    world.RunFrames(1);
    robot.transform().SetRotation(Quaternion::Euler(0, 10, 0));
    // The target lies 5 units to the left and about 28.4 ahead, which is 10° left of +z. From
    // heading 10 the shorter way is 20° back through 0, not 340° forward.
    robot.LookAtTarget({-5, 1, -20 + 5 * std::tan(80 * Mathf::Deg2Rad)});  // heading 350
    // At 90° a second one frame of 1/60 s allows 1.5°, so 10 becomes 8.5. A turn the longer way
    // would give 11.5.
    EXPECT_NEAR(robot.transform().eulerAngles().y, 8.5f, 1e-3f);           // 1.5° a frame

    // With no turn speed the yaw must stay at 40, although the target lies elsewhere. The tilt of
    // 30° is still removed, in one call and not bit by bit.
    robot.turnSpeed = 0;
    robot.transform().SetRotation(Quaternion::Euler(30, 40, 0));
    robot.LookAtTarget({0, 1, 0});
    Vector3 e = robot.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 40, 1e-3f);
}

TEST_F(TvNormalTest, SpeedIsNeverClampedAndTheStepNeverOvershoots) {
    TvNormal& fast = Spawn("TvNormal", {-5, 1, -20}, {{"speed", 5}});
    TvNormal& still = Spawn("TvNormal", {5, 1, -20}, {{"speed", 0}});
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(fast.speed, 5);
    EXPECT_FLOAT_EQ(still.speed, 0);
    EXPECT_EQ(still.transform().position().z, -20);

    // One step at this speed would be about 16.7 units, while half a second at speed 5 has left
    // the robot only a few units from this target. It must land exactly on the point, hence the
    // comparison without tolerance.
    fast.speed = 1000;
    fast.MoveToward({-5, 1, -19});
    EXPECT_EQ(fast.transform().position(), Vector3(-5, 1, -19));
}

TEST_F(TvNormalTest, DeadPlaysOneOfEightDeathSoundsAndStopsAtTheEndOfTheIdleCycle) {
    std::set<std::string> sounds;
    // If the eight sounds are drawn evenly, 80 kills miss one of them in fewer than 1 run in 5000.
    // The robots are laid out in rows of ten, and each is destroyed before the next one is made.
    for (int i = 0; i < 80; ++i) {
        TvNormal& r = Spawn("TvNormal", {float(i % 10), 1, -30 - float(i / 10)}, {{"speed", 0}});
        world.RunFrames(1);
        // Drops the sound of the robot's start, so that the one name left afterwards is the death
        // sound.
        Played();
        r.Dead();
        std::vector<std::string> played = Played();
        ASSERT_EQ(played.size(), 1u);
        sounds.insert(played[0]);
        Destroy(&r.gameObject());
    }
    std::set<std::string> all;
    for (int n = 1; n <= 8; ++n) all.insert("RobotDead" + std::to_string(n));
    EXPECT_EQ(sounds, all);

    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 1}});
    world.RunFrames(15);  // a quarter into the 1 s Idle cycle, played at rate 1
    robot.Dead();
    EXPECT_TRUE(robot.isOff);
    EXPECT_TRUE(robot.CompareTag("Dead"));
    EXPECT_EQ(robot.speed, 0);
    EXPECT_EQ(FaceOf(robot), "Face_Dead");
    int frames = RunUntil([&] { return !robot.anim->isPlaying(); });
    // 15 of the 60 frames of the cycle are over at the kill, which leaves 45. The tolerance of one
    // frame covers rounding at the end of the clip.
    EXPECT_NEAR(frames, 45, 1);
}

TEST_F(TvNormalTest, TurnOnMakesAnAllyAtItsDefaultSpeedWhateverItsSpeedWas) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 2}});
    world.RunFrames(1);
    // A changed speed must not become the base of the allied one: 7 × 1.5 would give 10.5 instead
    // of 3.
    robot.speed = 7;
    robot.Dead();
    // 70 frames are more than the 60 of a whole Idle cycle, so the animation has stopped and
    // TurnOn has to start it again.
    world.RunFrames(70);
    ASSERT_FALSE(robot.anim->isPlaying());
    robot.TurnOn();
    EXPECT_FALSE(robot.isOff);
    EXPECT_EQ(robot.status, Status::Ally);
    EXPECT_TRUE(robot.CompareTag("Ally"));
    EXPECT_FLOAT_EQ(robot.speed, 3);  // default 2, allied × 1.5
    EXPECT_TRUE(robot.anim->IsPlaying("Idle"));
    // No boss and no hostile robot: it walks to randomPos, never drawn.
    world.RunFrames(1);
    EXPECT_EQ(robot.GetTargetPoint(), Vector3(0, 0, 0));
}

TEST_F(TvNormalTest, ASwitchedOffRobotWithAMoodTagIsHeldDeadEveryFrameAndKeepsItsRoomOpen) {
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 2}});
    world.RunFrames(1);
    robot.Dead();
    robot.status = Status::Enemy;
    // Applying the mood gives the dead robot a hostile tag again while isOff stays set. The frames
    // that follow must undo face, speed and animation.
    robot.AllStatus();  // as a transition ending after the kill does
    ASSERT_TRUE(robot.CompareTag("Enemy"));
    Vector3 at = robot.transform().position();
    world.RunFrames(2);
    EXPECT_EQ(FaceOf(robot), "Face_Dead");
    EXPECT_EQ(robot.speed, 0);
    EXPECT_FALSE(robot.anim->isPlaying());
    EXPECT_EQ(robot.transform().position(), at);
    // The room counts as occupied because the robot carries the "Enemy" tag again, even though it
    // is switched off.
    EXPECT_FALSE(roster->IsTheRoomClear(1));
}

// Turn speed 0 during the first frame keeps the yaw at 0. After that, 30 frames at 90° a second
// make 45°, half of the way to the wander point at heading 90.
TEST_F(TvNormalTest, AStunnedRobotStandsTurnsTowardItsWanderPointAndLeavesItsRoomFree) {
    TvNormal& robot =
        Spawn("TvNormal", {0, 1, -20},
              {{"speed", 2}, {"status", "Stun"}, {"randomPos", {10, 1, -20}}, {"turnSpeed", 0}});
    world.RunFrames(1);
    robot.turnSpeed = 90;
    world.RunFrames(30);
    EXPECT_EQ(robot.transform().position(), Vector3(0, 1, -20));
    EXPECT_NEAR(robot.transform().eulerAngles().y, 45, 1e-2f);
    EXPECT_TRUE(robot.CompareTag("Neutral"));
    EXPECT_TRUE(roster->IsTheRoomClear(1));
}

TEST_F(TvNormalTest, TheTransitionGivesARandomMoodAfterHalfASecondOrNothingIfTheRobotIsGone) {
    GameManager::levelIndex = 2;  // every draw gives Ally
    TvNormal& robot = Spawn("TvNormal", {0, 1, -20}, {{"speed", 2}});
    TvNormal& doomed = Spawn("TvNormal", {5, 1, -20}, {{"speed", 2}});
    // The power's button owns the routine; any component will do.
    Component& button = world.CreateObject("Button").AddComponent<EventProbe>();
    world.RunFrames(1);
    // StartCoroutine runs the routine up to its first wait at once, so face and speed can be
    // checked without a frame in between.
    button.StartCoroutine(TvNormal::TransisionStatus(&robot));
    button.StartCoroutine(TvNormal::TransisionStatus(&doomed));
    EXPECT_EQ(FaceOf(robot), "Face_Transision");
    EXPECT_EQ(robot.speed, 0);
    robot.StopAllCoroutines();  // the robot's own routines do not hold the transition
    // The second routine now refers to a robot that is gone. It must notice this after its wait
    // and end, which the count of 0 at the bottom confirms.
    Destroy(&doomed.gameObject());
    // Half a second is 30 frames. After 29 the old mood must still be there, and the next frame
    // must bring the new one.
    world.RunFrames(29);
    EXPECT_EQ(robot.status, Status::Enemy);
    world.RunFrames(1);
    EXPECT_EQ(robot.status, Status::Ally);
    EXPECT_TRUE(robot.CompareTag("Ally"));
    EXPECT_EQ(button.RunningRoutineCount(), 0u);
}

// The allies' target: the last robot of the ally's room tagged "Enemy" in the
// scene's order within 999 units, not the nearest; a mid-frame change of tags
// is seen by the next ask of the same frame.
TEST_F(TvNormalTest, AnAllyTargetsTheLastListedHostileRobotOfItsRoom) {
    TvNormal& ally = Spawn("TvNormal", {0, 1, -20}, {{"speed", 0}, {"status", "Ally"}});
    Spawn("TvNormal", {0, 1, -2000}, {{"speed", 0}});  // beyond 999
    TvNormal& nearOne = Spawn("TvNormal", {1, 1, -20}, {{"speed", 0}});
    // It is 380 units from the ally, far beyond nearOne at 1 unit but still inside 999, and it
    // comes later in the scene's order.
    TvNormal& farOne = Spawn("TvNormal", {0, 1, -400}, {{"speed", 0}});
    Spawn("TvNormal", {2, 1, -20}, {{"speed", 0}, {"roomId", 2}});  // another room
    Spawn("TvNormal", {3, 1, -20}, {{"speed", 0}, {"status", "Neutral"}});
    world.RunFrames(1);
    EXPECT_EQ(ally.FindTargetWithSmallestDis(1), &farOne.gameObject());
    EXPECT_EQ(ally.GetTargetPoint(), farOne.transform().position());

    // Within one frame: a tag lost, then a robot made hostile and a new one created.
    farOne.Dead();
    // Without farOne's tag the search falls back to the robot listed before it. No frame has run
    // since, so a result remembered for the frame would be wrong here.
    EXPECT_EQ(ally.FindTargetWithSmallestDis(1), &nearOne.gameObject());
    // A crazy robot is tagged "Enemy" as well, so farOne counts again and takes its old place in
    // the order, after nearOne.
    farOne.status = Status::Crazy;
    farOne.AllStatus();
    EXPECT_EQ(ally.FindTargetWithSmallestDis(1), &farOne.gameObject());
    TvNormal& newest = Spawn("TvNormal", {0, 1, -30}, {{"speed", 0}});
    // The new robot has not run its start step yet, but it is already found as the last one
    // listed.
    EXPECT_EQ(ally.FindTargetWithSmallestDis(1), &newest.gameObject());
    EXPECT_EQ(ally.FindTargetWithSmallestDis(3), nullptr);

    // The boss comes first, whatever its room.
    GameObject* boss = world.Instantiate("Boss", {30, 2, -50}, Quaternion::identity());
    ally.ChaseEnemy();
    EXPECT_EQ(ally.GetTargetPoint(), boss->transform().position());
}

}  // namespace
}  // namespace zapper::testing
