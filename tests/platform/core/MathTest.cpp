/*
 * Pins down the engine's float maths and its seeded random source with small hand-worked values.
 * Some checks allow a tolerance and others ask for exact equality, and that choice is part of what
 * is tested: landing on a target and the heading read must match exactly. Random keeps its state
 * between calls, so the tests that draw from it seed it first and depend on the order of their
 * draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace zapper {
namespace {

TEST(MathTest, AngleHelpers) {
    struct Case {
        float current, target, delta;
        float deltaAngle, moved;
    };
    // From 350 to 10 the short way is +20 through 360, so a step of 5 gives 355. From 10 to 350 it
    // is -20, and a step of 100 stops at the target. A half turn counts as +180 whichever sign the
    // target has, so 0 towards -180 moves to 1.
    for (Case c : {Case{0, 90, 10, 90, 10}, Case{350, 10, 5, 20, 355}, Case{10, 350, 100, -20, 350},
                   Case{0, 180, 1, 180, 1}, Case{0, -180, 1, 180, 1}, Case{720, 0, 1, 0, 0}}) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.deltaAngle)
            << c.current << "->" << c.target;
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.delta), c.moved)
            << c.current << "->" << c.target;
    }
}

TEST(MathTest, MoveTowardsLandsExactlyOnTheTarget) {
    Vector3 t{1.1f, 2.2f, 3.3f};
    Vector3 r = Vector3::MoveTowards({1, 2, 3}, t, 10);
    // Exact on purpose: the distance is about 0.37 and the step 10, so the target itself must come
    // back, not a sum that may differ in the last bit.
    EXPECT_EQ(r.x, t.x);
    EXPECT_EQ(r.z, t.z);
    Vector3 step = Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 2);
    EXPECT_FLOAT_EQ(step.x, 2);
    // With no distance to cover, dividing by it would give NaN, which equals nothing.
    EXPECT_TRUE(Vector3::MoveTowards(t, t, 0) == t);
}

TEST(MathTest, EulerConventionsAreLeftHandedYawClockwise) {
    auto facing = [](float yaw) { return Quaternion::Euler(0, yaw, 0) * Vector3::forward(); };
    EXPECT_TRUE(facing(0) == Vector3(0, 0, 1));
    EXPECT_TRUE(facing(90) == Vector3(1, 0, 0));
    EXPECT_TRUE(facing(180) == Vector3(0, 0, -1));
    // The arguments are x, then z: pure +x is a quarter turn clockwise from forward.
    EXPECT_NEAR(Mathf::Heading(1, 0), 90, 1e-4);
    // Pitch down is positive x.
    Vector3 down = Quaternion::Euler(90, 0, 0) * Vector3::forward();
    EXPECT_TRUE(down == Vector3(0, -1, 0));
    Vector3 e = Quaternion::Euler(20, 30, 40).EulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
    EXPECT_NEAR(e.z, 40, 1e-3);
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_NEAR(look.EulerAngles().y, 90, 1e-3);
}

// A float's bits, to compare to the last bit (no std::bit_cast in libc++ 13).
std::uint32_t BitsOf(float f) {
    std::uint32_t bits;
    // Copying the bytes avoids the undefined behaviour of reading a float through an integer
    // pointer.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The robots' turning reads the heading alone; it must be the y of the full
// conversion to the bit, at the poles and across the wrap at 360 included, or
// the cheaper read would move every run's world hash.
TEST(MathTest, TheHeadingAloneIsTheFullConversionsY) {
    // The last three are written out by hand: one not of unit length, the identity with its sign
    // flipped, and all zeros.
    const Quaternion cases[] = {Quaternion::Euler(0, 0, 0),
                                Quaternion::Euler(0, -0.0f, 0),
                                Quaternion::Euler(0, 359.99f, 0),
                                Quaternion::Euler(0, -170, 0),
                                Quaternion::Euler(90, 30, 0),
                                Quaternion::Euler(-90, 200, 10),
                                Quaternion::Euler(20, 30, 40),
                                {0.1f, -0.7f, 0.2f, 0.3f},
                                {0, 0, 0, -1},
                                {0, 0, 0, 0}};
    for (const Quaternion& q : cases)
        EXPECT_EQ(BitsOf(q.EulerAngleY()), BitsOf(q.EulerAngles().y))
            << q.x << " " << q.y << " " << q.z << " " << q.w;
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q =
            Quaternion::Euler(Random::Range(-180.0f, 180.0f), Random::Range(-720.0f, 720.0f),
                              Random::Range(-180.0f, 180.0f));
        ASSERT_EQ(BitsOf(q.EulerAngleY()), BitsOf(q.EulerAngles().y));
    }
}

TEST(MathTest, VectorEqualityAndNormalize) {
    EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1, 1, 1.000001f));
    EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1, 1, 1.001f));
    // NaN must stay unequal even to itself, so a broken vector never passes as a match.
    EXPECT_FALSE(Vector3(NAN, 0, 0) == Vector3(NAN, 0, 0));
    // Too short to have a usable direction, so the result is zero, not a unit x.
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).Normalized() == Vector3::zero());
}

TEST(RandomTest, RangesAndRepeatability) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 1000; ++i) {
        // The whole number range leaves out its upper end, while the float range below may return
        // it.
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 4;
        if (i < 10) first.push_back(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // Seeding again must discard everything drawn since, including the two draws from empty ranges
    // above.
    Random::InitState(42);
    for (int v : first) {
        EXPECT_EQ(Random::Range(0, 5), v);
        Random::Range(-1.0f, 1.0f);  // the same draws in the same order
    }
}

}  // namespace
}  // namespace zapper
