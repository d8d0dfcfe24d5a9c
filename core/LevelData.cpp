/*
 * Builds the level save's record, either from separate values or by copying the two saved fields
 * of a configuration.
 */
#include "core/LevelData.h"

#include <utility>

#include "core/LevelConfig.h"

namespace zapper {

LevelData::LevelData(std::optional<std::string> nameScene, bool isGameMute)
    : nameScene(std::move(nameScene)), isGameMute(isGameMute) {}

LevelData::LevelData(const LevelConfig& config)
    : nameScene(config.sceneName), isGameMute(config.isGameMute) {}

}  // namespace zapper
