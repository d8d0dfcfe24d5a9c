/*
 * Maps a tween's progress to an eased fraction with one closed formula per curve and no stored
 * state.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace zapper {

namespace {
// Sets the overshoot: InBack dips to about -0.1 near t = 0.42, and OutBack peaks near 1.1.
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
    // k is d squared, so the first arc reaches 1 at t = 1/d; each later arc is shifted to start
    // and end at 1.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InExpo:
            // The power alone gives about 0.001 at t = 0, so the exact 0 is a special case.
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    }
    return t;
}

}  // namespace zapper
