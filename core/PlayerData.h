#pragma once
// The player save's record, saved as the class "PlayerData" with these
// members in this order: the unlock state of every power and every skin, and
// the skin in use.
#include <optional>
#include <vector>

#include "core/PowerButton.h"
#include "core/Skin.h"

namespace zapper {

class PlayerConfig;

struct PlayerData {
    // One entry per power, in the player configuration's order. A null array
    // (nullopt) and an empty one are different things in the file.
    std::optional<std::vector<PowerButton>> skillsList;
    // One entry per skin, in the player configuration's order; null as above.
    std::optional<std::vector<Skin>> skinList;
    Skin currentSkin;  // the skin applied to the remote

    PlayerData() = default;
    PlayerData(std::optional<std::vector<PowerButton>> skillsList,
               std::optional<std::vector<Skin>> skinList, Skin currentSkin);
    // What the player configuration saves: its power and skin tables and the
    // worn skin, copied as they are now.
    explicit PlayerData(const PlayerConfig& config);

    bool operator==(const PlayerData&) const = default;
};

}  // namespace zapper
