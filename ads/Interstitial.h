#pragma once
// A single-format interstitial component for scenes that want one: it does
// nothing until its operations are called. Once subscribed, every
// interstitial close and every failed interstitial load (from whichever
// component) moves the game on: a replay when the last pressed element was
// "RetryBtn", else the next level. Unsubscribed when it goes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/AdService.h"
#include "platform/services/AdSubscriptions.h"

namespace zapper {

class Interstitial : public Component {
    ZAPPER_COMPONENT(Interstitial, Component)
  public:
    std::string adUnitId;  // the ad-button flows' interstitial unit
    int retryAttempt = 0;
    std::string btnName;  // the element selected when the level change was decided

    Interstitial();

    void InitializeInterstitialAds();
    void ShowInterstitial();
    void ShowInterstitial_Retry();
    void GoToNextScene();
    void LoadInterstitial();

    void OnDestroy() override;

  private:
    Routine RetryAfter(float seconds);
    void OnInterstitialLoadedEvent(const AdEvent& e);
    void OnInterstitialLoadFailedEvent(const AdEvent& e);
    void OnInterstitialDisplayedEvent(const AdEvent& e);
    void OnInterstitialClickedEvent(const AdEvent& e);
    void OnInterstitialHiddenEvent(const AdEvent& e);
    void OnInterstitialAdFailedToDisplayEvent(const AdEvent& e);
    void Subscribe(AdEventKind kind, void (Interstitial::*handler)(const AdEvent&));

    AdSubscriptions subscriptions_;
};

}  // namespace zapper
