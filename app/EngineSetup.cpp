#include "app/EngineSetup.h"

#include "levels/LevelGenerator.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    (void)options;
    // "Level N" without a hand-made file comes from the generator.
    levels::InstallLevelGenerator();
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    return true;
}

}  // namespace zapper
