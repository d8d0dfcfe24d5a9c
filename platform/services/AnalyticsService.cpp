#include "platform/services/AnalyticsService.h"

namespace zapper::Analytics {

namespace {
std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}
}  // namespace

AnalyticsService* InstalledService() {
    return Installed().get();
}

std::unique_ptr<AnalyticsService> SetService(std::unique_ptr<AnalyticsService> service) {
    std::unique_ptr<AnalyticsService> old = std::move(Installed());
    Installed() = std::move(service);
    if (old) old->Flush();  // what it took is written before it goes
    return old;
}

}  // namespace zapper::Analytics
