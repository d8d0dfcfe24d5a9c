#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace zapper {

namespace {
// A frame this much over its budget counts as over: vsync and the clock
// jitter by a little, and a scale that flips on noise looks worse than
// either of its values.
constexpr double kOver = 1.1;
// A drop aims this far under the budget, so one drop is usually enough.
constexpr double kAim = 0.85;
// Under this share of the budget a frame has room for far more pixels.
constexpr double kRoomy = 0.6;
// A step up: about a fifth more pixels.
constexpr float kStepUp = 1.1f;
}  // namespace

int ScaledPixels(int full, float scale) {
    return std::max(1, int(std::lround(double(full) * double(scale))));
}

void RenderScale::SetFixed(float scale) {
    automatic_ = false;
    value_ = std::clamp(scale, kSmallest, 1.0f);
}

void RenderScale::SetAutomatic(const Limits& limits) {
    automatic_ = true;
    limits_ = limits;
    limits_.min = std::clamp(limits_.min, kSmallest, 1.0f);
    limits_.max = std::clamp(limits_.max, limits_.min, 1.0f);
    limits_.window = std::clamp(limits_.window, 1, kLargestWindow);
    wait_ = -1;
    steppedUp_ = false;
    Change(value_);
}

void RenderScale::Change(float to) {
    value_ = std::clamp(to, limits_.min, limits_.max);
    count_ = 0;
    withinFor_ = 0;
}

double RenderScale::WindowMedian() const {
    const int n = std::min(count_, limits_.window);
    double sorted[kLargestWindow];
    std::copy(times_, times_ + n, sorted);
    std::nth_element(sorted, sorted + n / 2, sorted + n);
    return sorted[n / 2];
}

void RenderScale::Measure(double frameSeconds) {
    if (!automatic_ || !(frameSeconds > 0) || frameSeconds > limits_.stall) return;
    times_[count_ % limits_.window] = frameSeconds;
    ++count_;
    if (count_ < limits_.window) return;
    const double budget = limits_.budget;
    if (wait_ < 0) wait_ = limits_.upAfter;
    const double median = WindowMedian();
    if (median > budget * kOver) {
        if (steppedUp_) {  // undone: back to the scale that held
            steppedUp_ = false;
            failed_ = value_;
            wait_ = std::min(wait_ * 2, limits_.longestWait);
            Change(held_);
            return;
        }
        // The raster cost goes with the pixels, the square of the scale;
        // the rest of the frame does not shrink, so never drop by more than
        // a third at once, and always by something.
        const double fit = std::sqrt(budget * kAim / median);
        Change(value_ * float(std::clamp(fit, 0.67, 0.95)));
        return;
    }
    withinFor_ += frameSeconds;
    // Far under the budget the scale that failed would fit now (where
    // vsync holds every frame to the budget this is never seen, and the
    // wait decides).
    const bool roomy = median < budget * kRoomy;
    if ((steppedUp_ && value_ >= failed_ && withinFor_ >= limits_.upAfter) || roomy) {
        failed_ = 2;  // it holds now
        wait_ = limits_.upAfter;
    }
    if (value_ >= limits_.max) return;
    const float next = std::min(value_ * kStepUp, limits_.max);
    if (withinFor_ < (next >= failed_ ? wait_ : limits_.upAfter)) return;
    steppedUp_ = true;
    held_ = value_;
    Change(next);
}

}  // namespace zapper
