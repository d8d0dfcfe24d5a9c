#pragma once
// A clip of the legacy animation player: a name, a length and whether it
// loops. Clips are defined inline in the Animation component's "clips"
// field of a scene or template:
//   { "type": "Animation", "clip": "Idle",
//     "clips": [ { "name": "Idle", "length": 1.0, "loop": true },
//                { "name": "Attack", "length": 0.6 } ] }
// Poses are not kept: nothing is drawn yet, and the game only needs the
// timing.
#include <string>

#include "platform/core/Fields.h"

namespace zapper {

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
};

template <>
struct RecordFields<AnimationClip> {
    static void Describe(FieldList<AnimationClip>& f);
};

}  // namespace zapper
