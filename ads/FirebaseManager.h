#pragma once
// Prepares the analytics client: one instance kept for the whole run runs
// the dependency check before its first frame and, once the client is
// available, keeps its app handle and sets a 30-minute session timeout.
// LogEvent sends one event with one numeric parameter.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Analytics.h"

namespace zapper {

class FirebaseManager : public Component {
    ZAPPER_COMPONENT(FirebaseManager, Component)
  public:
    // The first FirebaseManager created; its object lives for the rest of the run.
    static Ref<FirebaseManager> Instance;

    void LogEvent(const std::string& parameter, const std::string& message, float value);
    const AnalyticsApp* appHandle() const { return app ? &*app : nullptr; }

    void Awake() override;
    void Start() override;

  private:
    std::optional<AnalyticsApp> app;  // a copy: the handle outlives a closed client
};

}  // namespace zapper
