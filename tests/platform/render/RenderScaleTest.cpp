// The render scale chosen from frame times, against a frame whose raster
// part goes with the pixels drawn (the scale squared), as a software
// renderer's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/RenderScale.h"

namespace zapper {
namespace {

struct Load {
    double fixed;   // seconds of a frame that do not shrink with the scale
    double raster;  // seconds of raster at full scale
    double At(float scale) const { return fixed + raster * double(scale) * double(scale); }
};

// Runs `seconds` of frames; returns the median frame time of the last second.
double Play(RenderScale& scale, Load load, double seconds, int* changes = nullptr) {
    std::vector<double> last;
    float was = scale.value();
    for (double t = 0; t < seconds;) {
        double frame = load.At(scale.value());
        scale.Measure(frame);
        t += frame;
        if (changes && scale.value() != was) ++*changes;
        was = scale.value();
        if (t > seconds - 1) last.push_back(frame);
    }
    std::sort(last.begin(), last.end());
    return last.empty() ? 0 : last[last.size() / 2];
}

TEST(RenderScale, SettlesWithinTheBudgetAndComesBackWhenTheLoadGoes) {
    const double budget = 1.0 / 60;
    struct Case {
        const char* what;
        Load load;
        float lowest, highest;  // where the scale may settle
    } cases[] = {
        {"light: stays full", {0.002, 0.010}, 1.0f, 1.0f},
        {"raster twice the budget", {0.002, 0.030}, 0.55f, 0.8f},
        {"raster just over", {0.002, 0.017}, 0.75f, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScale scale;
        scale.SetAutomatic({});
        double median = Play(scale, c.load, 20);
        EXPECT_LE(median, budget * 1.1);
        EXPECT_GE(scale.value(), c.lowest);
        EXPECT_LE(scale.value(), c.highest);
        // The load goes: back to full scale, a step every two seconds.
        Play(scale, {0.002, 0.005}, 20);
        EXPECT_EQ(scale.value(), 1.0f);
    }
}

TEST(RenderScale, KeepsToItsLimitsAndIgnoresStalls) {
    RenderScale scale;
    RenderScale::Limits limits;
    limits.min = 0.6f;
    scale.SetAutomatic(limits);
    // Past what any scale can fix: the smallest allowed, and no lower.
    Play(scale, {0.030, 0.030}, 10);
    EXPECT_EQ(scale.value(), 0.6f);

    scale.SetAutomatic({});
    Play(scale, {0.002, 0.005}, 20);
    ASSERT_EQ(scale.value(), 1.0f);
    // A level load's long frames say nothing about drawing.
    for (int i = 0; i < 30; ++i) scale.Measure(0.5);
    EXPECT_EQ(scale.value(), 1.0f);

    // Fixed: frame times change nothing.
    scale.SetFixed(0.7f);
    Play(scale, {0.030, 0.030}, 5);
    EXPECT_FLOAT_EQ(scale.value(), 0.7f);
    EXPECT_FALSE(scale.automatic());
    scale.SetFixed(0.1f);
    EXPECT_EQ(scale.value(), RenderScale::kSmallest);
}

TEST(RenderScale, RetriesAScaleThatDoesNotFitLessAndLessOften) {
    // Full scale misses by a little; the step below fits. Every try up
    // costs a spell of slow frames, so tries must thin out.
    RenderScale scale;
    scale.SetAutomatic({});
    int early = 0, late = 0;
    Play(scale, {0.002, 0.0165}, 60, &early);
    Play(scale, {0.002, 0.0165}, 60, &late);
    EXPECT_GT(early, 0);
    EXPECT_LE(late, 2 * (60 / 32 + 1)) << "a try up and its undoing, at most every 32 s";
    EXPECT_LT(late, early);
}

TEST(RenderScale, ScaledPixelsRoundAndNeverReachZero) {
    EXPECT_EQ(ScaledPixels(1080, 1.0f), 1080);
    EXPECT_EQ(ScaledPixels(1080, 0.5f), 540);
    EXPECT_EQ(ScaledPixels(1919, 0.5f), 960);
    EXPECT_EQ(ScaledPixels(1, 0.25f), 1);
}

}  // namespace
}  // namespace zapper
