/*
 * Finds the world's animation players on each call and advances those that are enabled by the
 * given time.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/Animation.h"
#include "platform/core/World.h"

namespace zapper {

void AnimationModule::Animate(World& world, float dt) {
    world.FindObjectsOfType(Animation::StaticType(), players_);
    for (Component* c : players_)
        if (c->enabled()) static_cast<Animation*>(c)->Advance(dt);
}

}  // namespace zapper
