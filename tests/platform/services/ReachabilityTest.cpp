// Network reachability: the interface asks every frame, the system is asked
// at most once a second and never on the asking thread once the first answer
// is in. The system's list of interfaces is intercepted here (this program's
// getifaddrs comes first in the link), to count who asks and to play a
// network that goes away and comes back. The browser build reads the page's
// online flag instead and has none of this.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/services/Device.h"

namespace {

enum class Network { Real, Down, Up };
std::atomic<Network> g_network{Network::Real};
std::atomic<int> g_asked{0};
std::atomic<std::thread::id> g_lastAsker{};

char g_fakeName[] = "wlan0";
ifaddrs g_fakeUp{nullptr, g_fakeName, IFF_UP | IFF_RUNNING, nullptr, nullptr, {}, nullptr};

using GetIfAddrs = int (*)(ifaddrs**);
using FreeIfAddrs = void (*)(ifaddrs*);

}  // namespace

extern "C" int getifaddrs(ifaddrs** list) {
    g_asked.fetch_add(1);
    g_lastAsker.store(std::this_thread::get_id());
    switch (g_network.load()) {
        case Network::Down:
            return -1;
        case Network::Up:
            *list = &g_fakeUp;
            return 0;
        case Network::Real:
            break;
    }
    static auto real = reinterpret_cast<GetIfAddrs>(dlsym(RTLD_NEXT, "getifaddrs"));
    return real(list);
}

extern "C" void freeifaddrs(ifaddrs* list) {
    if (list == &g_fakeUp) return;
    static auto real = reinterpret_cast<FreeIfAddrs>(dlsym(RTLD_NEXT, "freeifaddrs"));
    real(list);
}

namespace zapper::testing {
namespace {

using Device::Reachability;

// Asks as a frame does until the answer is `want`, for at most `limit`.
bool AnswerBecomes(Reachability want, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Device::InternetReachability() == want) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Reachability, TwentyThousandFramesAskTheSystemAtMostOnceOnTheirOwnThread) {
    Device::SetReachabilityOverride(std::nullopt);
    g_network = Network::Real;
    const int before = g_asked.load();
    int askedHere = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        const int seen = g_asked.load();
        (void)Device::InternetReachability();
        if (g_asked.load() != seen && g_lastAsker.load() == std::this_thread::get_id()) ++askedHere;
    }
    // Only the very first question of the process may be asked inline.
    EXPECT_LE(askedHere, 1);
    // Each question past that is the watcher's, once a second: twenty
    // thousand frames take well under a second here, a few at worst.
    EXPECT_LE(g_asked.load() - before, 5);
}

TEST(Reachability, ALostAndRegainedNetworkReachesTheGameWithinAboutASecond) {
    Device::SetReachabilityOverride(std::nullopt);
    g_network = Network::Up;
    ASSERT_TRUE(AnswerBecomes(Reachability::ViaLocalAreaNetwork, std::chrono::seconds(3)));
    g_network = Network::Down;
    // A second for the watcher's next question, the rest slack for a loaded
    // machine.
    EXPECT_TRUE(AnswerBecomes(Reachability::NotReachable, std::chrono::seconds(3)));
    g_network = Network::Up;
    EXPECT_TRUE(AnswerBecomes(Reachability::ViaLocalAreaNetwork, std::chrono::seconds(3)));
    g_network = Network::Real;
}

TEST(Reachability, APinnedAnswerWinsOverTheSystemUntilItIsLifted) {
    g_network = Network::Up;
    ASSERT_TRUE(AnswerBecomes(Reachability::ViaLocalAreaNetwork, std::chrono::seconds(3)));
    Device::SetReachabilityOverride(Reachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), Reachability::NotReachable);
    Device::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Device::InternetReachability(), Reachability::ViaLocalAreaNetwork);
    g_network = Network::Real;
}

}  // namespace
}  // namespace zapper::testing
#endif
