// The seven powers that act on the aimed robot itself.
#include "PowersFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Text3D.h"
#include "powers/ChangeStatusButton.h"
#include "powers/DownScaleButton.h"
#include "powers/LaserButton.h"
#include "powers/MuteButton.h"
#include "powers/OnOffButton.h"
#include "powers/UpScaleButton.h"
#include "powers/WindPushButton.h"

namespace zapper::testing {
namespace {

using DirectPowersTest = PowersTest;

// The laser destroys any robot outright, an ally too: no switch-off on the way.
TEST_F(DirectPowersTest, LaserStopsTheRobotAndRemovesItATenthOfASecondLaterWithItsEffects) {
    auto& laser = Get<LaserButton>("Skill_01");
    laser.numCanPress = 1;
    laser.isEnable = true;
    GameObject& ally = Robot("TvNormal", {2, 1, -8}, Status::Ally);
    Ref<GameObject> robot = ally;
    const Vector3 at = ally.transform().position();
    Aim(ally);
    Tap(laser);
    EXPECT_EQ(Played(), std::vector<std::string>{"Laser"});
    EXPECT_EQ(Tv(ally).speed, 0);
    GameObject* beamEffect = world.FindByName("LaserEffect");
    GameObject* smoke = world.FindByName("Smoke");
    ASSERT_NE(beamEffect, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(beamEffect->transform().position(), at);
    EXPECT_EQ(smoke->transform().position(), at);
    EXPECT_EQ(smoke->transform().rotation(), Quaternion::identity());
    Ref<GameObject> smokeRef = smoke, beamRef = beamEffect;

    world.RunFrames(3, 0.02);  // 0.06 s
    ASSERT_TRUE(robot);
    EXPECT_EQ(robot->tag(), "Ally");
    world.RunFrames(4, 0.02);
    EXPECT_FALSE(robot);
    EXPECT_FALSE(PlayedSound("RobotDead1"));
    EXPECT_TRUE(smokeRef);
    Seconds(1.0f);
    EXPECT_FALSE(smokeRef);
    EXPECT_FALSE(beamRef);  // it ends by itself
}

// The push goes along the robot's own right axis, to a side drawn at random,
// and spins it about world up.
TEST_F(DirectPowersTest, WindPushKnocksTheRobotSidewaysToARandomSideAndSpinsIt) {
    auto& wind = Get<WindPushButton>("Skill_02");
    wind.isEnable = true;
    int sides[2] = {0, 0};
    for (int seed = 0; seed < 8; ++seed) {
        GameObject& robot = Robot("TvNormal", {0, 1, -10});
        Tv(robot).speed = 0;
        Tv(robot).turnSpeed = 0;
        robot.transform().SetRotation(Quaternion::Euler(0, 30, 0));
        auto* body = robot.GetComponent<Rigidbody>();
        body->SetConstraints(kFreezeNone);
        body->SetUseGravity(false);
        const Vector3 right = robot.transform().right();
        Random::InitState(uint64_t(seed));
        wind.numCanPress = 1;
        Aim(robot);
        Tap(wind);
        EXPECT_EQ(Played(), std::vector<std::string>{"WinPush"});
        world.Frame(0.02);
        const Vector3 v = body->velocity();
        const float along = Vector3::Dot(v, right);
        EXPECT_NEAR(std::abs(along), 20 / body->mass(), 0.05f) << "seed " << seed;
        EXPECT_NEAR((v - right * along).Magnitude(), 0, 0.05f);
        EXPECT_GT(body->angularVelocity().y, 0);
        ++sides[along > 0];
        world.Destroy(robot);
        world.RunFrames(1);
    }
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
}

// The same push on the robot as the template ships it, standing on the floor:
// the spin turns it about up, and it still never tips over.
TEST_F(DirectPowersTest, WindPushTurnsTheShippedRobotWithoutTippingIt) {
    auto& wind = Get<WindPushButton>("Skill_02");
    wind.isEnable = true;
    wind.numCanPress = 1;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Tv(robot).speed = 0;
    Tv(robot).turnSpeed = 0;
    world.RunFrames(30, 0.02);  // settled on the floor
    auto* body = robot.GetComponent<Rigidbody>();
    const float yawBefore = robot.transform().eulerAngles().y;
    Aim(robot);
    Tap(wind);
    world.Frame(0.02);
    EXPECT_GT(body->angularVelocity().y, 1.0f);
    EXPECT_EQ(body->angularVelocity().x, 0);
    EXPECT_EQ(body->angularVelocity().z, 0);
    world.RunFrames(10, 0.02);
    EXPECT_GT(std::abs(Mathf::DeltaAngle(yawBefore, robot.transform().eulerAngles().y)), 10.0f);
    EXPECT_NEAR(Vector3::Dot(robot.transform().up(), Vector3::up()), 1.0f, 1e-4f);
}

TEST_F(DirectPowersTest, GrowPopsFromTwoThirdsToOneFifthBiggerEachPress) {
    auto& grow = Get<UpScaleButton>("UpScale");
    grow.numCanPress = 2;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Aim(robot);
    Tap(grow);
    EXPECT_EQ(Played(), std::vector<std::string>{"bigger"});
    EXPECT_EQ(grow.storeScaleValue, Vector3::one());
    EXPECT_EQ(robot.transform().localScale(), Vector3::one() * (2.0f / 3.0f));
    world.RunFrames(5, 0.02);
    EXPECT_LT(robot.transform().localScale().x, 1.2f);
    world.RunFrames(10, 0.02);
    EXPECT_EQ(robot.transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
    // No upper limit: the next press starts from the new size.
    Tap(grow);
    world.RunFrames(15, 0.02);
    EXPECT_EQ(grow.storeScaleValue, Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_EQ(robot.transform().localScale(), Vector3(1.4f, 1.4f, 1.4f));
}

// The speed drops by 0.2 only while it is above 0.2, so it never reaches 0.
TEST_F(DirectPowersTest, GrowSlowsTheRobotOnlyWhileItsSpeedIsAboveTheStep) {
    auto& grow = Get<UpScaleButton>("UpScale");
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    struct Case {
        float before, after;
    } cases[] = {{1.5f, 1.3f}, {0.5f, 0.3f}, {0.3f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.1f}, {0, 0}};
    for (const Case& c : cases) {
        Tv(robot).speed = c.before;
        grow.numCanPress = 1;
        Aim(robot);
        Tap(grow);
        EXPECT_NEAR(Tv(robot).speed, c.after, 1e-5f) << "from " << c.before;
    }
    // Pressing on from the scene speed of 1.5 stops at 0.1.
    Tv(robot).speed = 1.5f;
    grow.numCanPress = 20;
    for (int i = 0; i < 20; ++i) Tap(grow);
    EXPECT_NEAR(Tv(robot).speed, 0.1f, 1e-5f);
    EXPECT_GT(Tv(robot).speed, 0);
}

// Shrinking needs an x scale above twice the step; the speed goes up either way.
TEST_F(DirectPowersTest, ShrinkTakesOneFifthOffUnlessAlreadySmallAndAlwaysSpeedsUp) {
    auto& shrink = Get<DownScaleButton>("DownScale");
    struct Case {
        float x;  // the robot's x scale (the other axes are 1)
        bool shrinks;
    } cases[] = {{1, true}, {0.41f, true}, {0.4f, false}, {0.3f, false}};
    for (const Case& c : cases) {
        GameObject& robot = Robot("TvNormal", {0, 1, -10});
        robot.transform().SetLocalScale({c.x, 1, 1});
        Tv(robot).speed = 1;
        shrink.numCanPress = 1;
        shrink.storeScaleValue = Vector3::zero();
        Aim(robot);
        Tap(shrink);
        EXPECT_EQ(Played(), std::vector<std::string>{"smaller"});
        EXPECT_NEAR(Tv(robot).speed, 1.2f, 1e-5f) << "x " << c.x;
        world.RunFrames(4, 0.02);  // still within the 0.1 s delay
        EXPECT_EQ(robot.transform().localScale(), Vector3(c.x, 1, 1));
        world.RunFrames(12, 0.02);
        const Vector3 expected = c.shrinks ? Vector3(c.x - 0.2f, 0.8f, 0.8f) : Vector3(c.x, 1, 1);
        EXPECT_EQ(robot.transform().localScale(), expected) << "x " << c.x;
        EXPECT_EQ(shrink.storeScaleValue, c.shrinks ? Vector3(c.x, 1, 1) : Vector3::zero());
        world.Destroy(robot);
    }
}

// The channel switch on a running ground robot: a wander point at its own
// height and, after the 0.5 s transition, a mood drawn at random (always an
// ally on level 2).
TEST_F(DirectPowersTest, ChannelSwitchGivesAWanderPointAndANewMoodAfterTheTransition) {
    GameManager::levelIndex = 2;
    auto& channel = Get<ChangeStatusButton>("ChangeStatus");
    channel.numCanPress = 1;
    channel.isVibratAble = true;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Aim(robot);
    Tap(channel);
    EXPECT_EQ(Played(), std::vector<std::string>{"SwitchChannel"});
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_FLOAT_EQ(channel.height, robot.transform().position().y);
    EXPECT_FLOAT_EQ(Tv(robot).randomPos.y, channel.height);
    EXPECT_LE(std::abs(Tv(robot).randomPos.x), 4);
    EXPECT_EQ(Tv(robot).speed, 0);
    EXPECT_EQ(channel.RunningRoutineCount(), 1u);
    // The robot ending its own routines does not end the transition.
    Tv(robot).StopAllCoroutines();
    world.RunFrames(20, 0.02);
    EXPECT_EQ(Tv(robot).status, Status::Enemy);
    world.RunFrames(12, 0.02);
    EXPECT_EQ(Tv(robot).status, Status::Ally);
    EXPECT_EQ(robot.tag(), "Ally");
    EXPECT_EQ(channel.RunningRoutineCount(), 0u);
}

TEST_F(DirectPowersTest, ChannelSwitchEndsQuietlyWhenItsRobotIsDestroyedDuringTheTransition) {
    auto& channel = Get<ChangeStatusButton>("ChangeStatus");
    channel.numCanPress = 1;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Aim(robot);
    Tap(channel);
    world.Destroy(robot);
    audio->ClearEvents();
    world.RunFrames(40, 0.02);
    EXPECT_EQ(channel.RunningRoutineCount(), 0u);
    EXPECT_TRUE(Played().empty());
}

// Switched off: the press and the feedback, nothing else, not even the sound.
TEST_F(DirectPowersTest, ChannelSwitchOnASwitchedOffRobotOnlySpendsAPressWithFeedback) {
    auto& channel = Get<ChangeStatusButton>("ChangeStatus");
    channel.numCanPress = 2;
    channel.isVibratAble = true;
    GameObject& robot = Robot("TvNormal", {0, 1, -10});
    Tv(robot).Dead();
    const Vector3 wander = Tv(robot).randomPos;
    Aim(robot);
    Tap(channel);
    EXPECT_EQ(channel.numCanPress, 1);
    EXPECT_EQ(Vibrations(), 1);
    EXPECT_TRUE(ClipPlaying("ChangeStatus"));
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(channel.RunningRoutineCount(), 0u);
    EXPECT_EQ(Tv(robot).randomPos, wander);
    world.RunFrames(40, 0.02);
    EXPECT_EQ(robot.tag(), "Dead");
}

// The wander height by kind: a ground robot's own, 3 for a flyer; speakers
// and summoners reuse the last one. Only speakers keep their mood.
TEST_F(DirectPowersTest, ChannelSwitchHeightsByKindAndSpeakersKeepTheirMood) {
    auto& channel = Get<ChangeStatusButton>("ChangeStatus");
    struct Case {
        const char* kind;
        float height;     // of the new wander point
        bool transition;  // a transition routine runs on the button
    } cases[] = {{"TvSpeaker", 1.5f, false},
                 {"TvFly", 3, true},
                 {"TvSummoner", 3, true},
                 {"TvSpeaker", 3, false}};
    for (const Case& c : cases) {
        GameObject& robot = Robot(c.kind, {0, 1, -10});
        channel.numCanPress = 1;
        Aim(robot);
        Tap(channel);
        EXPECT_EQ(Played(), std::vector<std::string>{"SwitchChannel"}) << c.kind;
        EXPECT_FLOAT_EQ(Tv(robot).randomPos.y, c.height) << c.kind;
        EXPECT_EQ(channel.RunningRoutineCount(), c.transition ? 1u : 0u) << c.kind;
        world.RunFrames(35, 0.02);
        if (!c.transition) {
            EXPECT_EQ(Tv(robot).status, Status::Enemy);
            EXPECT_EQ(robot.tag(), "Enemy");
        }
        world.Destroy(robot);
        world.RunFrames(1);
    }
}

// Every case of the switch, from a count of 1 out of 3 unless said otherwise.
TEST_F(DirectPowersTest, OnOffSwitchesRobotsByTheirStateAndKeepsItsCountOnTheLabel) {
    auto& onOff = Get<OnOffButton>("OnOff");
    Text3D* label = onOff.numTxt.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "3/3");
    EXPECT_EQ(onOff.nameBtn, "OnOff");

    enum class Prep { None, SwitchedOffRetagged, Killed };
    struct Case {
        const char* what;
        const char* kind;
        Status mood;
        Prep prep;
        int count;   // presses left before the tap
        bool sound;  // "on_off" plays
        int countAfter;
        const char* label;  // "x": not rewritten
        const char* tag;    // the robot's tag after the tap
        bool isOff;
        const char* shader;
    } cases[] = {
        {"hostile", "TvNormal", Status::Enemy, Prep::None, 1, true, 0, "0/3", "Dead", true,
         "Standard"},
        {"hostile, more left", "TvNormal", Status::Enemy, Prep::None, 3, true, 2, "2/3", "Dead",
         true, "Unlit/Texture"},
        {"crazy", "TvNormal", Status::Crazy, Prep::None, 1, true, 0, "0/3", "Dead", true,
         "Standard"},
        {"neutral", "TvNormal", Status::Neutral, Prep::None, 1, true, 0, "0/3", "Dead", true,
         "Standard"},
        {"stunned", "TvNormal", Status::Stun, Prep::None, 1, true, 0, "0/3", "Dead", true,
         "Standard"},
        {"running ally", "TvNormal", Status::Ally, Prep::None, 1, true, 1, "x", "Ally", false,
         "Unlit/Texture"},
        {"killed (tag Dead)", "TvNormal", Status::Enemy, Prep::Killed, 1, true, 1, "x", "Dead",
         true, "Unlit/Texture"},
        {"off but retagged", "TvNormal", Status::Enemy, Prep::SwitchedOffRetagged, 1, true, 0,
         "0/3", "Ally", false, "Standard"},
        {"speaker", "TvSpeaker", Status::Enemy, Prep::None, 1, true, 1, "1/3", "Enemy", false,
         "Unlit/Texture"},
        {"budget spent", "TvNormal", Status::Enemy, Prep::None, 0, false, 0, "x", "Enemy", false,
         "Standard"},
    };
    for (const Case& c : cases) {
        GameObject& robot = Robot(c.kind, {0, 1, -10}, c.mood);
        if (c.prep == Prep::Killed) Tv(robot).Dead();
        if (c.prep == Prep::SwitchedOffRetagged) {
            Tv(robot).Dead();
            Tv(robot).SetRobotTag("Enemy");  // a transition that ended after the kill
        }
        onOff.numCanPress = c.count;
        onOff.isVibratAble = true;
        onOff.GetComponent<MeshRenderer>()->material().shader = Shader::Find("Standard");
        label->text = "x";
        Aim(robot);
        Tap(onOff);
        EXPECT_EQ(Vibrations(), 1) << c.what;
        EXPECT_EQ(PlayedSound("on_off"), c.sound) << c.what;
        EXPECT_EQ(onOff.numCanPress, c.countAfter) << c.what;
        EXPECT_EQ(label->text, c.label) << c.what;
        EXPECT_EQ(robot.tag(), c.tag) << c.what;
        EXPECT_EQ(Tv(robot).isOff, c.isOff) << c.what;
        EXPECT_EQ(ShaderOf(onOff), c.shader) << c.what;
        if (c.prep == Prep::SwitchedOffRetagged) {
            EXPECT_EQ(Tv(robot).status, Status::Ally);
        }
        world.Destroy(robot);
        world.RunFrames(1);
    }
}

TEST_F(DirectPowersTest, MuteSwitchesOffSpeakersOnlyButSpendsAPressOnAnyRobot) {
    auto& mute = Get<MuteButton>("Mute");
    struct Case {
        const char* kind;
        bool off;
    } cases[] = {{"TvNormal", false}, {"TvFly", false}, {"TvSpeaker", true}};
    for (const Case& c : cases) {
        GameObject& robot = Robot(c.kind, {0, 1, -10});
        mute.numCanPress = 1;
        Aim(robot);
        Tap(mute);
        EXPECT_EQ(mute.numCanPress, 0) << c.kind;
        EXPECT_TRUE(PlayedSound("Mute")) << c.kind;
        EXPECT_EQ(Tv(robot).isOff, c.off) << c.kind;
        EXPECT_EQ(robot.tag(), c.off ? "Dead" : "Enemy") << c.kind;
        world.Destroy(robot);
        world.RunFrames(1);
    }
}

}  // namespace
}  // namespace zapper::testing
