#include "core/LevelData.h"

#include <utility>

namespace zapper {

LevelData::LevelData(std::optional<std::string> nameScene, bool isGameMute)
    : nameScene(std::move(nameScene)), isGameMute(isGameMute) {}

}  // namespace zapper
