#pragma once
// One skin of the remote in the player save. A value struct, saved in place
// (in PlayerData's skinList and as its currentSkin) as the class "Skin" with
// these members in this order.
#include <cstdint>
#include <optional>
#include <string>

namespace zapper {

struct Skin {
    std::optional<std::string> skinName;  // null only in a save another program wrote
    bool isEnable = false;                // the skin is unlocked
    std::int32_t textureIndex = 0;        // index into the player configuration's texture list

    Skin() = default;
    Skin(std::optional<std::string> skinName, bool isEnable, std::int32_t textureIndex);

    bool operator==(const Skin&) const = default;
};

}  // namespace zapper
