// The player's walk along the path: waypoint heights, pauses, checkpoints and
// room entry, the delay counted afresh in every room, the end of the path,
// and the lose handler.
#include <gtest/gtest.h>

#include "WalkWorld.h"
#include "enemies/TvNormal.h"
#include "platform/core/Log.h"

namespace zapper::testing {
namespace {

// One path shape: the children's heights and the waypoint index the player should head for after
// its first frame.
struct HeightCase {
    const char* name;
    std::vector<float> heights;  // of the path's children
    // With several points this is 1, because the player is already put on waypoint 0; a single
    // point leaves nothing further, so it stays 0.
    int firstTarget;
};

class WaypointHeightTest : public WalkWorld, public ::testing::WithParamInterface<HeightCase> {};

// The player spawns at y = 1 while the children sit at other heights, so each waypoint should keep
// its child's x and z but take y = 1. For "TwoPoints", the child at (2, -3, -3) becomes waypoint
// (2, 1, -3).
TEST_P(WaypointHeightTest, EveryWaypointIsTakenAtThePlayersStartingHeight) {
    const HeightCase& c = GetParam();
    std::vector<PathPoint> points;
    for (size_t i = 0; i < c.heights.size(); ++i)
        points.push_back({{2.0f * float(i), c.heights[i], -3.0f * float(i)}});
    MakePath(points);
    MakePlayer({5, 1, 5});
    world.RunFrames(1);
    ASSERT_EQ(walker->waypoints.size(), c.heights.size());
    for (size_t i = 0; i < c.heights.size(); ++i)
        EXPECT_EQ(walker->waypoints[i], Vector3(2.0f * float(i), 1, -3.0f * float(i))) << i;
    // The spawn point (5, 1, 5) is off the path, so this shows that the first frame moves the
    // player onto waypoint 0.
    EXPECT_EQ(Position(), walker->waypoints[0]);
    EXPECT_EQ(walker->targetWaypointIndex, c.firstTarget);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, WaypointHeightTest,
                         ::testing::Values(HeightCase{"OnePoint", {7}, 0},
                                           HeightCase{"TwoPoints", {5, -3}, 1},
                                           HeightCase{"FourPoints", {0, 12, -2, 0.5f}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

using PlayerWalkTest = WalkWorld;

TEST_F(PlayerWalkTest, AtACheckPointTheOldRoomGoesTheNewOneWakesAndThePlayerStands) {
    MakePath({{{0, 0, 0}}, {{0, 0, -10}, true}});
    MakePlayer({0, 1, 0}, {{"delayTime", 0.2}});
    // Refs rather than plain references, since these robots are destroyed during the test and a
    // Ref then tests false.
    std::vector<Ref<GameObject>> oldRoom;
    // None of these moods holds the player back, so the walk can start with all three robots still
    // in room 1.
    for (const char* status : {"Ally", "Neutral", "Stun"})
        oldRoom.emplace_back(&MakeRobot(1, {8, 1, -5}, {{"speed", 0}, {"status", status}}));
    GameObject& next = MakeRobot(2, {0, 1, -40}, {{"speed", 0}, {"turnSpeed", 15}});
    world.RunFrames(1);
    // Index 2 is the stunned robot; killing it lets the cleanup be checked on a switched-off robot
    // too.
    oldRoom[2]->GetComponent<TvNormal>()->Dead();

    int frames = 0;
    // The cap of 300 frames leaves room above the expected 133 and stops the loop if the room
    // never changes.
    while (walker->idRoomIn == 1 && frames < 300) {
        world.RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(walker->idRoomIn, 2);
    // 0.2 s of delay (12 frames counted, the walk starts on the 13th), then
    // 10 units at 5 units per second.
    EXPECT_EQ(frames, 13 + 120);
    EXPECT_FALSE(walker->isMoving);
    EXPECT_EQ(walker->timer, 0);
    EXPECT_EQ(Position(), Vector3(0, 1, -10));
    // The robot was made with a turn speed of 15, so 90 shows that entering its room woke it.
    EXPECT_EQ(next.GetComponent<TvNormal>()->turnSpeed, 90);

    world.RunFrames(1);
    for (auto& r : oldRoom) EXPECT_FALSE(r);
    // The checkpoint was also the last waypoint: the walk is over.
    world.RunFrames(120);
    EXPECT_EQ(Position(), Vector3(0, 1, -10));
    EXPECT_EQ(walker->RunningRoutineCount(), 0u);
}

// Frames from the player's arrival in a room (standing) to its departure.
std::vector<int> StandingSpells(World& world, PlayerBehavior& walker, int frames) {
    // Counts frames since the last change of isMoving and records the count only when standing
    // turns into moving. The frame that shows the change is included, the first spell is measured
    // from the call rather than from an arrival, and a spell still open at the end is dropped.
    std::vector<int> spells;
    bool moving = walker.isMoving;
    int since = 0;
    for (int f = 0; f < frames; ++f) {
        world.RunFrames(1);
        ++since;
        if (walker.isMoving != moving) {
            if (walker.isMoving) spells.push_back(since);
            moving = walker.isMoving;
            since = 0;
        }
    }
    return spells;
}

// Three stands of 31 frames and three 4-unit legs of 48 frames take about 237 frames, so 400 reach
// the end. The last point is no checkpoint, so it adds no fourth spell and the room stays 3.
TEST_F(PlayerWalkTest, AnEmptyRoomHoldsThePlayerForTheDelayCountedAfreshInEveryRoom) {
    MakePath({{{0, 0, 0}}, {{0, 0, -4}, true}, {{0, 0, -8}, true}, {{0, 0, -12}}});
    MakePlayer({0, 1, 0}, {{"delayTime", 0.5}, {"waitTime", 0}});
    std::vector<int> spells = StandingSpells(world, *walker, 400);
    ASSERT_EQ(spells.size(), 3u);  // the start, room 2, room 3
    // 30 frames of 1/60 s make the 0.5 s; the walk starts on the next.
    for (int s : spells) EXPECT_EQ(s, 31);
    EXPECT_EQ(walker->idRoomIn, 3);
    EXPECT_EQ(Position(), Vector3(0, 1, -12));
}

TEST_F(PlayerWalkTest, AtAnOrdinaryWaypointThePlayerPausesWhileStillMoving) {
    MakePath({{{0, 0, 0}}, {{0, 0, -5}}, {{0, 0, -10}}});
    MakePlayer({0, 1, 0}, {{"delayTime", 0}, {"waitTime", 0.5}});
    int paused = 0;
    bool alwaysMoving = true;
    for (int f = 0; f < 200; ++f) {
        world.RunFrames(1);
        if (Position() == Vector3(0, 1, -5)) {
            ++paused;
            // Sampled only while the player is on the middle waypoint, and one false sample keeps
            // the flag false for good.
            alwaysMoving = alwaysMoving && walker->isMoving;
        }
    }
    // The frame of arrival, waitTime (30 frames), and one more frame.
    EXPECT_EQ(paused, 31);
    EXPECT_TRUE(alwaysMoving);
    EXPECT_EQ(walker->idRoomIn, 1);
    EXPECT_EQ(Position(), Vector3(0, 1, -10));
}

TEST_F(PlayerWalkTest, AHostileRobotOfTheRoomKeepsThePlayerStanding) {
    MakePath({{{0, 0, 0}}, {{0, 0, -5}}});
    MakePlayer({0, 1, 0}, {{"delayTime", 0.5}});
    // Speed 0 keeps the robot 60 units away, so only its presence in the room can hold the player.
    GameObject& robot = MakeRobot(1, {0, 1, -60}, {{"speed", 0}});
    MakeRobot(2, {5, 1, -60}, {{"speed", 0}});  // another room's robot counts for nothing
    // 180 frames are 3 s, six times the delay; the timer still at 0 shows that the countdown never
    // began, not that it was slow.
    world.RunFrames(180);
    EXPECT_EQ(Position(), Vector3(0, 1, 0));
    EXPECT_EQ(walker->timer, 0);
    EXPECT_FALSE(walker->isMoving);

    robot.GetComponent<TvNormal>()->Dead();
    // The walk of 5 units needs 60 frames after the 31 of standing, so the player is still under
    // way when the 60 frames end.
    std::vector<int> spells = StandingSpells(world, *walker, 60);
    ASSERT_EQ(spells.size(), 1u);
    // The roster, made before the player, scans first in each frame, so the
    // delay starts counting in the very next frame.
    EXPECT_EQ(spells[0], 31);
}

struct EndCase {
    const char* name;
    bool lastIsCheckPoint;
};

class PathEndTest : public WalkWorld, public ::testing::WithParamInterface<EndCase> {};

// A final checkpoint stops the player and raises the room to 2; an ordinary final point leaves
// isMoving true and the room at 1. Both leave no routine running.
TEST_P(PathEndTest, AtTheLastWaypointTheWalkEndsAndIsMovingKeepsItsLastValue) {
    MakePath({{{0, 0, 0}}, {{0, 0, -3}, GetParam().lastIsCheckPoint}});
    MakePlayer({0, 1, 0}, {{"delayTime", 0}});
    world.RunFrames(120);
    EXPECT_EQ(Position(), Vector3(0, 1, -3));
    EXPECT_EQ(walker->isMoving, !GetParam().lastIsCheckPoint);
    EXPECT_EQ(walker->RunningRoutineCount(), 0u);
    EXPECT_EQ(walker->idRoomIn, GetParam().lastIsCheckPoint ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, PathEndTest,
                         ::testing::Values(EndCase{"CheckPoint", true}, EndCase{"Ordinary", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerWalkTest, ALossIsHandledOnceWhateverTheNumberOfLoseEvents) {
    MakePath({{{0, 0, 0}}});
    MakePlayer({0, 1, 0});
    world.RunFrames(1);
    // Drops the sounds of the first frame, so the count below covers only what follows the lose
    // events.
    backend->ClearEvents();
    CapturingLogSink log;
    hub->LoseEvent();
    hub->LoseEvent();
    EXPECT_EQ(log.Count(LogLevel::Info, "You lose"), 1);
    int loses = 0;
    for (const AudioEvent& e : backend->events())
        loses += e.kind == AudioEvent::Kind::Play && e.clip == "lose";
    EXPECT_EQ(loses, 1);
}

TEST_F(PlayerWalkTest, ALevelWithoutAPathIsReportedAndThePlayerStaysPut) {
    MakePlayer({3, 1, 4});
    CapturingLogSink log;
    world.RunFrames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no object tagged \"Path\""));
    EXPECT_EQ(Position(), Vector3(3, 1, 4));

    // The object's name differs from its tag, which shows that the path is found by tag while the
    // message quotes the name.
    GameObject& empty = world.CreateObject("Route");
    empty.SetTag("Path");
    MakePlayer({0, 1, 0});
    world.RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the path object 'Route' has no waypoints"));
}

}  // namespace
}  // namespace zapper::testing
