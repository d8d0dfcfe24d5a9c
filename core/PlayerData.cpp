/*
 * Fills the player save's record from given parts or from the configuration. Tables copied from a
 * configuration are never null, so an empty one stays an empty array.
 */
#include "core/PlayerData.h"

#include <utility>

#include "core/PlayerConfig.h"

namespace zapper {

PlayerData::PlayerData(std::optional<std::vector<PowerButton>> skillsList,
                       std::optional<std::vector<Skin>> skinList, Skin currentSkin)
    : skillsList(std::move(skillsList)),
      skinList(std::move(skinList)),
      currentSkin(std::move(currentSkin)) {}

PlayerData::PlayerData(const PlayerConfig& config)
    : skillsList(config.skillsList), skinList(config.skinList), currentSkin(config.currentSkin) {}

}  // namespace zapper
