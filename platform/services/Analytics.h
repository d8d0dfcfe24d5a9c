#pragma once
// The analytics client as the game sees it, over the process's analytics
// service (AnalyticsService.h): by default the local event store in the
// data folder ("analytics.db"), written off the frame (AnalyticsWriter.h).
//
// - Each event is stamped here, on the main thread, with its name, its
//   ordered parameters, the game's level number (through the level source
//   the executable installs), the time and the install identifier, and
//   handed to the service, which never makes the frame wait. Each event
//   also writes one information line "Analytics event: NAME". When the
//   store cannot be opened, the problem is logged once and events are
//   dropped, and play goes on.
// - The dependency check runs once per request on a worker thread (inline in
//   a build without threads), which touches nothing but its own database
//   connection; its status is handed to the main thread and the request's
//   handler runs there, at the start of a later frame (DeliverCompletions,
//   called by the ad module each frame, which also pumps the service).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace zapper {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The client's app handle: valid once a dependency check has reported
// Available.
struct AnalyticsApp {
    std::string name;
    std::string storeFile;
};

namespace Analytics {

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
// Runs the handlers of the checks that have completed; main thread.
void DeliverCompletions();
// Waits for every check started so far to finish (not to be delivered).
void WaitForChecks();
// Every later check reports `status` without looking, and without a thread
// (nullopt: look): tests, and runs whose data folder nobody keeps.
void SetCheckOverride(std::optional<DependencyStatus> status);

// Null until a check has reported Available.
const AnalyticsApp* DefaultInstance();

void SetSessionTimeoutDuration(double seconds);
double sessionTimeout();  // seconds; 0 until set

void LogEvent(const std::string& name);
void LogEvent(const std::string& name, const std::string& parameterName, double value);
void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

// The game's level number for each event (0 when none is installed).
void SetLevelSource(std::function<int()> source);
// Called on the main thread after writes of the default store that kept
// events (the browser build copies the data folder to IndexedDB then).
void SetAfterWrite(std::function<void()> hook);

// Writes every event logged so far and waits for it; false when some could
// not be written yet (another process holds the store's lock).
bool Flush();
// Writes what waits and closes the default store (an installed service is
// flushed and stays), and forgets the app handle and the session timeout;
// the next event opens the store in the data folder of that moment.
void Close();
// The store's file in a data folder.
std::filesystem::path StoreFileIn(const std::filesystem::path& dataFolder);

}  // namespace Analytics

}  // namespace zapper
