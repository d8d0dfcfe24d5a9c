// The flying, speaker and summoner robots.
#include <gtest/gtest.h>

#include "RobotWorld.h"
#include "enemies/TvFly.h"
#include "enemies/TvSpeaker.h"
#include "enemies/TvSummoner.h"
#include "player/PlayerBehavior.h"

namespace zapper::testing {
namespace {

using VariantsTest = RobotWorld;

// The hovering robot heads for a point at its own height, so any change of y could only come from
// gravity. The second robot shows that height is not locked: its target is lower, and it sinks
// toward it.
TEST_F(VariantsTest, AFlyingRobotHoversWhileItLivesAndFallsWhenKilled) {
    auto& hover =
        Spawn<TvFly>("TvFly", {-5, 3, -20}, {{"status", "Neutral"}, {"randomPos", {-5, 3, -30}}});
    auto& dive = Spawn<TvFly>("TvFly", {5, 3, -20});  // hostile: heads for the player at height 1
    world.RunFrames(60);
    ASSERT_TRUE(hover.rigi);
    EXPECT_FALSE(hover.rigi->useGravity());
    EXPECT_NEAR(hover.transform().position().y, 3, 1e-3f);
    EXPECT_LT(hover.transform().position().z, -20.5f);
    EXPECT_LT(dive.transform().position().y, 2.99f);

    hover.Dead();
    // Dead hands the body over to gravity at once. A living flyer has it switched off.
    EXPECT_TRUE(hover.rigi->useGravity());
    world.RunFrames(60);
    EXPECT_LT(hover.transform().position().y, 1);  // on the floor: half its 1.6 height
}

// Each speaker starts the same entry of the sound player at its own start, so two starts are
// recorded for one source. That is why the first death silences both, while each robot's soundVFX
// object is switched off on its own.
TEST_F(VariantsTest, SpeakersShareOneNoiseThatTheFirstKilledStopsForAll) {
    auto& first = Spawn<TvSpeaker>("TvSpeaker", {-3, 1, -20}, {{"speed", 0}});
    auto& second = Spawn<TvSpeaker>("TvSpeaker", {3, 1, -20}, {{"speed", 0}});
    world.RunFrames(1);
    std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "EnemySpeaker"), 2);  // restarted
    AudioSource& noise = SoundSource("EnemySpeaker");
    EXPECT_TRUE(noise.isPlaying());
    // The noise is a loop and never ends by itself, so something has to stop it.
    EXPECT_TRUE(noise.loop);

    first.Dead();
    EXPECT_FALSE(noise.isPlaying());
    EXPECT_FALSE(first.soundVFX->activeSelf());
    EXPECT_TRUE(second.soundVFX->activeSelf());
    EXPECT_TRUE(first.CompareTag("Dead"));
    EXPECT_TRUE(second.CompareTag("Enemy"));
}

// Dead is what stops the noise, and Destroy does not go through Dead. The five frames give the
// destruction time to take effect before the source is checked.
TEST_F(VariantsTest, ASpeakerDestroyedOutrightLeavesItsNoisePlaying) {
    auto& speaker = Spawn<TvSpeaker>("TvSpeaker", {0, 1, -20}, {{"speed", 0}});
    world.RunFrames(1);
    Destroy(&speaker.gameObject());  // as the laser does
    world.RunFrames(5);
    EXPECT_TRUE(SoundSource("EnemySpeaker").isPlaying());
}

