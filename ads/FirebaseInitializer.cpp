/*
 * Starts the dependency check from Awake; the later callback asks for the default analytics
 * instance or logs the failing status, and touches no member, so it never needs the component.
 */
#include "ads/FirebaseInitializer.h"

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(FirebaseInitializer);

void FirebaseInitializer::Awake() {
    Analytics::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            (void)Analytics::DefaultInstance();
            return;
        }
        Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                   DependencyStatusName(status));
    });
}

}  // namespace zapper
