#pragma once
// Turns a level number into a level scene: "Level N" for every N from 1 up
// that has no hand-made file. The scene holds what a hand-made level holds
// (hub, sound player, roster, player with camera and remote, path, floor,
// water on both sides, robots, barrels, the boss on boss levels, and the
// scenery of LevelScenery.h), built from the plan of LevelPlan.h. The same N
// gives a byte-identical document.
#include <optional>
#include <string_view>

#include "levels/LevelPlan.h"
#include "platform/core/Fields.h"

namespace zapper::levels {

// The largest N of a "Level N" the generator makes.
inline constexpr int kMaxLevelNumber = 999'999'999;

// N for "Level N" written as the game writes it (decimal, no sign, no
// leading zero, at most 9 digits); nothing for any other name.
std::optional<int> LevelNumber(std::string_view sceneName);

Json SceneFromPlan(const LevelPlan& plan);
Json GenerateLevel(const LevelRules& rules, int level);

// Registers the generator as the engine's scene source: a "Level N" without
// a file is generated from the rules under the world's content root.
void InstallLevelGenerator();

}  // namespace zapper::levels
