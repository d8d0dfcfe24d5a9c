#pragma once
// The engine modules for assets, tweens, animation and audio. Call once on a
// fresh world, before the physics and input modules are added, so the asset
// store exists before anything reads content. Adds only what the world
// lacks; the audio module gets the silent backend.
namespace zapper {

class World;

void AddMediaModules(World& world);

}  // namespace zapper
