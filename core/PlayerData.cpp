#include "core/PlayerData.h"

#include <utility>

namespace zapper {

PlayerData::PlayerData(std::optional<std::vector<PowerButton>> skillsList,
                       std::optional<std::vector<Skin>> skinList, Skin currentSkin)
    : skillsList(std::move(skillsList)),
      skinList(std::move(skinList)),
      currentSkin(std::move(currentSkin)) {}

}  // namespace zapper
