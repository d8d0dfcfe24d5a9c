#pragma once
// One power's entry in the player save. A value struct, saved in place inside
// PlayerData's skillsList as the class "PowerButton" with these members in
// this order.
#include <cstdint>
#include <optional>
#include <string>

namespace zapper {

struct PowerButton {
    std::int32_t id = 0;                   // the power's number
    std::optional<std::string> skillName;  // name of the power's button on the remote; null
                                           // only in a save another program wrote
    bool isEnable = false;                 // the power is unlocked

    PowerButton() = default;
    PowerButton(std::int32_t id, std::optional<std::string> skillName, bool isEnable);

    bool operator==(const PowerButton&) const = default;
};

}  // namespace zapper
