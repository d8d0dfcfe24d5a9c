#pragma once
// The kind of a robot, set per robot in the scene. The rest of the game tests
// this value, not the robot's class, so it must match the class: Ground for
// TvNormal, Fly for TvFly, Speaker for TvSpeaker, Summon for TvSummoner.
#include <array>

#include "platform/core/Fields.h"

namespace zapper {

enum class TypeEnemy { Ground = 0, Fly = 1, Speaker = 2, Summon = 3 };

template <>
struct EnumNames<TypeEnemy> {
    static constexpr std::array names{"Ground", "Fly", "Speaker", "Summon"};
};

}  // namespace zapper
