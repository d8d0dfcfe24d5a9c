#pragma once
// A layer mask as a scene field: written as a list of layer names
// (["Enemy", "Default"]) or as the mask's number.
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"

namespace zapper {

struct LayerSet {
    unsigned mask = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
    bool operator==(const LayerSet&) const = default;
};

template <>
struct FieldCodec<LayerSet> {
    static void Read(const Json& j, LayerSet& v, LoadContext& ctx) {
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() > 0xffffffffu)
                ctx.Fail("a layer mask has 32 bits, got " + j.dump());
            v.mask = j.get<unsigned>();
            return;
        }
        if (!j.is_array()) ctx.Fail("expected a list of layer names, got " + j.dump());
        v.mask = 0;
        for (const Json& name : j) {
            int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
            if (layer < 0) ctx.Fail("unknown layer " + name.dump());
            v.mask |= 1u << layer;
        }
    }
    static Json Write(const LayerSet& v) {
        Json names = Json::array();
        for (int i = 0; i < LayerMask::kLayerCount; ++i)
            if (v.Contains(i)) {
                const std::string& n = LayerMask::LayerToName(i);
                if (n.empty()) return v.mask;  // an unnamed layer: the number says it all
                names.push_back(n);
            }
        return names;
    }
};

}  // namespace zapper
