#include "platform/services/Device.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace zapper::Device {

namespace {
std::optional<Reachability> g_override;

Reachability AskSystem() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if ((i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK)) {
            result = Reachability::ViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}
}  // namespace

Reachability InternetReachability() {
    return g_override ? *g_override : AskSystem();
}

void SetReachabilityOverride(std::optional<Reachability> value) {
    g_override = value;
}

}  // namespace zapper::Device
