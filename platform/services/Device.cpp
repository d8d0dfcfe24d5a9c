#include "platform/services/Device.h"

#include <atomic>

#ifdef __EMSCRIPTEN__
// In the browser the page's online status answers: emscripten's getifaddrs
// pulls in a socket library that does not work there.
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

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
// The kernel's list of links, read over its routing socket into a buffer on
// the stack: getifaddrs asks the same question but hands its answer back on
// the heap, a dozen blocks a question, once a second all game long. -1 when
// the socket is not to be had (a sandbox may refuse it), and getifaddrs
// answers instead.
int AskKernel() {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    struct {
        nlmsghdr header;
        ifinfomsg link;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.link.ifi_family = AF_UNSPEC;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    int answer = -1;
    if (sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) == ssize_t(sizeof request)) {
        // The kernel fills each reply up to the size the reader asks for,
        // at most 32 KB.
        alignas(nlmsghdr) char buffer[32768];
        int found = int(Reachability::NotReachable);
        for (bool done = false; !done;) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            for (size_t at = 0; at + sizeof(nlmsghdr) <= size_t(got);) {
                const auto* message = reinterpret_cast<const nlmsghdr*>(buffer + at);
                if (message->nlmsg_len < sizeof(nlmsghdr) ||
                    at + message->nlmsg_len > size_t(got)) {
                    done = true;  // a reply cut short: no answer from it
                    break;
                }
                if (message->nlmsg_type == NLMSG_DONE) {
                    answer = found;
                    done = true;
                    break;
                }
                if (message->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                if (message->nlmsg_type == RTM_NEWLINK &&
                    message->nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg))) {
                    const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(message));
                    if ((link->ifi_flags & IFF_UP) && !(link->ifi_flags & IFF_LOOPBACK))
                        found = int(Reachability::ViaLocalAreaNetwork);
                }
                at += NLMSG_ALIGN(message->nlmsg_len);
            }
        }
    }
    close(fd);
    return answer;
}

Reachability AskSystem() {
    if (const int kernel = AskKernel(); kernel >= 0) return Reachability(kernel);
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
