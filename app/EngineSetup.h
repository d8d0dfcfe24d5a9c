#pragma once
// Adds the engine modules and services to a fresh world, in frame order.
#include "app/CommandLine.h"

namespace zapper {

class World;

// False (with a message on standard error) when a setting is unusable.
bool ConfigureEngine(World& world, const Options& options);

}  // namespace zapper
