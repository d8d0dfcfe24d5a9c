#include "app/EngineSetup.h"

#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/ui/UIModule.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    (void)options;
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    // The interface fills the screen draw list before the renderer draws it.
    AddUIModule(world);
    return true;
}

}  // namespace zapper
