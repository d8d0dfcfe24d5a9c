#pragma once
// The 32 named layers and layer masks. Unnamed layers have an empty name.
#include <initializer_list>
#include <string>
#include <string_view>

namespace zapper::LayerMask {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kEnemy = 8;
inline constexpr unsigned kAll = 0xffffffffu;
// Every layer but "Ignore Raycast": what a ray cast without a mask sees.
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

// -1 for an unknown name.
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
unsigned GetMask(std::initializer_list<std::string_view> names);
// Names a free layer (content may add its own); false if the index is out of range.
bool Define(int layer, std::string name);

}  // namespace zapper::LayerMask
