#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

namespace zapper {
namespace {

std::uint32_t Bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Distance in representable floats; the sign's flip counts as far.
int Ulps(float a, float b) {
    if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if ((ia < 0) != (ib < 0)) return 1 << 30;
    return std::abs(ia - ib);
}

// Within one float step of the C library's double result, rounded.
TEST(TrigTest, AgreesWithTheCLibraryToAFloatStep) {
    for (int i = -200000; i <= 200000; ++i) {
        float x = i * 0.0005f;
        double d = x;
        ASSERT_LE(Ulps(Mathf::Sin(x), float(std::sin(d))), 1) << "sin " << x;
        ASSERT_LE(Ulps(Mathf::Cos(x), float(std::cos(d))), 1) << "cos " << x;
        ASSERT_LE(Ulps(Mathf::Tan(x), float(std::tan(d))), 1) << "tan " << x;
        ASSERT_LE(Ulps(Mathf::Atan2(x, 1.7f), float(std::atan2(d, 1.7))), 1) << "atan2 " << x;
        ASSERT_LE(Ulps(Mathf::Atan2(-2.5f, x), float(std::atan2(-2.5, d))), 1) << "atan2 " << x;
        float u = Mathf::Clamp(x / 100, -1.0f, 1.0f);
        ASSERT_LE(Ulps(Mathf::Asin(u), float(std::asin(double(u)))), 1) << "asin " << u;
        ASSERT_LE(Ulps(Mathf::Acos(u), float(std::acos(double(u)))), 1) << "acos " << u;
    }
}

TEST(TrigTest, EdgesAsTheCLibraryHasThem) {
    const float inf = INFINITY, nan = NAN;
    EXPECT_TRUE(std::isnan(Mathf::Sin(inf)));
    EXPECT_TRUE(std::isnan(Mathf::Cos(-inf)));
    EXPECT_TRUE(std::isnan(Mathf::Tan(nan)));
    EXPECT_TRUE(std::isnan(Mathf::Asin(1.0001f)));
    EXPECT_TRUE(std::isnan(Mathf::Acos(-1.0001f)));
    EXPECT_TRUE(std::isnan(Mathf::Atan2(nan, 1)));
    EXPECT_EQ(Mathf::Asin(1), float(M_PI / 2));
    EXPECT_EQ(Mathf::Acos(-1), float(M_PI));
    EXPECT_EQ(Mathf::Acos(1), 0.0f);
    EXPECT_EQ(Bits(Mathf::Sin(-0.0f)), Bits(-0.0f));
    struct Case {
        float y, x;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{-0.0f, 0.0f}, Case{0.0f, -0.0f}, Case{-0.0f, -0.0f},
                   Case{0.0f, -3}, Case{-0.0f, -3}, Case{2, 0}, Case{-2, -0.0f}, Case{inf, inf},
                   Case{inf, -inf}, Case{-inf, 5}, Case{5, -inf}, Case{-5, inf},
                   Case{1e-30f, 1e30f}, Case{1e30f, -1e-30f}}) {
        EXPECT_EQ(Bits(Mathf::Atan2(c.y, c.x)), Bits(float(std::atan2(double(c.y), double(c.x)))))
            << c.y << ", " << c.x;
    }
}

// The point of these functions: the same bits on every target. The hash of
// a sweep through all six was taken on the desktop build; the browser build
// runs this test under node and must come to the same.
TEST(TrigTest, SameBitsOnEveryTarget) {
    std::uint64_t h = 14695981039346656037ull;
    auto fold = [&](float v) { h = (h ^ Bits(v)) * 1099511628211ull; };
    for (int i = -100000; i <= 100000; ++i) {
        float x = i * 0.001013f;
        fold(Mathf::Sin(x));
        fold(Mathf::Cos(x));
        fold(Mathf::Tan(x));
        fold(Mathf::Atan2(x, 0.37f));
        fold(Mathf::Atan2(-0.61f, x));
        float u = i * 0.00001f;
        fold(Mathf::Asin(u));
        fold(Mathf::Acos(u));
    }
    EXPECT_EQ(h, 0x0b63250fb43fb086ull);
}

}  // namespace
}  // namespace zapper