TEST_F(VariantsTest, ASpeakerTakesNoMoodButHostileAndNeverChases) {
    auto& speaker = Spawn<TvSpeaker>("TvSpeaker", {0, 1, -20}, {{"status", "Ally"}});
    // An ally would choose this robot as its target. The target point still being zero shows that
    // the speaker did not look for one.
    Spawn("TvNormal", {4, 1, -20}, {{"speed", 0}});  // a hostile robot of its room
    world.RunFrames(1);
    std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "EnemySpeaker"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "ally"), 0);
    EXPECT_TRUE(speaker.CompareTag("Enemy"));
    EXPECT_EQ(FaceOf(speaker), "Face_Enemy");  // the template's, never set
    EXPECT_EQ(speaker.GetTargetPoint(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(speaker.speed, 1);  // its scene speed

    // Freezing and then enabling the room gives the turn speed back, but the speaker's speed stays
    // at 0.
    roster->DisableAllEnemy();
    roster->EnableEnemyInRoom(1);
    EXPECT_EQ(speaker.speed, 0);
    EXPECT_EQ(speaker.turnSpeed, 90);

    // A transition ends on the same mood.
    Component& button = world.CreateObject("Button").AddComponent<EventProbe>();
    button.StartCoroutine(TvNormal::TransisionStatus(&speaker));
    world.RunFrames(31);
    // The status field still reads Ally, as it was spawned, while the tag is hostile. For a
    // speaker the two may differ, so the status alone does not tell how others see it.
    EXPECT_EQ(speaker.status, Status::Ally);
    EXPECT_TRUE(speaker.CompareTag("Enemy"));
}

class SummonerTest : public RobotWorld {
  protected:
    // Counts plain TvNormal robots only. The search by type also returns robots of derived
    // classes, the summoner among them, so the exact type is compared.
    int Copies() {
        int n = 0;
        for (TvNormal* r : FindObjectsOfType<TvNormal>())
            if (&r->Type() == &TvNormal::StaticType()) ++n;
        return n;
    }
};

TEST_F(SummonerTest, AFrozenSummonerOfALaterRoomSummonsOnlyOnceItsRoomIsEntered) {
    auto& summoner = Spawn<TvSummoner>("TvSummoner", {0, 1.2f, -40},
                                       {{"roomId", 3}, {"timeBwtSummor", 1}, {"speed", 0}});
    world.RunFrames(1);
    EXPECT_FALSE(summoner.canSummon);  // the player is in room 1: the scene value holds
    roster->DisableAllEnemy();
    // Two seconds are twice the summoning interval, so a copy would have appeared if canSummon
    // were not holding it back.
    world.RunFrames(120);
    EXPECT_EQ(Copies(), 0);
    EXPECT_GT(summoner.GetTimer(), 1);  // it counted on all the while

    // The player's room is set before the robots of that room are enabled, because canSummon
    // becomes true only for a summoner in the room the player is in.
    player->GetComponent<PlayerBehavior>()->idRoomIn = 3;
    roster->EnableEnemyInRoom(3);
    EXPECT_TRUE(summoner.canSummon);
    Played();
    // The timer passed one second while the summoner was frozen, so the first frame after enabling
    // is enough for a summon.
    world.RunFrames(1);
    ASSERT_EQ(Copies(), 1);
    // The summoner's sound comes first in the list, ahead of any that the new copy starts.
    EXPECT_EQ(Played()[0], "summon");
    TvNormal* copy = nullptr;
    // Exactly one copy exists at this point, so the loop finds that one whatever the order.
    for (TvNormal* r : FindObjectsOfType<TvNormal>())
        if (&r->Type() == &TvNormal::StaticType()) copy = r;
    EXPECT_EQ(copy->roomId, 3);
    EXPECT_EQ(copy->transform().localScale(), Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_TRUE(copy->CompareTag("Enemy"));

    // Then every time its count exceeds a second again: counted from 0 after
    // the summon, it reads 61/60 s on the 62nd frame.
    world.RunFrames(61);
    EXPECT_EQ(Copies(), 1);
    world.RunFrames(1);
    EXPECT_EQ(Copies(), 2);
}

TEST_F(SummonerTest, CanSummonFollowsItsMoodInThePlayersRoomAndEndsWhenKilled) {
    auto& summoner = Spawn<TvSummoner>("TvSummoner", {0, 1.2f, -40}, {{"speed", 0}});
    world.RunFrames(1);
    EXPECT_TRUE(summoner.canSummon);  // hostile, in the player's room
    // The list ends with Ally, so canSummon is false afterwards. Hostile is then applied once
    // more, so that Dead has a true value to turn off.
    for (Status s : {Status::Neutral, Status::Crazy, Status::Stun, Status::Enemy, Status::Ally}) {
        summoner.status = s;
        summoner.AllStatus();
        EXPECT_EQ(summoner.canSummon, s == Status::Enemy || s == Status::Crazy)
            << EnumNames<Status>::names[size_t(s)];
    }
    summoner.status = Status::Enemy;
    summoner.AllStatus();
    summoner.Dead();
    EXPECT_FALSE(summoner.canSummon);
}

}  // namespace
}  // namespace zapper::testing
