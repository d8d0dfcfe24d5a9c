/*
 * Ties the scene's field names to the members of Sound, so that table entries can be described to
 * the field system.
 */
#include "ui/Sound.h"

namespace zapper {

void RecordFields<Sound>::Describe(FieldList<Sound>& f) {
    f.Field("name", &Sound::name);
    f.Field("clip", &Sound::clip);
    f.Field("volume", &Sound::volume);
    f.Field("pitch", &Sound::pitch);
    f.Field("loop", &Sound::loop);
    f.Field("mute", &Sound::mute);
}

}  // namespace zapper
