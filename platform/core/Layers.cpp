/*
 * Keeps one process-wide table of layer names, indexed by layer number, which the lookups and mask
 * building read and Define changes.
 */
#include "platform/core/Layers.h"

#include <array>

namespace zapper::LayerMask {

namespace {
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Enemy";
        n[9] = "Player";
        n[10] = "Remote";
        return n;
    }();
    return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer, 3 in the initial table.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[size_t(layer)];
}

unsigned GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // Unknown names add no bit: "Enemy" and "Player" give 1 << 8 | 1 << 9 = 768.
    for (auto name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
    return mask;
}

bool Define(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    // Replaces a name already there, also for holders of a reference from LayerToName.
    Names()[size_t(layer)] = std::move(name);
    return true;
}

}  // namespace zapper::LayerMask
