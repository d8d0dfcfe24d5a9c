/*
 * Builds one power's entry, moving the name in to spare a copy.
 */
#include "core/PowerButton.h"

#include <utility>

namespace zapper {

PowerButton::PowerButton(std::int32_t id, std::optional<std::string> skillName, bool isEnable)
    : id(id), skillName(std::move(skillName)), isEnable(isEnable) {}

}  // namespace zapper
