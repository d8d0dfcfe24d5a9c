#pragma once
// Easing curves: f(t) for t from 0 to 1, a tween's value being
// a + (b - a) × f(t). Every curve gives 0 at t = 0 and 1 at t = 1; the back
// curves overshoot in between.
#include <array>

#include "platform/core/Fields.h"

namespace zapper {

enum class Ease { Linear, OutCubic, InBack, OutBack, OutBounce, InExpo, OutExpo };

float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr std::array names{"Linear",    "OutCubic", "InBack", "OutBack",
                                      "OutBounce", "InExpo",   "OutExpo"};
};

}  // namespace zapper
