#pragma once
// The component behind the panels' advert buttons. A press records which
// button it was; with an ad ready the ad is shown and the button's action
// runs when the player closes it; without one, interstitial buttons act at
// once and rewarded buttons do nothing (no ad, no reward). Play is paused
// (time scale 0) while its ad is on screen.
//
// It starts the ad service itself (its own units, the attribution host),
// loads one interstitial and one rewarded ad, reloads them after a close or
// a display failure and retries failed loads after 2, 4, ... 64 seconds of
// game time, and shows a banner.
//
// One ad outcome makes one game action: a level scene's ADS subscribes once
// (however often the service reports it is initialised) and unsubscribes
// when its scene goes, so the ADS of the scene on screen is the only one
// that hears the service. The recorded button names outlive the scenes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/AdService.h"
#include "platform/services/AdSubscriptions.h"

namespace zapper {

class ADS : public Component {
    ZAPPER_COMPONENT(ADS, Component)
  public:
    static constexpr int kMaxRetryExponent = 6;

    // Shared by every ADS and kept across scene loads: a close acts on the
    // latest button of its format.
    static std::string interstitialBtnName;
    static std::string rewardedBtnName;
    static int idSkin;  // the skin index of the last skin button

    // Configuration, from the settings.
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    ADS();

    // Button entry points, bound to the panels' buttons in the scene.
    void ShowInterstitialNextBtn();
    void ShowInterstitialRetryBtn();
    void ShowInterstitialLostItBtn();
    void ShowInterstitialBackBtn();
    void ShowRewardedAdSkipBtn();
    void ShowRewardedAdGetItBtn();
    void ShowRewardedAdGetSkinBtn(int skinIndex);

    // Set-up steps, run when the service reports it is initialised.
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    // What an interstitial / rewarded close does for the recorded button.
    void IntersitialAdEvent();
    void RewardedEvent();
    // One level on, or a random level from 24 to 199 after level 216.
    void GoToNextLevel();

    void LoadInterstitial();
    void LoadRewardedAd();

    void Start() override;
    void OnDestroy() override;

  private:
    bool IsInterstitialReady() const;
    bool IsRewardedAdReady() const;
    void ShowInterstitialAd();
    void ShowRewardedOrNothing();
    Routine RetryAfter(float seconds, bool interstitial);
    void PauseForAd();
    void ResumeAfterAd();

    void OnSdkInitialized();
    void OnInterstitialLoadedEvent(const AdEvent& e);
    void OnInterstitialLoadFailedEvent(const AdEvent& e);
    void OnInterstitialDisplayedEvent(const AdEvent& e);
    void OnInterstitialAdFailedToDisplayEvent(const AdEvent& e);
    void OnInterstitialClickedEvent(const AdEvent& e);
    void OnInterstitialHiddenEvent(const AdEvent& e);
    void OnRewardedAdLoadedEvent(const AdEvent& e);
    void OnRewardedAdLoadFailedEvent(const AdEvent& e);
    void OnRewardedAdDisplayedEvent(const AdEvent& e);
    void OnRewardedAdFailedToDisplayEvent(const AdEvent& e);
    void OnRewardedAdClickedEvent(const AdEvent& e);
    void OnRewardedAdHiddenEvent(const AdEvent& e);
    void OnRewardedAdReceivedRewardEvent(const AdEvent& e);
    void OnRewardedAdRevenuePaidEvent(const AdEvent& e);
    void OnBannerAdEvent(
        const AdEvent& e);  // loaded, load failed, clicked, revenue, expanded, collapsed

    void Subscribe(AdEventKind kind, void (ADS::*handler)(const AdEvent&));

    AdSubscriptions subscriptions_;
    bool formatsSubscribed_ = false;
    // At most one retry waits per unit; failures meanwhile only lengthen the
    // next wait.
    bool interstitialRetryPending_ = false;
    bool rewardedRetryPending_ = false;
    // Play stands still from an ad's show to its close or display failure.
    bool pausedForAd_ = false;
    float timeScaleBeforeAd_ = 1;
};

}  // namespace zapper
