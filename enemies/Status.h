#pragma once
// The mood of a TV robot. Its tag follows it: Enemy and Crazy are tagged
// "Enemy", Ally "Ally", Neutral and Stun "Neutral" (see TvNormal::AllStatus).
#include <array>

#include "platform/core/Fields.h"

namespace zapper {

enum class Status { Enemy = 0, Ally = 1, Neutral = 2, Crazy = 3, Stun = 4 };

template <>
struct EnumNames<Status> {
    static constexpr std::array names{"Enemy", "Ally", "Neutral", "Crazy", "Stun"};
};

}  // namespace zapper
