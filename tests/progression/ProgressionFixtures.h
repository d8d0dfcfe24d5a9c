// The player's tables as the progression tests write them into saves: the
// four powers and the four skins, each open or locked.
#pragma once

#include <vector>

#include "core/PowerButton.h"
#include "core/Skin.h"

namespace zapper::testing {

inline std::vector<PowerButton> Powers(bool a, bool b, bool c, bool d) {
    return {{0, "Skill_01", a}, {1, "Skill_02", b}, {2, "Skill_03", c}, {3, "Skill_04", d}};
}

inline std::vector<Skin> Skins(bool a, bool b, bool c, bool d) {
    return {{"Skin_00", a, 0}, {"Skin_01", b, 1}, {"Skin_02", c, 2}, {"Skin_03", d, 3}};
}

}  // namespace zapper::testing
