#pragma once
// An analytics backend that keeps nothing: events are counted and dropped.
#include <cstddef>

#include "platform/services/AnalyticsService.h"

namespace zapper {

class NullAnalyticsService final : public AnalyticsService {
  public:
    void Record(AnalyticsEvent event) override;
    size_t recorded() const { return recorded_; }

  private:
    size_t recorded_ = 0;
};

}  // namespace zapper
