#pragma once
// Where the game's analytics events go, as the game's client (Analytics.h)
// sees it. The client stamps each event (level, time, install identifier)
// and hands it to the process's service:
// - AnalyticsWriter, the default: the local SQLite store in the data
//   folder, written off the frame;
// - NullAnalyticsService: keeps nothing (tests, a build that wants none);
// - a game's own backend, installed in one line:
//       Analytics::SetService(std::make_unique<MyAnalytics>());
// Every call comes from the main thread.
#include <memory>

#include "platform/services/AnalyticsStore.h"

namespace zapper {

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Takes one complete event. Returns at once: no file or network work
    // happens on the caller's frame.
    virtual void Record(AnalyticsEvent event) = 0;
    // Once a frame, at its start: the backend logs what it has to say and
    // runs the client's after-write hook; a backend with no thread of its
    // own may do its writing here.
    virtual void Pump() {}
    // Writes everything recorded so far and waits for it; false when some
    // could not be written yet (they stay queued).
    virtual bool Flush() { return true; }
};

namespace Analytics {
// The installed service, or null (the client then uses its default store).
AnalyticsService* InstalledService();
// Installs `service` (null goes back to the default store); returns the one
// it replaced.
std::unique_ptr<AnalyticsService> SetService(std::unique_ptr<AnalyticsService> service);
}  // namespace Analytics

}  // namespace zapper
