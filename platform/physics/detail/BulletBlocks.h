#pragma once
// Private to platform/physics: where Bullet's small blocks come from.
//
// Bullet takes and gives back a small block whenever a moving body's box
// leaves its place in the broadphase tree, a pair of bodies starts or stops
// touching, and so on: a handful of times a frame in steady play. Routed to
// the engine's small blocks (platform/core/SmallBlocks.h), none of those is
// a malloc and a free once play is under way.
//
// Installed once per process, before the first Bullet world is made (the
// backend's constructor does it); a block Bullet took from malloc before
// then is still given back to free.
namespace zapper::physics_detail {

void UseBulletBlockPool();

}  // namespace zapper::physics_detail
