#pragma once
// Private to platform/physics: where Bullet's small blocks come from.
//
// Bullet takes and gives back a small block whenever a moving body's box
// leaves its place in the broadphase tree, a pair of bodies starts or stops
// touching, and so on: a handful of times a frame in steady play. Each of
// those was a malloc and a free. Routed here, a block given back is kept on
// a free list of its size and handed out again, so play past the first
// frames takes nothing from the heap. Blocks above the largest size go to
// malloc as before. Memory kept this way is never returned before the
// process ends; it stays at the most Bullet ever held at once.
//
// Installed once per process, before the first Bullet world is made (the
// backend's constructor does it); a block Bullet took from malloc before
// then is still given back to free. Safe from any thread.
namespace zapper::physics_detail {

void UseBulletBlockPool();

}  // namespace zapper::physics_detail
