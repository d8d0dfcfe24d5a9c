/*
 * Stamps events and hands them to the installed service or to a default writer made on first need.
 * Store checks run apart from that: a worker puts its result in a list under a mutex, and
 * DeliverCompletions empties the list and runs the handlers. The client state has no lock and
 * belongs to the main thread.
 */
#include "platform/services/Analytics.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Threading.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/AnalyticsWriter.h"
#include "platform/services/Attribution.h"

namespace zapper {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators.
    return "UnavailableOther";
}

namespace Analytics {

namespace {

struct Completed {
    DependencyStatus status;
    std::string storeFile;
    std::function<void(DependencyStatus)> handler;
};

// Shared with the workers: only `completed` (under the mutex).
struct Checks {
    std::mutex mutex;
    std::vector<Completed> completed;
    std::vector<std::thread> threads;
    // Destroying a joinable std::thread ends the process, and a worker still needs the mutex and
    // the list, so the threads are joined before the members go.
    ~Checks() {
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
};

struct Client {
    std::unique_ptr<AnalyticsWriter> writer;  // the default backend, made on first use
    std::optional<AnalyticsApp> app;
    double sessionTimeout = 0;
    std::function<int()> level;
    std::function<void()> afterWrite;
    std::optional<DependencyStatus> checkOverride;
};

Checks& C() {
    static Checks checks;
    return checks;
}
Client& K() {
    static Client client;
    return client;
}

// Where events go: the installed service, else the default store in the
// data folder of the moment (made on first use when `make` is set).
AnalyticsService* Backend(bool make) {
    // Asked on each call, so a service installed later takes over at once; a default writer
    // already made stays until Close.
    if (AnalyticsService* installed = InstalledService()) return installed;
    Client& k = K();
    if (!k.writer && make) {
        AnalyticsWriterOptions options;
        options.sync = DataDirectorySync();
        k.writer = std::make_unique<AnalyticsWriter>(StoreFileIn(DataDirectory()), options);
        k.writer->SetAfterWrite(k.afterWrite);
    }
    return k.writer.get();
}

// Seconds since the Unix epoch by the wall clock, which can step back when the clock is set.
double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::filesystem::path StoreFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "analytics.db";
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // Everything the worker needs is copied now; it reads no shared state.
    std::string file = StoreFileIn(DataDirectory()).string();
    const DiskSync sync = DataDirectorySync();
    std::optional<DependencyStatus> forced = K().checkOverride;
    auto check = [file, sync, forced, handler = std::move(onComplete)]() mutable {
        DependencyStatus status = DependencyStatus::Available;
        if (forced) {
            // Any complaint from the store check gives the same status, whatever its text says.
            status = *forced;
        } else if (!CheckAnalyticsStore(file, sync).empty()) {
            status = DependencyStatus::UnavailableMissing;
        }
        Checks& checks = C();
        std::lock_guard guard(checks.mutex);
        checks.completed.push_back({status, file, std::move(handler)});
    };
    // A status given in advance has nothing to look at: no thread for it.
    // Either way its handler still runs at the start of a later frame.
    if (!kHasThreads || forced) {
        // check() locks the mutex itself, and a std::mutex must not be locked twice by one thread,
        // so the inline run comes before the lock below.
        check();
        return;
    }
    Checks& c = C();
    std::lock_guard lock(c.mutex);
    c.threads.emplace_back(std::move(check));
}

void WaitForChecks() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(C().mutex);
        // The threads are taken out first and joined without the lock: a worker needs the mutex to
        // store its result, so joining under it would deadlock.
        threads.swap(C().threads);
    }
    for (auto& t : threads) t.join();
}

void DeliverCompletions() {
    // Pumping comes before the early return, so it happens on calls with no completed check too.
    // No writer is made just for this.
    if (AnalyticsService* backend = Backend(false)) backend->Pump();
    std::vector<Completed> done;
    {
        std::lock_guard lock(C().mutex);
        if (C().completed.empty()) return;
        // Handlers run without the lock and over a separate list, so one may start another check;
        // that result waits for a later call.
        done.swap(C().completed);
    }
    for (Completed& d : done) {
        // Set before the handler runs, so the handler already finds DefaultInstance. A later
        // Available check does not replace it.
        if (d.status == DependencyStatus::Available && !K().app)
            K().app = AnalyticsApp{"[DEFAULT]", d.storeFile};
        if (d.handler) d.handler(d.status);
    }
}

void SetCheckOverride(std::optional<DependencyStatus> status) {
    K().checkOverride = status;
}

const AnalyticsApp* DefaultInstance() {
    return K().app ? &*K().app : nullptr;
}

void SetSessionTimeoutDuration(double seconds) {
    K().sessionTimeout = seconds;
}

double sessionTimeout() {
    return K().sessionTimeout;
}

void LogEvent(const std::string& name) {
    LogEvent(name, std::vector<AnalyticsParameter>{});
}

void LogEvent(const std::string& name, const std::string& parameterName, double value) {
    LogEvent(name, std::vector<AnalyticsParameter>{{parameterName, value}});
}

void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Log::Info("Analytics event: " + name);
    AnalyticsEvent e;
    e.name = name;
    e.parameters = parameters;
    e.level = K().level ? K().level() : 0;
    e.time = Now();
    e.installId = Attribution::GetAttributionId();
    // With `make` set there is always a backend, so the result needs no null check.
    Backend(true)->Record(std::move(e));
}

bool Flush() {
    AnalyticsService* backend = Backend(false);
    // No backend means no event waits, which counts as success.
    return !backend || backend->Flush();
}

void SetLevelSource(std::function<int()> source) {
    K().level = std::move(source);
}

void SetAfterWrite(std::function<void()> hook) {
    K().afterWrite = std::move(hook);
    // The hook is kept as well as passed on, because a writer made after Close needs it again.
    if (K().writer) K().writer->SetAfterWrite(K().afterWrite);
}

void Close() {
    // Checks finish before the list is cleared, so none can add a result afterwards. Handlers not
    // yet delivered are dropped without being called.
    WaitForChecks();
    {
        std::lock_guard lock(C().mutex);
        C().completed.clear();
    }
    Client& k = K();
    if (AnalyticsService* installed = InstalledService()) installed->Flush();
    if (k.writer) k.writer->Stop();
    k.writer.reset();
    k.app.reset();
    // The level source, the after-write hook and the check override stay in force.
    k.sessionTimeout = 0;
}

}  // namespace Analytics

}  // namespace zapper
