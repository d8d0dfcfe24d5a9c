#pragma once
// Device services the game asks about. On Linux, reachability means any
// network interface other than loopback is up. The system is asked at most
// once a second, off the frame (see Device.cpp); a change reaches the game
// within about a second. Tests (and a bot player) can pin the answer.
#include <optional>

namespace zapper::Device {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

Reachability InternetReachability();
// Overrides what InternetReachability reports; nullopt asks the system again.
void SetReachabilityOverride(std::optional<Reachability> value);

}  // namespace zapper::Device
