/*
 * Schedules the removal once, in Start, so a lifetime changed after that has no effect.
 */
#include "powers/EffectLifetime.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(EffectLifetime, [](FieldList<EffectLifetime>& f) {
    f.Field("lifetime", &EffectLifetime::lifetime);
});

void EffectLifetime::Start() {
    Destroy(&gameObject(), lifetime);
}

}  // namespace zapper
