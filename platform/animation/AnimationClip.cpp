/*
 * Ties the keys of a clip's JSON record to the fields they fill.
 */
#include "platform/animation/AnimationClip.h"

namespace zapper {

void RecordFields<AnimationClip>::Describe(FieldList<AnimationClip>& f) {
    f.Field("name", &AnimationClip::name);
    f.Field("length", &AnimationClip::length);
    f.Field("loop", &AnimationClip::loop);
}

}  // namespace zapper
