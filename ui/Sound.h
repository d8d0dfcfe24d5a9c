#pragma once
// One entry of the sound player's table. Every value but `source` comes
// from the scene; `source` is made by the sound player when it wakes.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

namespace zapper {

struct Sound {
    std::string name;  // the key the game plays it by; compared exactly
    AudioClipRef clip;
    float volume = 1;  // expected within 0..1
    float pitch = 1;   // expected within 1..3
    bool loop = false;
    bool mute = false;
    Ref<AudioSource> source;  // not a scene field
};

template <>
struct RecordFields<Sound> {
    static void Describe(FieldList<Sound>& f);
};

}  // namespace zapper
