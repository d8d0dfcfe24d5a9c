#include "platform/services/Device.h"

#ifdef __EMSCRIPTEN__
// In the browser the page's online status answers: emscripten's getifaddrs
// pulls in a socket library that does not work there.
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace zapper::Device {

namespace {
std::optional<Reachability> g_override;

#ifdef __EMSCRIPTEN__
Reachability AskSystem() {
    int online = EM_ASM_INT(
        { return (typeof navigator == 'undefined' || navigator.onLine != false) ? 1 : 0; });
    return online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}
#else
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
#endif
}  // namespace

Reachability InternetReachability() {
    return g_override ? *g_override : AskSystem();
}

void SetReachabilityOverride(std::optional<Reachability> value) {
    g_override = value;
}

}  // namespace zapper::Device
