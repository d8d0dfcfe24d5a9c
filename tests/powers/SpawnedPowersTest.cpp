// The two powers that spawn something (the black hole, the thrown
// character) and the exploding barrel.
#include "PowersFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "powers/BlackHole.h"
#include "powers/BlackHoleButton.h"
#include "powers/EnterBlackArea.h"
#include "powers/Explosion.h"
#include "powers/Wombix.h"
#include "powers/WombixButton.h"

namespace zapper::testing {
namespace {

class SpawnedPowersTest : public PowersTest {
  protected:
    // A free ball of mass 1 that ignores gravity.
    Rigidbody& Ball(const char* name, Vector3 at, float radius = 0.3f) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
    GameObject& Thrown(Vector3 at, bool gravity) {
        GameObject* w = world.Instantiate("Wombix", at, Quaternion::identity());
        EXPECT_NE(w, nullptr);
        w->GetComponent<Rigidbody>()->SetUseGravity(gravity);
        return *w;
    }
};

// Beside the robot's position relative to its parent, at a fixed height, for 4 s.
TEST_F(SpawnedPowersTest, BlackHoleButtonPutsAHoleBesideTheRobotForFourSeconds) {
    auto& button = Get<BlackHoleButton>("Skill_03");
    button.numCanPress = 1;
    button.isEnable = true;
    GameObject& room = world.CreateObject("Room");
    room.transform().SetPosition({10, 0, 0});
    GameObject& robot = Robot("TvNormal", {12, 1, -10}, Status::Stun);
    robot.transform().SetParent(&room.transform());
    Aim(robot);
    Tap(button);
    EXPECT_EQ(Played(), std::vector<std::string>{"CreatBlackHold"});
    GameObject* hole = world.FindByName("BlackHole");
    ASSERT_NE(hole, nullptr);
    const Vector3 at = hole->transform().position();
    EXPECT_NEAR(at.x, 2, 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(at.y, 1.1f);
    EXPECT_FLOAT_EQ(at.z, -8);
    EXPECT_NE(hole->GetComponentInChildren<EnterBlackArea>(), nullptr);
    Ref<GameObject> handle = hole;
    Seconds(3.9f);
    EXPECT_TRUE(handle);
    Seconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(SpawnedPowersTest, TheHoleDrawIsUniformWithinHalfAUnitEitherSide) {
    auto& button = Get<BlackHoleButton>("Skill_03");
    button.isEnable = true;
    GameObject& robot = Robot("TvNormal", {0, 1, -10}, Status::Stun);
    float lo = 1, hi = -1;
    for (int i = 0; i < 40; ++i) {
        button.numCanPress = 1;
        Aim(robot);
        // The robot may drift (the holes pull it, and it may turn): the draw
        // is taken from where it stands at the tap.
        const float robotX = robot.transform().position().x;
        Tap(button);
        GameObject* hole = world.FindByName("BlackHole");
        ASSERT_NE(hole, nullptr);
        lo = std::min(lo, hole->transform().position().x - robotX);
        hi = std::max(hi, hole->transform().position().x - robotX);
        world.Destroy(*hole);
        world.RunFrames(1);
    }
    EXPECT_GE(lo, -0.5f);
    EXPECT_LE(hi, 0.5f);
    EXPECT_LT(lo, -0.3f);
    EXPECT_GT(hi, 0.3f);
}

// Every rigid body in the sphere is pulled toward the centre by its offset
// × fullForce × the step, once per collider of its own in the sphere.
TEST_F(SpawnedPowersTest, TheHolePullsHarderTheFartherOutUpToItsRadius) {
    GameObject& hole = world.CreateObject("Hole");
    hole.transform().SetPosition({0, 20, 0});
    hole.AddComponent<BlackHole>();
    struct Case {
        const char* name;
        Vector3 offset;
        int colliders;
    } cases[] = {{"near", {1, 0, 0}, 1},
                 {"middle", {0, 0, -2}, 1},
                 {"edge", {0, 3.5f, 0}, 1},
                 {"outside", {-5, 0, 0}, 1},
                 {"two colliders", {0, 0, 2.5f}, 2}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody& b = Ball(c.name, Vector3(0, 20, 0) + c.offset);
        if (c.colliders == 2)
            b.gameObject().AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        bodies.push_back(&b);
    }
    GameObject& wall = world.CreateObject("Static wall");  // no rigid body: left alone
    wall.transform().SetPosition({0, 18, 0});
    wall.AddComponent<BoxCollider>();
    world.Frame(0.02);
    const float perUnit = 120 * 0.02f * 0.02f;  // Δv per unit of offset: force × dt / mass
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const bool inside = c.offset.Magnitude() - 0.3f <= 4;
        const Vector3 expected =
            inside ? -c.offset * (perUnit * float(c.colliders)) : Vector3::zero();
        EXPECT_NEAR((bodies[i]->velocity() - expected).Magnitude(), 0, 1e-4f) << c.name;
    }
}

// The core stops and removes hostile robots only, 1.5 s after they enter,
// even if the hole has gone by then.
TEST_F(SpawnedPowersTest, TheCoreRemovesHostileRobotsOnlyAndOutright) {
    GameObject& neutral = Robot("TvNormal", {3, 1, -12}, Status::Neutral);
    GameObject* hole = world.Instantiate("BlackHole", {3, 1.1f, -12}, Quaternion::identity());
    ASSERT_NE(hole, nullptr);
    world.RunFrames(3, 0.02);
    EXPECT_FALSE(neutral.GetComponent<Collider>()->isTrigger());

    GameObject& hostile = Robot("TvNormal", {3, 1, -12});
    Ref<GameObject> hostileRef = hostile, neutralRef = neutral;
    world.RunFrames(2, 0.02);
    ASSERT_TRUE(hostileRef);
    EXPECT_TRUE(hostile.GetComponent<Collider>()->isTrigger());
    EXPECT_EQ(Tv(hostile).speed, 0);
    EXPECT_EQ(hostile.tag(), "Enemy");  // not switched off on the way
    world.Destroy(*hole);
    Seconds(1.3f);
    EXPECT_TRUE(hostileRef);
    Seconds(0.3f);
    EXPECT_FALSE(hostileRef);
    EXPECT_TRUE(neutralRef);
}

// Launch height and impulse by target; the launch point sits 2 units beyond
// the button along -z, the character turned to face back.
TEST_F(SpawnedPowersTest, TheThrowsHeightAndImpulseDependOnTheTarget) {
    auto& button = Get<WombixButton>("Skill_04");
    button.isEnable = true;
    struct Case {
        const char* kind;
        Status mood;
        float height, force;
    } cases[] = {{"TvNormal", Status::Ally, 2.5f, 30},
                 {"TvFly", Status::Enemy, 3.5f, 70},
                 {"TvFly", Status::Ally, 2.5f, 30},
                 {"TvNormal", Status::Enemy, 2.2f, 30},
                 {"TvSpeaker", Status::Enemy, 2.2f, 30}};
    const Vector3 from = button.transform().position();
    for (const Case& c : cases) {
        GameObject& robot = Robot(c.kind, {1, 3, -12}, c.mood);
        robot.GetComponent<Rigidbody>()->SetUseGravity(false);
        button.numCanPress = 1;
        Aim(robot);
        Tap(button);
        EXPECT_TRUE(Played().empty()) << c.kind;
        const Vector3 start(from.x, c.height, from.z - 2);
        EXPECT_EQ(button.startPos, start) << c.kind;
        EXPECT_FLOAT_EQ(button.force, c.force) << c.kind;
        GameObject* thrown = world.FindByName("Wombix");
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->transform().position(), start);
        EXPECT_EQ(thrown->transform().rotation(), Quaternion::Euler(0, 180, 0));
        const Vector3 dir = (robot.transform().position() - start).Normalized();
        auto* body = thrown->GetComponent<Rigidbody>();
        world.Frame(0.02);
        const Vector3 expected = dir * (c.force / body->mass()) + Vector3(0, -9.81f * 0.02f, 0);
        EXPECT_NEAR((body->velocity() - expected).Magnitude(), 0, 0.05f) << c.kind;
        world.Destroy(*thrown);
        world.Destroy(robot);
        world.RunFrames(1);
    }
}

TEST_F(SpawnedPowersTest, TheCharacterSpinsTenDegreesAFrameWhateverTheFrameTime) {
    GameObject& w = Thrown({0, 10, -5}, false);
    EXPECT_TRUE(w.GetComponent<Wombix>()->isShoting);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 30);
    world.Frame(0.1);
    EXPECT_NEAR(Quaternion::Angle(w.transform().rotation(), Quaternion::Euler(0, 30, 0)), 0, 0.01f);
}

// Landing on the floor first: it stops spinning and rests upright; a hostile
// robot that walks into it later is still removed, with the effect and sound.
TEST_F(SpawnedPowersTest, ARestingCharacterStillRemovesHostileRobotsThatRunIntoIt) {
    GameObject& w = Thrown({0, 0.6f, -4}, true);
    w.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    world.RunFrames(20, 0.02);
    auto* wombix = w.GetComponent<Wombix>();
    EXPECT_FALSE(wombix->isShoting);
    EXPECT_EQ(w.transform().rotation(), Quaternion::identity());

    GameObject& robot = Robot("TvNormal", {0, 1, -7});  // walks at the player, through it
    Ref<GameObject> robotRef = robot, thrownRef = w;
    audio->ClearEvents();
    for (int i = 0; i < 300 && robotRef; ++i) world.Frame(0.02);
    EXPECT_FALSE(robotRef);
    EXPECT_TRUE(PlayedSound("Explosion"));
    EXPECT_NE(world.FindByName("HitEffect"), nullptr);
    Seconds(1);
    EXPECT_TRUE(thrownRef);
}

TEST_F(SpawnedPowersTest, StrikingAFlyerRemovesBothAndStrikingAnAllyHarmsNoOne) {
    struct Case {
        const char* kind;
        Status mood;
        bool robotRemoved, characterRemoved;
    } cases[] = {{"TvFly", Status::Enemy, true, true},
                 {"TvNormal", Status::Ally, false, false},
                 {"TvNormal", Status::Enemy, true, false}};
    for (const Case& c : cases) {
        GameObject& robot = Robot(c.kind, {0, 3, -10}, c.mood);
        Tv(robot).speed = 0;
        robot.GetComponent<Rigidbody>()->SetUseGravity(false);
        GameObject& w = Thrown({0, 3, -7}, false);
        w.GetComponent<Rigidbody>()->SetVelocity({0, 0, -10});
        Ref<GameObject> robotRef = robot, thrownRef = w;
        audio->ClearEvents();
        world.RunFrames(15, 0.02);
        EXPECT_EQ(!robotRef, c.robotRemoved) << c.kind;
        EXPECT_EQ(PlayedSound("Explosion"), c.robotRemoved) << c.kind;
        ASSERT_TRUE(thrownRef) << c.kind;
        EXPECT_FALSE(w.GetComponent<Wombix>()->isShoting) << c.kind;
        Seconds(0.5f);
        EXPECT_EQ(!thrownRef, c.characterRemoved) << c.kind;
        if (thrownRef) world.Destroy(w);
        if (robotRef) world.Destroy(robot);
        world.RunFrames(1);
    }
}

// A barrel goes off at a contact speed of 0.5 or more: it blasts the bodies
// within its radius away, plays the sound and is gone.
TEST_F(SpawnedPowersTest, ABarrelExplodesFromAContactSpeedOfOneHalf) {
    struct Case {
        float speed;
        bool explodes;
    } cases[] = {{0.4f, false}, {0.5f, true}, {3, true}};
    for (const Case& c : cases) {
        GameObject* barrel = world.Instantiate("Barrel", {0, 0.6f, -6}, Quaternion::identity());
        ASSERT_NE(barrel, nullptr);
        world.RunFrames(10, 0.02);  // settles on the floor without going off
        Ref<GameObject> barrelRef = barrel;
        ASSERT_TRUE(barrelRef);
        Rigidbody& near = Ball("near", {3, 0.6f, -6});
        Rigidbody& far = Ball("far", {0, 0.6f, -12});
        Rigidbody& striker = Ball("striker", {-0.71f, 0.6f, -6});
        striker.SetVelocity({c.speed, 0, 0});
        audio->ClearEvents();
        world.RunFrames(10, 0.02);
        EXPECT_EQ(!barrelRef, c.explodes) << "at " << c.speed;
        EXPECT_EQ(PlayedSound("Explosion"), c.explodes) << "at " << c.speed;
        EXPECT_EQ(near.velocity().x > 1, c.explodes) << "at " << c.speed;
        EXPECT_EQ(far.velocity(), Vector3::zero()) << "at " << c.speed;
        for (Rigidbody* b : {&near, &far, &striker}) world.Destroy(b->gameObject());
        if (barrelRef) world.Destroy(*barrel);
        world.RunFrames(1);
    }
}

}  // namespace
}  // namespace zapper::testing
