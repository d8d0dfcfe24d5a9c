/*
 * Swaps Bullet's process-wide aligned allocation hooks for the small-block pair; the first call
 * does it, later ones change nothing.
 */
#include "platform/physics/detail/BulletBlocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <mutex>

#include "platform/core/SmallBlocks.h"

namespace zapper::physics_detail {

void UseBulletBlockPool() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(TakeSmallBlock, GiveBackSmallBlock); });
}

}  // namespace zapper::physics_detail
