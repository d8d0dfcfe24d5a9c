#pragma once
// The remote's four skins and its material, generated in code and registered
// as assets of every world under these names (the game manager template
// names them in PlayerConfig; the remote's body names the material).
// Skin i is texture kTextures[i], the textureIndex order of the skin table.
#include <array>

namespace zapper::RemoteSkins {

inline constexpr std::array<const char*, 4> kTextures = {"RemoteSkin_00", "RemoteSkin_01",
                                                         "RemoteSkin_02", "RemoteSkin_03"};
// Lit ("Standard"), wearing skin 0 until the player configuration restores one.
inline constexpr const char* kMaterial = "RemoteSkin";

}  // namespace zapper::RemoteSkins
