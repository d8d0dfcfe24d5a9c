/*
 * Steps a world in fixed quarter-second frames and compares positions, scales, alphas and callback
 * values with numbers worked out by hand. The fixture adds the media modules, so tweens started
 * through the static Tween functions have a module that advances them during world.Frame. A test
 * starts tweens, runs frames, then reads the object, the returned handle or the module's active
 * count. The last test uses a bare world to cover the case where that module is absent.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "platform/tween/AlphaTarget.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenModule.h"

namespace zapper {

// A stand-in for a canvas group.
class Fader : public Component, public IAlphaTarget {
    ZAPPER_COMPONENT(Fader, Component)
  public:
    float value = 1;
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
};
ZAPPER_DEFINE_COMPONENT(Fader);

namespace {

// A quarter is exact in binary, as are the durations used here, so Run's results can be compared
// with == instead of a tolerance.
constexpr double kFrame = 0.25;

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() { AddMediaModules(world); }
    float X() const { return box.transform().localPosition().x; }
    // x after each of `frames` frames.
    std::vector<float> Run(int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            world.Frame(kFrame);
            xs.push_back(X());
        }
        return xs;
    }
    size_t Active() const { return world.GetModule<TweenModule>()->ActiveCount(); }

    // Must stay declared before box, whose initializer creates an object in this world.
    World world;
    GameObject& box = world.CreateObject("Box");
};

using Xs = std::vector<float>;

TEST_F(TweenTest, MovesToTheTargetAlongTheEaseAndEndsThere) {
    TweenHandle h = Tween::MoveLocal(box, {8, 4, 0}, 1.0f);
    EXPECT_EQ(Run(4), (Xs{2, 4, 6, 8}));
    EXPECT_TRUE(box.transform().localPosition() == Vector3(8, 4, 0));
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(Run(1), (Xs{8}));

    // Ease-out cubic over 1 s: 8 × f(0.5) = 7 at half time.
    Tween::MoveLocal(box, {0, 0, 0}, 1.0f).SetEase(Ease::OutCubic);
    Run(2);
    EXPECT_FLOAT_EQ(X(), 8 - 7);
}

TEST_F(TweenTest, TheStartValueIsTakenAfterTheDelay) {
    Tween::MoveLocal(box, {10, 0, 0}, 1.0f).SetDelay(0.5f);
    EXPECT_EQ(Run(1), (Xs{0}));
    // Moved by someone else while the tween waits: the tween starts from here.
    box.transform().SetLocalPosition({6, 0, 0});
    // The second frame uses up the 0.5 s delay and samples the start, 6. The remaining distance of
    // 4 is then spread over four frames, 1 unit each.
    EXPECT_EQ(Run(5), (Xs{6, 7, 8, 9, 10}));
}

TEST_F(TweenTest, PingPongRunsThereAndBackForEver) {
    TweenHandle h = Tween::MoveLocal(box, {4, 0, 0}, 0.5f).SetLoopPingPong();
    // A leg of 0.5 s takes two frames, so ten frames make five legs and the last one ends at the
    // far side, 4.
    EXPECT_EQ(Run(10), (Xs{2, 4, 2, 0, 2, 4, 2, 0, 2, 4}));
    EXPECT_TRUE(h.IsAlive());
    h.Kill();
    EXPECT_EQ(Run(2), (Xs{4, 4}));  // killed where it was
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroStandsTheTweenAndItsDelayStill) {
    Tween::MoveLocal(box, {4, 0, 0}, 1.0f).SetDelay(0.25f);
    world.clock.timeScale = 0;
    EXPECT_EQ(Run(3), (Xs{0, 0, 0}));
    world.clock.timeScale = 1;
    // The delay is one frame long. Had it run down while time stood still, the first of these
    // values would already be 1 instead of 0.
    EXPECT_EQ(Run(2), (Xs{0, 1}));
}

TEST_F(TweenTest, ATweenOfADestroyedObjectEndsSilently) {
    CapturingLogSink log;
    Tween::Scale(box, {2, 2, 2}, 1.0f);
    Tween::Value(box, 0, 1, 1.0f, [](float) {});
    world.Frame(kFrame);
    world.Destroy(box);
    world.RunFrames(3, kFrame);
    EXPECT_EQ(Active(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, KillAllEndsOnlyThatObjectsTweens) {
    GameObject& other = world.CreateObject("Other");
    Tween::MoveLocal(box, {4, 0, 0}, 1.0f);
    Tween::Scale(box, {4, 4, 4}, 1.0f);
    Tween::MoveLocal(other, {4, 0, 0}, 1.0f);
    world.Frame(kFrame);
    Tween::KillAll(box);
    world.RunFrames(3, kFrame);
    EXPECT_FLOAT_EQ(X(), 1);
    // One frame is a quarter of the way from 1 to 4: 1 + 3 × 0.25 = 1.75.
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 1.75f);
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 4);
}

TEST_F(TweenTest, AxisScaleAlphaAndValueTweens) {
    box.transform().SetLocalPosition({5, 0, 7});
    auto& fader = box.AddComponent<Fader>();
    fader.value = 0;
    float seen = -1;
    Tween::MoveLocalY(box, -180, 0.5f);
    Tween::Scale(box, {0, 0, 0}, 0.5f).SetEase(Ease::OutBounce);
    Tween::Alpha(box, 1, 0.5f);
    Tween::Value(box, 10, 20, 0.5f, [&](float v) { seen = v; });
    world.Frame(kFrame);
    EXPECT_TRUE(box.transform().localPosition() == Vector3(5, -90, 7));
    // The bounce curve gives 0.765625 at half time, and the scale runs from 1 down to 0, which
    // leaves 0.234375.
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 1 - 0.765625f);
    EXPECT_FLOAT_EQ(fader.value, 0.5f);
    EXPECT_FLOAT_EQ(seen, 15);
    world.Frame(kFrame);
    EXPECT_TRUE(box.transform().localPosition() == Vector3(5, -180, 7));
    EXPECT_TRUE(box.transform().localScale() == Vector3::zero());
    EXPECT_FLOAT_EQ(fader.value, 1);
    EXPECT_FLOAT_EQ(seen, 20);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, AlphaOfAnObjectWithNothingToFadeEndsWithAWarning) {
    CapturingLogSink log;
    Tween::Alpha(box, 0, 1.0f);
    world.Frame(kFrame);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tween: object 'Box' has nothing to fade"), 1);
    EXPECT_EQ(Active(), 0u);
}

TEST(TweenWithoutModule, IsRefusedWithAnError) {
    World world;
    GameObject& box = world.CreateObject("Box");
    CapturingLogSink log;
    // The refused call still returns a handle that SetDelay can be chained on; it is simply not
    // alive.
    TweenHandle h = Tween::MoveLocal(box, {1, 0, 0}, 1.0f).SetDelay(1);
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(log.Count(LogLevel::Error, "no tween module"), 1);
}

}  // namespace
}  // namespace zapper
