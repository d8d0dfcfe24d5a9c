// Network reachability: the interface asks every frame, the system is asked
// at most once a second and never on the asking thread once the first answer
// is in. The system's list of interfaces is intercepted here (this program's
// getifaddrs and socket come first in the link), to count who asks and to
// play a network that goes away and comes back: while one is played, the
// kernel's routing socket is refused, so getifaddrs answers. The browser
// build reads the page's online flag instead and has none of this.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

std::atomic<int> g_kernelAsked{0};  // routing sockets opened

using GetIfAddrs = int (*)(ifaddrs**);
using FreeIfAddrs = void (*)(ifaddrs*);
using Socket = int (*)(int, int, int);

// Everyone's questions: a question to the kernel or to getifaddrs.
int Questions() {
    return g_asked.load() + g_kernelAsked.load();
}

}  // namespace

extern "C" int socket(int domain, int type, int protocol) {
    if (domain == AF_NETLINK) {
        g_kernelAsked.fetch_add(1);
        g_lastAsker.store(std::this_thread::get_id());
        if (g_network.load() != Network::Real) {
            errno = EACCES;
            return -1;
        }
    }
    static auto real = reinterpret_cast<Socket>(dlsym(RTLD_NEXT, "socket"));
    return real(domain, type, protocol);
}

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
    const int before = Questions();
    int askedHere = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        const int seen = Questions();
        (void)Device::InternetReachability();
        if (Questions() != seen && g_lastAsker.load() == std::this_thread::get_id()) ++askedHere;
    }
    // Only the very first question of the process may be asked inline (a
    // refused routing socket and getifaddrs after it at most).
    EXPECT_LE(askedHere, 2);
    // Each question past that is the watcher's, once a second: twenty
    // thousand frames take well under a second here, a few at worst.
    EXPECT_LE(Questions() - before, 5);
}

// The kernel's list of links is read into a buffer of the watcher's own, with
// no heap block a question, where getifaddrs makes a dozen; it must answer as
// getifaddrs would.
TEST(Reachability, TheKernelsLinksAnswerAsGetifaddrsWouldWithoutIt) {
    Device::SetReachabilityOverride(std::nullopt);
    g_network = Network::Real;
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    Reachability expected = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if ((i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK))
            expected = Reachability::ViaLocalAreaNetwork;
    freeifaddrs(list);
    const int probe = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (probe < 0) GTEST_SKIP() << "this machine refuses the kernel's routing socket";
    close(probe);
    (void)Device::InternetReachability();  // the watcher runs from here on
    const int kernelBefore = g_kernelAsked.load(), listsBefore = g_asked.load();
    // Past the watcher's next question, with slack for a loaded machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Device::InternetReachability(), expected);
    EXPECT_GE(g_kernelAsked.load() - kernelBefore, 1);
    EXPECT_EQ(g_asked.load(), listsBefore) << "the watcher fell back on getifaddrs";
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
