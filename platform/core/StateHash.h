#pragma once
// A hash of the whole world, for comparing two runs: every live object's
// name, tag, layer, active flag and transform, and every component's type,
// enabled flag and scene fields, in creation order.
#include <cstdint>

namespace zapper {

class World;

uint64_t HashWorldState(const World& world);

}  // namespace zapper
