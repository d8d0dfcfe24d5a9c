#pragma once
// A single-format rewarded component for scenes that want one: it does
// nothing until its operations are called. Once subscribed, every rewarded
// close and every failed rewarded load (from whichever component) moves the
// game one level on; nothing is unlocked. Unsubscribed when it goes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/AdService.h"
#include "platform/services/AdSubscriptions.h"

namespace zapper {

class Rewarded : public Component {
    ZAPPER_COMPONENT(Rewarded, Component)
  public:
    std::string adUnitId;  // the ad-button flows' rewarded unit
    int retryAttempt = 0;

    Rewarded();

    void InitializeRewardedAds();
    void ShowRewardedAd();
    void LoadRewardedAd();

    void OnDestroy() override;

  private:
    Routine RetryAfter(float seconds);
    void NextLevel();
    void OnRewardedAdLoadedEvent(const AdEvent& e);
    void OnRewardedAdLoadFailedEvent(const AdEvent& e);
    void OnRewardedAdDisplayedEvent(const AdEvent& e);
    void OnRewardedAdClickedEvent(const AdEvent& e);
    void OnRewardedAdRevenuePaidEvent(const AdEvent& e);
    void OnRewardedAdHiddenEvent(const AdEvent& e);
    void OnRewardedAdFailedToDisplayEvent(const AdEvent& e);
    void OnRewardedAdReceivedRewardEvent(const AdEvent& e);
    void Subscribe(AdEventKind kind, void (Rewarded::*handler)(const AdEvent&));

    AdSubscriptions subscriptions_;
};

}  // namespace zapper
