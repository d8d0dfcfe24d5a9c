/*
 * Ends a component's subscriptions, forgetting their identifiers even when no service remains.
 */
#include "platform/services/AdSubscriptions.h"

namespace zapper {

void AdSubscriptions::Clear() {
    if (AdService* ads = Ads::Service())
        for (AdSubscription id : ids_) ads->Unsubscribe(id);
    ids_.clear();
}

}  // namespace zapper
