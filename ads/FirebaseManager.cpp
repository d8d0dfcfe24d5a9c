/*
 * Claims the shared Instance in Awake and launches the dependency check in Start, whose handler
 * fills the app handle later, so appHandle gives null until then.
 */
#include "ads/FirebaseManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

Ref<FirebaseManager> FirebaseManager::Instance;

ZAPPER_DEFINE_COMPONENT(FirebaseManager);

void FirebaseManager::Awake() {
    if (Instance) return;
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void FirebaseManager::Start() {
    // The handler holds a Ref instead of this because the component may be destroyed before the
    // check ends; self.Get() is tested for that.
    Ref<FirebaseManager> self(*this);
    // The check completes on a worker; its status reaches this handler on
    // the main thread.
    Analytics::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        if (status != DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       DependencyStatusName(status));
            return;
        }
        if (FirebaseManager* m = self.Get())
            if (const AnalyticsApp* app = Analytics::DefaultInstance()) m->app = *app;
        // In seconds: 30 * 60 = 1800. Set even when the component is gone, as it belongs to the
        // client.
        Analytics::SetSessionTimeoutDuration(30 * 60);
    });
}

void FirebaseManager::LogEvent(const std::string& parameter, const std::string& message,
                               float value) {
    Log::Info("-------------" + parameter + "---" + message);
    Analytics::LogEvent(parameter, message, double(value));
}

}  // namespace zapper
