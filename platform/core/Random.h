#pragma once
// The game's one random generator, seeded once per run (the executable's
// --seed), so a headless run with the same seed and input repeats exactly.
#include <cstdint>

namespace zapper::Random {

void InitState(uint64_t seed);
// [min, max); min when max <= min.
int Range(int min, int max);
// [min, max], both ends included.
float Range(float min, float max);
// [0, 1]
float value();

}  // namespace zapper::Random
