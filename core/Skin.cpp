/*
 * Builds a Skin, moving the by-value name into its member to save a string copy.
 */
#include "core/Skin.h"

#include <utility>

namespace zapper {

Skin::Skin(std::optional<std::string> skinName, bool isEnable, std::int32_t textureIndex)
    : skinName(std::move(skinName)), isEnable(isEnable), textureIndex(textureIndex) {}

}  // namespace zapper
