// The room roster: the clear-level rule, which robots keep a room open, and
// the operations the walk, the start panel and the boss call on it.
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "core/GameManager.h"
#include "enemies/Boss.h"
#include "enemies/TvSummoner.h"

namespace zapper::testing {
namespace {

// What stands in the level while the roster counts.
enum class Occupant {
    Nothing,
    HostileFor50Frames,  // a hostile robot, destroyed after frame 50
    BossFor50Frames,     // a boss, destroyed after frame 50
    NoHostile,           // an ally, a neutral and a dead robot, for good
};

struct ClearCase {
    const char* name;
    int levelIndex;
    Occupant occupant;
    std::vector<int> eventFrames;  // frames (from 1) on which the clear event is raised
};

class ClearRuleTest : public RobotWorld, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearRuleTest, RaisesTheClearEventOnThe92ndEmptyFrameAndEvery92After) {
    const ClearCase& c = GetParam();
    GameManager::levelIndex = c.levelIndex;
    GameObject* obstacle = nullptr;
    if (c.occupant == Occupant::HostileFor50Frames)
        obstacle = &Spawn("TvNormal", {0, 1, -50}, {{"speed", 0}}).gameObject();
    if (c.occupant == Occupant::BossFor50Frames) obstacle = world.Instantiate("Boss");
    TvNormal* dead = nullptr;
    if (c.occupant == Occupant::NoHostile) {
        Spawn("TvNormal", {-5, 1, -50}, {{"speed", 0}, {"status", "Ally"}});
        Spawn("TvNormal", {0, 1, -50}, {{"speed", 0}, {"status", "Neutral"}});
        dead = &Spawn("TvNormal", {5, 1, -50}, {{"speed", 0}, {"status", "Stun"}});
    }

