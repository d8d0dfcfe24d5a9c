// The boss: where its robots appear and which, the hits of allies pressed
// against it, its death, the lose event, and its health bar.
#include <gtest/gtest.h>

#include <set>

#include "RobotWorld.h"
#include "enemies/Boss.h"
#include "enemies/BossHealth.h"

namespace zapper::testing {
namespace {

class BossTest : public RobotWorld {
  protected:
    // A boss from the game's template with its fields overridden.
    Boss& MakeBoss(Vector3 position, float yaw, Json fields) {
        fields["type"] = "Boss";
        world.content().AddTemplate("TestBoss",
                                    {{"template", "Boss"}, {"components", Json::array({fields})}});
        GameObject* o = world.Instantiate("TestBoss", position, Quaternion::Euler(0, yaw, 0));
        if (!o) throw std::runtime_error("no boss");
        return *o->GetComponent<Boss>();
    }
    // Robots made since the last call.
    std::vector<TvNormal*> NewRobots() {
        std::vector<TvNormal*> out;
        for (TvNormal* r : FindObjectsOfType<TvNormal>())
            if (seen_.insert(r->Id().index * 100000ull + r->Id().generation).second)
                out.push_back(r);
        return out;
    }

  private:
    std::set<uint64_t> seen_;
};

TEST_F(BossTest, SpawnsCrazyRobotsAheadOfItselfAndNeverTheLastTemplate) {
    Boss& boss = MakeBoss({2, 2, -30}, 30,
                          {{"timeSpwan", 0.1},
                           {"botSize", 0.7},
                           {"maxHp", 5},
                           {"enemyList", {"TvNormal", "TvFly", "TvSpeaker"}}});
    const Vector3 p = boss.transform().position();
    const Vector3 f = boss.transform().forward();
    std::set<TypeEnemy> kinds;
    int copies = 0;
    Played();
    int summons = 0;
    for (int frame = 0; frame < 1200; ++frame) {
        world.RunFrames(1);
        for (const std::string& s : Played()) summons += s == "summon";
        for (TvNormal* r : NewRobots()) {
            ++copies;
            kinds.insert(r->typeEnemy);
            Vector3 at = r->transform().position();
            EXPECT_GE(at.x, p.x - 5);
            EXPECT_LE(at.x, p.x + 5);
            EXPECT_EQ(at.y, r->typeEnemy == TypeEnemy::Fly ? 3 : 1);
            EXPECT_FLOAT_EQ(at.z, p.z + 3.5f * f.z);
            EXPECT_EQ(r->transform().localScale(), Vector3(0.7f, 0.7f, 0.7f));
            EXPECT_EQ(r->status, Status::Crazy);
            EXPECT_TRUE(r->CompareTag("Enemy"));
            EXPECT_FLOAT_EQ(r->speed, 2 * r->GetDefaultSpeed());
            Destroy(&r->gameObject());
        }
    }
    // One summon starts every 0.1 s and more (timer must exceed it), each after 1.5 s.
    EXPECT_GT(copies, 100);
    EXPECT_EQ(summons, copies);
    EXPECT_EQ(kinds, (std::set<TypeEnemy>{TypeEnemy::Ground, TypeEnemy::Fly}));
}

TEST_F(BossTest, WithOneTemplateItIsTheOneSummoned) {
    MakeBoss({0, 2, -30}, 0, {{"timeSpwan", 0.1}, {"enemyList", {"TvFly"}}});
    world.RunFrames(120);
    std::vector<TvNormal*> made = NewRobots();
    ASSERT_FALSE(made.empty());
    for (TvNormal* r : made) EXPECT_EQ(r->typeEnemy, TypeEnemy::Fly);
}

TEST_F(BossTest, AnAllyPressedAgainstTheBossTakesOnePointPerCompletedAttack) {
    Boss& boss = MakeBoss({0, 2, -30}, 0, {{"timeSpwan", 1000}, {"maxHp", 3}});
    boss.SetEnabled(false);
    world.RunFrames(1);
    boss.GetAttack();  // before the boss's start step: overwritten by it
    boss.SetEnabled(true);
    world.RunFrames(1);
    ASSERT_EQ(boss.GetCurrentHealth(), 3);

    TvNormal& ally = Spawn("TvNormal", {0, 1, -26}, {{"status", "Ally"}});
    TvNormal& hostile = Spawn("TvNormal", {20, 1, -60}, {{"speed", 0}});
    std::vector<int> hits;
    Ref<GameObject> bossObject = &boss.gameObject();
    int dieSounds = 0;
    int last = boss.GetCurrentHealth();
    for (int frame = 0; frame < 600 && bossObject; ++frame) {
        world.RunFrames(1);
        if (!bossObject) break;
        if (boss.GetCurrentHealth() != last) {
            EXPECT_EQ(boss.GetCurrentHealth(), last - 1);
            last = boss.GetCurrentHealth();
            hits.push_back(frame);
        }
        for (const std::string& s : Played()) dieSounds += s == "boss_die";
    }
    ASSERT_GE(hits.size(), 3u);
    // A hit every two thirds of the 0.9 s Attack clip, plus at most a physics step.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 36);
        EXPECT_LE(hits[i] - hits[i - 1], 38);
    }
    EXPECT_FALSE(bossObject);
    // Dead ran on every frame from the one after the third hit until the object went.
    EXPECT_NEAR(dieSounds, 30, 2);
    EXPECT_TRUE(hostile.CompareTag("Dead"));  // killed by BossDeath
    EXPECT_TRUE(ally.CompareTag("Ally"));     // allies survive
}

TEST_F(BossTest, DeadKillsRobotsThatTurnUpBeforeTheBossIsGone) {
    Boss& boss = MakeBoss({0, 2, -30}, 0, {{"timeSpwan", 1000}, {"maxHp", 1}});
    TvNormal& early = Spawn("TvNormal", {10, 1, -60}, {{"speed", 0}});
    world.RunFrames(1);
    boss.GetAttack();
    world.RunFrames(1);
    EXPECT_TRUE(early.CompareTag("Dead"));
    TvNormal& late = Spawn("TvNormal", {-10, 1, -60}, {{"speed", 0}});
    world.RunFrames(2);  // the roster lists it, then the boss's Dead kills it
    EXPECT_TRUE(late.CompareTag("Dead"));
    Ref<GameObject> bossObject = &boss.gameObject();
    world.RunFrames(30);
    EXPECT_FALSE(bossObject);
    // The level is won 92 frames after the boss has gone.
    EXPECT_EQ(events->clear, 0);
    world.RunFrames(92);
    EXPECT_EQ(events->clear, 1);
}

TEST_F(BossTest, AfterALossNoSummonStartsButOneAlreadyAngryCompletes) {
    Boss& boss = MakeBoss({0, 2, -30}, 0, {{"timeSpwan", 1}, {"enemyList", {"TvNormal", "TvFly"}}});
    world.RunFrames(1);
    int frames = RunUntil([&] { return boss.anim->IsPlaying("Angry"); }, 200);
    ASSERT_LT(frames, 200);
    world.RunFrames(10);
    hub->LoseEvent();
    world.RunFrames(600);
    EXPECT_EQ(NewRobots().size(), 1u);
    EXPECT_TRUE(boss.anim->IsPlaying("Idle"));
}

TEST_F(BossTest, TheHealthBarShowsTheBossItFoundUntilItIsGone) {
    Boss& boss = MakeBoss({0, 2, -30}, 0, {{"timeSpwan", 1000}, {"maxHp", 10}});
    BossHealth& bar = world.CreateObject("Bar").AddComponent<BossHealth>();
    world.RunFrames(1);
    bar.GetBossHealth();
    ASSERT_EQ(bar.boss.Get(), &boss);
    for (int i = 0; i < 3; ++i) boss.GetAttack();
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.7f);
    for (int i = 0; i < 8; ++i) boss.GetAttack();
    world.RunFrames(40);  // dead at -1, gone half a second later
    EXPECT_FALSE(bar.boss);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0);
}

}  // namespace
}  // namespace zapper::testing
