#include "app/EngineSetup.h"

#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"

namespace zapper {

bool ConfigureEngine(World& world, const Options& options) {
    // Assets, tweens, animation and audio first: the asset store must exist
    // before anything reads content.
    AddMediaModules(world);
    // Headless runs keep the silent, recording backend: they must behave the
    // same on every machine, sound card or not.
    if (!options.headless) UseOpenAlAudio(world);
    AddPhysicsAndInputModules(world);
    return true;
}

}  // namespace zapper
