#pragma once
// SplitMix64, all in integers: the level generator's random numbers (seeded
// from the level number) and the bot's (from its seed), the same on every
// machine, and never the game's run-time generator.
#include <cstdint>

namespace zapper::levels {

class LevelRandom {
  public:
    explicit LevelRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [lo, hi], both included; lo when hi < lo.
    int Between(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + int(Next() % uint64_t(hi - lo + 1));
    }
    // True `percent` times in a hundred.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

  private:
    uint64_t state_;
};

}  // namespace zapper::levels
