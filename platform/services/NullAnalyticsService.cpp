/*
 * Discards each event unread, leaving only a higher count behind.
 */
#include "platform/services/NullAnalyticsService.h"

namespace zapper {

void NullAnalyticsService::Record(AnalyticsEvent) {
    ++recorded_;
}

}  // namespace zapper