    std::vector<int> raised;
    for (int f = 1; f <= 200; ++f) {
        world.Frame(1.0 / 60.0);
        if (f == 1 && dead) dead->Dead();
        if (f == 50 && obstacle) Destroy(obstacle);  // removed at frame 51's sweep
        while (int(raised.size()) < events->clear) raised.push_back(f);
    }
    EXPECT_EQ(raised, c.eventFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearRuleTest,
    ::testing::Values(ClearCase{"EmptyLevel", 1, Occupant::Nothing, {92, 184}},
                      ClearCase{"LevelIndexZero", 0, Occupant::Nothing, {}},
                      ClearCase{"NegativeLevelIndex", -3, Occupant::Nothing, {}},
                      // Frame 51 still sees the robot; the count starts on 52.
                      ClearCase{"HostileRobotResets", 1, Occupant::HostileFor50Frames, {143}},
                      ClearCase{"BossResets", 1, Occupant::BossFor50Frames, {143}},
                      ClearCase{
                          "AlliesNeutralsAndDeadDoNotCount", 1, Occupant::NoHostile, {92, 184}}),
    [](const auto& info) { return std::string(info.param.name); });

using RosterTest = RobotWorld;

TEST_F(RosterTest, ARoomIsClearWhenNoneOfItsRobotsIsTaggedEnemyWhateverTheBoss) {
    TvNormal& hostile = Spawn("TvNormal", {0, 1, -30}, {{"speed", 0}, {"roomId", 2}});
    Spawn("TvNormal", {3, 1, -30}, {{"speed", 0}, {"roomId", 1}, {"status", "Ally"}});
    Spawn("TvNormal", {6, 1, -30}, {{"speed", 0}, {"roomId", 1}, {"status", "Neutral"}});
    world.Instantiate("Boss", {0, 2, -60}, Quaternion::identity());
    world.RunFrames(1);
    EXPECT_TRUE(roster->IsTheRoomClear(1));
    EXPECT_FALSE(roster->IsTheRoomClear(2));
    ASSERT_EQ(roster->FindAllTheEnemyInRoom(2).size(), 1u);
    EXPECT_EQ(roster->FindAllTheEnemyInRoom(2)[0].Get(), &hostile.gameObject());

    // A tag change is seen from the roster's next scan on.
    hostile.Dead();
    EXPECT_FALSE(roster->IsTheRoomClear(2));
    world.RunFrames(1);
    EXPECT_TRUE(roster->IsTheRoomClear(2));
}

TEST_F(RosterTest, EntriesDestroyedSinceTheScanAreSkipped) {
    TvNormal& a = Spawn("TvNormal", {0, 1, -30}, {{"speed", 0}});
    TvNormal& b = Spawn("TvNormal", {3, 1, -30}, {{"speed", 0}});
    world.RunFrames(1);
    Ref<GameObject> gone = &a.gameObject();
    Destroy(gone.Get());
    world.RunFrames(1);  // removed at this frame's sweep, after the roster's scan
    ASSERT_EQ(roster->enemyList.size(), 2u);
    EXPECT_FALSE(gone);

    auto inRoom = roster->FindAllTheEnemyInRoom(1);
    ASSERT_EQ(inRoom.size(), 1u);
    EXPECT_EQ(inRoom[0].Get(), &b.gameObject());
    roster->EnableEnemyInRoom(1);
    roster->BossDeath();
    EXPECT_TRUE(b.CompareTag("Dead"));
}

TEST_F(RosterTest, EnableEnemyInRoomWakesOnlyThatRoomsHostileRobotsAndAlwaysRaisesTheEvent) {
    TvNormal& near = Spawn("TvNormal", {0, 1, -10}, {{"roomId", 1}, {"turnSpeed", 15}});
    TvNormal& far = Spawn("TvNormal", {0, 1, -40}, {{"roomId", 2}, {"turnSpeed", 15}});
    TvNormal& ally = Spawn("TvNormal", {4, 1, -40},
                           {{"roomId", 2}, {"turnSpeed", 15}, {"status", "Ally"}, {"speed", 2}});
    world.RunFrames(1);
    roster->DisableAllEnemy();
    EXPECT_EQ(near.speed, 0);
    EXPECT_EQ(far.turnSpeed, 0);
    EXPECT_FLOAT_EQ(ally.speed, 3);  // never frozen: not hostile
    EXPECT_EQ(ally.turnSpeed, 15);

    player->transform().SetPosition({1, 1, -20});
    world.RunFrames(1);
    Played();
    roster->EnableEnemyInRoom(2);
    EXPECT_FLOAT_EQ(far.speed, 1.5f);
    EXPECT_EQ(far.turnSpeed, 90);
    EXPECT_EQ(far.GetTargetPoint(), Vector3(1, 1, -20));  // a fresh target at the player
    EXPECT_EQ(near.speed, 0);
    EXPECT_EQ(near.turnSpeed, 0);
    EXPECT_EQ(ally.turnSpeed, 15);
    EXPECT_EQ(Played(), std::vector<std::string>{"default"});
    EXPECT_EQ(events->enterBoss, 1);

    roster->EnableEnemyInRoom(7);  // no robot at all
    EXPECT_EQ(events->enterBoss, 2);
}

TEST_F(RosterTest, DisableAllEnemyStopsHostileSummonersAndTheBossOnly) {
    auto& hostile = Spawn<TvSummoner>("TvSummoner", {0, 1, -20}, {{"canSummon", true}});
    auto& neutral = Spawn<TvSummoner>("TvSummoner", {5, 1, -20},
                                      {{"canSummon", true}, {"status", "Neutral"}, {"roomId", 2}});
    GameObject* boss = world.Instantiate("Boss", {0, 2, -60}, Quaternion::identity());
    world.RunFrames(1);
    ASSERT_TRUE(hostile.canSummon);  // the player is in room 1
    roster->DisableAllEnemy();
    EXPECT_FALSE(hostile.canSummon);
    EXPECT_TRUE(neutral.canSummon);
    EXPECT_FALSE(boss->GetComponent<Boss>()->enabled());
}

// A lost level stays on screen for as long as the player likes: nothing may
// keep being made meanwhile.
TEST_F(RosterTest, AfterTheLossSummonersCallUpNoMoreRobots) {
    auto& summoner =
        Spawn<TvSummoner>("TvSummoner", {0, 1.2f, -40}, {{"speed", 0}, {"timeBwtSummor", 0.5}});
    world.RunFrames(1);
    ASSERT_TRUE(summoner.canSummon);
    RunUntil([&] { return FindObjectsOfType<TvNormal>().size() > 1; }, 120);
    ASSERT_GT(FindObjectsOfType<TvNormal>().size(), 1u) << "no summon before the loss";
    hub->LoseEvent();
    const size_t robots = FindObjectsOfType<TvNormal>().size();
    world.RunFrames(600);
    EXPECT_FALSE(summoner.canSummon);
    EXPECT_EQ(FindObjectsOfType<TvNormal>().size(), robots);
}

TEST_F(RosterTest, DestroyObjectAtOldRoomRemovesEveryRobotOfThatRoomWhateverItsTag) {
    std::vector<Ref<GameObject>> room1;
    for (const char* status : {"Enemy", "Ally", "Neutral", "Stun"})
        room1.emplace_back(
            &Spawn("TvNormal", {0, 1, -30}, {{"speed", 0}, {"status", status}}).gameObject());
    TvNormal& dead = Spawn("TvNormal", {2, 1, -30}, {{"speed", 0}});
    room1.emplace_back(&dead.gameObject());
    Ref<GameObject> other = &Spawn("TvNormal", {0, 1, -60}, {{"roomId", 2}}).gameObject();
    world.RunFrames(1);
    dead.Dead();
    roster->DestroyObjectAtOldRoom(1);
    world.RunFrames(1);
    for (auto& r : room1) EXPECT_FALSE(r);
    EXPECT_TRUE(other);
}

TEST_F(RosterTest, ARobotDestroyedBeforeTheLoseEventIsNeverCalledByIt) {
    TvNormal& gone = Spawn("TvNormal", {0, 1, -30});
    TvNormal& stays = Spawn("TvNormal", {3, 1, -30});
    world.RunFrames(1);
    ASSERT_EQ(hub->OnLoseEvent.Count(), 5u);  // two robots, the player, the roster, the probe
    Destroy(&gone.gameObject());
    world.RunFrames(1);
    hub->LoseEvent();
    EXPECT_EQ(stays.speed, 0);
    EXPECT_EQ(hub->OnLoseEvent.Count(), 1u);  // only the probe stays subscribed
}

}  // namespace
}  // namespace zapper::testing
