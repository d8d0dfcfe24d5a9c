#include "app/EngineSetup.h"

#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    (void)options;
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    return true;
}

}  // namespace zapper
