#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace zapper {
namespace {

// Values worked out by hand from each curve's formula, at t = 0, 0.2, 0.5,
// 0.8 and 1 (the bounce's four pieces are each hit once).
TEST(Ease, EachCurveFollowsItsFormula) {
    struct Row {
        Ease ease;
        std::array<float, 5> f;
    };
    const std::array<float, 5> t = {0, 0.2f, 0.5f, 0.8f, 1};
    const Row rows[] = {
        {Ease::Linear, {0, 0.2f, 0.5f, 0.8f, 1}},
        {Ease::OutCubic, {0, 0.488f, 0.875f, 0.992f, 1}},
        {Ease::InBack, {0, -0.046451f, -0.087698f, 0.294198f, 1}},
        {Ease::OutBack, {0, 0.705802f, 1.087697f, 1.046451f, 1}},
        {Ease::OutBounce, {0, 0.3025f, 0.765625f, 0.94f, 1}},
        {Ease::InExpo, {0, 0.00390625f, 0.03125f, 0.25f, 1}},
        {Ease::OutExpo, {0, 0.75f, 0.96875f, 0.99609375f, 1}},
    };
    for (const Row& row : rows)
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(Evaluate(row.ease, t[i]), row.f[i], 2e-6f)
                << EnumNames<Ease>::names[size_t(row.ease)] << " at t = " << t[i];
}

}  // namespace
}  // namespace zapper
