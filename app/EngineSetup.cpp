#include "app/EngineSetup.h"

#include "levels/LevelGenerator.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/ui/UIModule.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    // "Level N" without a hand-made file comes from the generator.
    levels::InstallLevelGenerator();
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    // Headless runs and screenshots keep the silent, recording backend: they
    // must behave the same on every machine, sound card or not.
    if (!options.headless && !options.screenshot) UseOpenAlAudio(world);
    AddPhysicsAndInputModules(world);
    // The interface fills the screen draw list before the renderer draws it.
    AddUIModule(world);
    return true;
}

}  // namespace zapper
