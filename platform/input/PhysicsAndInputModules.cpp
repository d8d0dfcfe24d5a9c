/*
 * Adds the input, physics and tap modules in that order, skipping each kind the world already has,
 * so a module the caller added beforehand is kept.
 */
#include "platform/input/PhysicsAndInputModules.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/input/TapModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace zapper {

void AddPhysicsAndInputModules(World& world) {
    if (!world.GetModule<InputModule>()) world.AddModule(std::make_unique<InputModule>());
    if (!world.GetModule<PhysicsWorld>()) world.AddModule(std::make_unique<PhysicsWorld>());
    if (!world.GetModule<TapModule>()) world.AddModule(std::make_unique<TapModule>());
}

}  // namespace zapper
