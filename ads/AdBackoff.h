#pragma once
// The wait before retrying a failed ad load: 2^n seconds of game time after
// the n-th failure in a row, the exponent capped so the delay stays finite
// and positive however long the failures go on.
#include <climits>

namespace zapper {

inline float AdRetryDelaySeconds(int failuresInARow, int maxExponent) {
    int n = failuresInARow < 1 ? 1 : failuresInARow;
    if (n > maxExponent) n = maxExponent;
    float delay = 1;
    for (int i = 0; i < n; ++i) delay *= 2;
    return delay;
}

// Counts one more failure without ever wrapping.
inline void CountAdFailure(int& failuresInARow) {
    if (failuresInARow < INT_MAX) ++failuresInARow;
}

}  // namespace zapper
