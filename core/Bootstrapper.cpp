#include "core/Bootstrapper.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

void Bootstrapper::Execute() {
    World& world = World::Current();
    if (world.FindObjectOfType(GameManager::StaticType())) {
        Log::Info("Already have GameManager");
        return;
    }
    GameObject* manager = world.Instantiate("GameManager");
    if (!manager) {
        // The template's loader has logged why; without it the game cannot run.
        Log::Error("Bootstrapper: the \"GameManager\" template could not be loaded");
        return;
    }
    world.DontDestroyOnLoad(*manager);
}

}  // namespace zapper
