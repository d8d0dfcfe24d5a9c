/*
 * Ties the keys of a clip layer's JSON to the SynthLayer members that hold their values; the
 * strings are the content format itself, so renaming one changes which key existing clips must
 * use.
 */
#include "platform/audio/SynthLayer.h"

namespace zapper {

void RecordFields<SynthLayer>::Describe(FieldList<SynthLayer>& f) {
    f.Field("wave", &SynthLayer::wave);
    f.Field("start", &SynthLayer::start);
    f.Field("duration", &SynthLayer::duration);
    f.Field("from", &SynthLayer::from);
    f.Field("to", &SynthLayer::to);
    f.Field("volume", &SynthLayer::volume);
    f.Field("attack", &SynthLayer::attack);
    f.Field("decay", &SynthLayer::decay);
    f.Field("release", &SynthLayer::release);
    f.Field("vibrato", &SynthLayer::vibrato);
    f.Field("depth", &SynthLayer::depth);
    f.Field("band", &SynthLayer::band);
}

}  // namespace zapper
