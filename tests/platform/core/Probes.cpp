/*
 * Defines the shared journal and registers the probe components, tying the field names used in
 * scene and template JSON to their members.
 */
#include "Probes.h"

namespace zapper::testing {

std::vector<std::string>& Journal() {
    // Built on the first call and kept between tests, so fixtures clear it.
    static std::vector<std::string> journal;
    return journal;
}

ZAPPER_DEFINE_COMPONENT(Probe, [](zapper::FieldList<Probe>& f) {
    f.Field("label", &Probe::label);
    f.Field("value", &Probe::value);
});
ZAPPER_DEFINE_COMPONENT(DerivedProbe);
ZAPPER_DEFINE_COMPONENT(Adder);
ZAPPER_DEFINE_COMPONENT(Linker, [](zapper::FieldList<Linker>& f) {
    f.Field("target", &Linker::target);
    f.Field("probe", &Linker::probe);
    f.Field("points", &Linker::points);
    f.Field("speed", &Linker::speed);
    f.Field("flag", &Linker::flag);
    f.Field("spawn", &Linker::spawn);
});

}  // namespace zapper::testing
