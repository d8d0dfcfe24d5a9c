#pragma once
// The analytics client as the game sees it, over the local event store
// (AnalyticsStore.h) in the data folder ("analytics.db").
//
// - Events go to the store at once, from the main thread, each with its
//   name, its ordered parameters, the game's level number (through the level
//   source the executable installs), the time and the install identifier.
//   Each event also writes one information line "Analytics event: NAME".
//   The store opens on first use; when it cannot, the problem is logged once
//   and events are dropped, and play goes on.
// - The dependency check runs once per request on a worker thread (inline in
//   a build without threads), which touches nothing but its own database
//   connection; its status is handed to the main thread and the request's
//   handler runs there, at the start of a later frame (DeliverCompletions,
//   called by the ad module each frame).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsStore.h"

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
// Tests: every later check reports `status` without looking (nullopt: look).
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
// Called after each event the store has kept (the browser build copies the
// data folder to IndexedDB then).
void SetAfterWrite(std::function<void()> hook);

// Closes the store and forgets the app handle and the session timeout; the
// next event opens the store in the data folder of that moment.
void Close();
// The store's file in a data folder.
std::filesystem::path StoreFileIn(const std::filesystem::path& dataFolder);

}  // namespace Analytics

}  // namespace zapper
