#include "app/EngineSetup.h"

#include "platform/core/World.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    (void)world;
    (void)options;
    return true;
}

}  // namespace zapper
