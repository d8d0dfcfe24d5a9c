#pragma once
// Gives a world its input, physics and taps, in that order: call once on a
// fresh world, before loading a scene (components register with the physics
// module when they are enabled, so ones enabled earlier stay inert).
namespace zapper {

class World;

void AddPhysicsAndInputModules(World& world);

}  // namespace zapper
