#include "platform/modules/MediaModules.h"

#include "platform/animation/AnimationModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/World.h"
#include "platform/render/Assets.h"
#include "platform/tween/TweenModule.h"

namespace zapper {

namespace {
template <class M>
void AddOnce(World& world) {
    if (!world.GetModule<M>()) world.AddModule(std::make_unique<M>());
}
}  // namespace

void AddMediaModules(World& world) {
    Assets::Of(world);
    // Within the animation phase, tweens move before clips advance.
    AddOnce<TweenModule>(world);
    AddOnce<AnimationModule>(world);
    AddOnce<AudioModule>(world);
}

}  // namespace zapper
