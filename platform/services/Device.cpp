#include "platform/services/Device.h"

#include <atomic>

#ifdef __EMSCRIPTEN__
// In the browser the page's online status answers: emscripten's getifaddrs
// pulls in a socket library that does not work there.
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <pthread.h>

#include <chrono>
#include <thread>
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

// The page's online flag costs no system call, but it still crosses into
// JavaScript: it is read again at most once a second of the page's clock.
Reachability Kept() {
    static double askedAt = -1e9;
    static Reachability kept = Reachability::NotReachable;
    const double now = emscripten_get_now();
    if (now - askedAt >= 1000.0) {
        kept = AskSystem();
        askedAt = now;
    }
    return kept;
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

// Listing the interfaces is a netlink round trip (a socket and a dozen
// messages), far too dear for a question the interface asks every frame. A
// watcher thread asks once a second and the frame reads what it kept. The
// thread is detached and sleeps between questions, so the process's exit
// never waits on it; a forked child has no watcher and starts its own.
std::atomic<int> g_kept{-1};  // a Reachability, or -1 before the first answer
std::atomic<bool> g_watching{false};

void Watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        g_kept.store(int(AskSystem()), std::memory_order_relaxed);
    }
}

void ForgetWatcherInChild() {
    g_watching.store(false);
}

Reachability Kept() {
    if (!g_watching.exchange(true)) {
        static const bool registered =
            (pthread_atfork(nullptr, nullptr, ForgetWatcherInChild), true);
        (void)registered;
        // The first answer is asked here, once: the game needs one before
        // the watcher's first second has passed.
        if (g_kept.load(std::memory_order_relaxed) < 0) g_kept.store(int(AskSystem()));
        std::thread(Watch).detach();
    }
    return Reachability(g_kept.load(std::memory_order_relaxed));
}
#endif
}  // namespace

Reachability InternetReachability() {
    return g_override ? *g_override : Kept();
}

void SetReachabilityOverride(std::optional<Reachability> value) {
    g_override = value;
}

}  // namespace zapper::Device
