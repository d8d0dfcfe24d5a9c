#pragma once
// Device services the game asks about. On Linux, reachability means any
// network interface other than loopback is up. Tests (and a bot player) can
// pin the answer.
#include <optional>

namespace zapper::Device {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

Reachability InternetReachability();
// Overrides what InternetReachability reports; nullopt asks the system again.
void SetReachabilityOverride(std::optional<Reachability> value);

}  // namespace zapper::Device
