#pragma once
// Drives the ad mediation service for its own three units (interstitial,
// rewarded, banner): starts the service before its first frame, loads and
// reloads the full-screen ads with a back-off, pauses the game (time scale
// 0) while one of them is up, tells a caller whether a rewarded ad was
// earned and reports every revenue payment to analytics as "ad_impression".
//
// The format handlers are subscribed once, on the first initialised report
// this manager hears (the service reports again whenever another component
// initialises it), and unsubscribed when the manager goes. The retry
// back-off doubles from 2 s and stops doubling at 1024 s.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/AdService.h"
#include "platform/services/AdSubscriptions.h"

namespace zapper {

class ApplovinManager : public Component {
    ZAPPER_COMPONENT(ApplovinManager, Component)
  public:
    using BoolCallback = std::function<void(bool)>;

    static constexpr int kMaxRetryExponent = 10;

    // Configuration (the manager's own unit identifiers), from the settings.
    std::string MAX_SdkKey;
    std::string MAX_BannerAdUnitId;
    std::string MAX_InterstitialAdUnitId;
    std::string MAX_RewardedAdUnitId;

    bool MAX_Initialized = false;
    bool MAX_isBannerShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    BoolCallback RewardedAdCallback;
    BoolCallback RewardedAdListenCallback;
    static bool RewardAdTestMode;
    bool MAX_RewardedAdLoaded = false;

    // Scaled game time when the last interstitial was dismissed.
    static float LastTimeShowAds() { return lastTimeShowAds_; }

    ApplovinManager();

    void ShowRewardedAd(BoolCallback callback);
    void RewardedAdListen(BoolCallback callback);
    void ShowInterstitialDelay(float seconds);
    void ShowBannerDelay(float seconds);
    void ToggleBannerVisibility();
    Routine Delay(float seconds, std::function<void()> Callback);
    std::string GetAdUnitId() const;
    void DebugLog(std::string_view text) const;

    void Start() override;
    void OnDestroy() override;

    // Steps the retry and the delayed calls run by name.
    void MAX_LoadInterstitial();
    void MAX_ShowInterstitial();
    void LoadRewardedAd();
    void MAX_ShowBanner();

  private:
    void InitializeAppLovin();
    void OnSdkInitialized();
    void MAX_InitializeInterstitialAds();
    void MAX_InitializeRewardedAds();
    void MAX_InitializeBannerAds();
    void MAX_ShowRewardedAd();
    void MAX_ToggleBannerVisibility();

    void OnInterstitialLoadedEvent(const AdEvent& e);
    void OnInterstitialFailedEvent(const AdEvent& e);
    void InterstitialFailedToDisplayEvent(const AdEvent& e);
    void OnInterstitialDismissedEvent(const AdEvent& e);
    void OnRewardedAdLoadedEvent(const AdEvent& e);
    void OnRewardedAdFailedEvent(const AdEvent& e);
    void OnRewardedAdFailedToDisplayEvent(const AdEvent& e);
    void OnRewardedAdDisplayedEvent(const AdEvent& e);
    void OnRewardedAdClickedEvent(const AdEvent& e);
    void OnRewardedAdDismissedEvent(const AdEvent& e);
    void OnRewardedAdReceivedRewardEvent(const AdEvent& e);
    void OnAdRevenuePaidEvent(const AdEvent& e);

    void Subscribe(AdEventKind kind, AdEventForm form,
                   void (ApplovinManager::*handler)(const AdEvent&));
    // Answers the pending rewarded callback once and releases it.
    void AnswerRewarded(bool earned);

    static float lastTimeShowAds_;
    AdSubscriptions subscriptions_;
    bool formatsSubscribed_ = false;
    // At most one retry waits per unit; failures meanwhile only lengthen the
    // next wait.
    bool interstitialRetryPending_ = false;
    bool rewardedRetryPending_ = false;
};

}  // namespace zapper
