#include "platform/core/Random.h"

#include <random>

namespace zapper::Random {

namespace {
// mt19937's raw output is fixed by the standard; the standard distributions
// are not, so the mapping to ranges is ours.
std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}
}  // namespace

void InitState(uint64_t seed) {
    Engine().seed(uint32_t(seed ^ (seed >> 32)));
}

int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Engine()() % span));
}

float Range(float min, float max) {
    float t = float(double(Engine()()) / double(std::mt19937::max()));
    return min + (max - min) * t;
}

float value() {
    return Range(0.0f, 1.0f);
}

}  // namespace zapper::Random
