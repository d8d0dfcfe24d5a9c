#pragma once
// One component's subscriptions to the ad service's events. Each handler is
// a member of the component, called through a handle, so an event that
// arrives after the component is gone calls nothing; Clear (from the
// component's OnDestroy) ends them all. With no service (the ads are off),
// Add subscribes nothing.
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/services/AdService.h"

namespace zapper {

class AdSubscriptions {
  public:
    // `handler` is a member of C taking the event, or taking nothing.
    template <class C, class Handler>
    void Add(C& owner, AdEventKind kind, AdEventForm form, Handler handler) {
        AdService* ads = Ads::Service();
        if (!ads) return;
        Ref<C> self(owner);
        AdSubscription id = ads->Subscribe(kind, form, [self, handler](const AdEvent& e) {
            C* c = self.Get();
            if (!c) return;
            if constexpr (std::is_invocable_v<Handler, C&, const AdEvent&>)
                std::invoke(handler, *c, e);
            else
                std::invoke(handler, *c);
        });
        if (id) ids_.push_back(id);
    }
    void Clear();
    bool empty() const { return ids_.empty(); }

  private:
    std::vector<AdSubscription> ids_;
};

}  // namespace zapper
