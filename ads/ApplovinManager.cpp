/*
 * Runs one set of interstitial, rewarded and banner units through the ad service, driven by the
 * service's events. Start sets the key and initialises; the first initialised report subscribes
 * the format handlers, requests the full-screen ads and shows the banner. A load resets the
 * failure count, a failed load is tried again after a growing wait, and a close or display failure
 * sets time running and requests the next ad. A rewarded caller's callback is held until
 * AnswerRewarded takes it out and calls it. Waits go through the Delay coroutine and count game
 * time, so they stand still while the time scale is 0.
 */
#include "ads/ApplovinManager.h"

#include "ads/AdBackoff.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/Locale.h"

namespace zapper {

// When set, ShowRewardedAd answers true at once without an ad, and RewardedAdListen reports an ad
// as available.
bool ApplovinManager::RewardAdTestMode = false;
// Static, so the value survives a change of manager; it stays 0 until a first interstitial is
// dismissed.
float ApplovinManager::lastTimeShowAds_ = 0;

ZAPPER_DEFINE_COMPONENT(ApplovinManager);

ApplovinManager::ApplovinManager() {
    const AdSettings& s = AdConfig::Current();
    MAX_SdkKey = s.sdkKey;
    MAX_BannerAdUnitId = s.maxBannerAdUnitId;
    MAX_InterstitialAdUnitId = s.maxInterstitialAdUnitId;
    MAX_RewardedAdUnitId = s.maxRewardedAdUnitId;
}

void ApplovinManager::DebugLog(std::string_view text) const {
    Log::Info("-------------------------------" + std::string(text));
}

void ApplovinManager::Subscribe(AdEventKind kind, AdEventForm form,
                                void (ApplovinManager::*handler)(const AdEvent&)) {
    subscriptions_.Add(*this, kind, form, handler);
}

void ApplovinManager::Start() {
    InitializeAppLovin();
}

void ApplovinManager::OnDestroy() {
    subscriptions_.Clear();
}

void ApplovinManager::InitializeAppLovin() {
    // Set before the service is looked up, so it means that set-up was begun, not that the SDK is
    // ready. That is why later steps test the service pointer as well.
    MAX_Initialized = true;
    AdService* ads = Ads::Service();
    if (!ads) return;  // the ads are off: nothing will ever be ready
    // Subscribed before Initialize, so a report made during that call is not missed.
    subscriptions_.Add(*this, AdEventKind::Initialized, AdEventForm::Compact,
                       &ApplovinManager::OnSdkInitialized);
    ads->SetSdkKey(MAX_SdkKey);
    // Revenue handlers do not wait for the initialised report. They are added once per Start, and
    // one handler serves the four kinds because the event itself carries the format.
    for (AdEventKind kind : {AdEventKind::InterstitialRevenuePaid, AdEventKind::RewardedRevenuePaid,
                             AdEventKind::BannerRevenuePaid, AdEventKind::MRecRevenuePaid})
        Subscribe(kind, AdEventForm::Compact, &ApplovinManager::OnAdRevenuePaidEvent);
    ads->Initialize();
}

void ApplovinManager::OnSdkInitialized() {
    DebugLog("AppLovin SDK is initialized.");
    // Another component's start makes the service report again; one set of
    // handlers keeps one reaction per ad outcome.
    if (formatsSubscribed_) return;
    formatsSubscribed_ = true;
    MAX_InitializeInterstitialAds();
    MAX_InitializeRewardedAds();
    MAX_InitializeBannerAds();
    // Must follow MAX_InitializeBannerAds, which creates the banner that this shows.
    MAX_ShowBanner();
}

// Interstitial -----------------------------------------------------------------

void ApplovinManager::MAX_InitializeInterstitialAds() {
    using K = AdEventKind;
    const auto c = AdEventForm::Compact;
    Subscribe(K::InterstitialLoaded, c, &ApplovinManager::OnInterstitialLoadedEvent);
    Subscribe(K::InterstitialLoadFailed, c, &ApplovinManager::OnInterstitialFailedEvent);
    Subscribe(K::InterstitialDisplayFailed, c, &ApplovinManager::InterstitialFailedToDisplayEvent);
    Subscribe(K::InterstitialHidden, c, &ApplovinManager::OnInterstitialDismissedEvent);
    // Requested only once the handlers are in place, since a failure nobody hears would start no
    // retry.
    MAX_LoadInterstitial();
}

void ApplovinManager::MAX_LoadInterstitial() {
    DebugLog("MAX Interstitial Ad Loading...");
    if (AdService* ads = Ads::Service()) ads->LoadInterstitial(MAX_InterstitialAdUnitId);
}

void ApplovinManager::MAX_ShowInterstitial() {
    if (!MAX_Initialized) return;
    AdService* ads = Ads::Service();
    if (ads && ads->IsInterstitialReady(MAX_InterstitialAdUnitId)) {
        // Time stops before the show call, so a dismissal or display failure reported during it
        // can start time again afterwards.
        Time::SetTimeScale(0);
        DebugLog("MAX Interstitial Ad Showing");
        ads->ShowInterstitial(MAX_InterstitialAdUnitId);
        return;
    }
    DebugLog("MAX Interstitial Ad not ready");
    // The request to show is not remembered: this only fetches an ad for a later call, and the
    // caller has to ask again.
    MAX_LoadInterstitial();
}

void ApplovinManager::OnInterstitialLoadedEvent(const AdEvent& e) {
    DebugLog("MAX Interstitial Ad loaded");
    // Other components' units load through the same event, so only this unit's success brings the
    // next wait back to 2 seconds.
    if (e.adUnitId == MAX_InterstitialAdUnitId) interstitialRetryAttempt = 0;
}

void ApplovinManager::OnInterstitialFailedEvent(const AdEvent& e) {
    DebugLog("MAX Interstitial failed to load with error code: " + std::to_string(e.errorCode));
    // The ad buttons' units fail through the same event: retrying ours for
    // them, or twice for one of ours, starts chains that multiply.
    if (e.adUnitId != MAX_InterstitialAdUnitId) return;
    // Counted before the pending test, so failures during a wait lengthen the next one. Counts of
    // 1, 2 and 3 give 2, 4 and 8 seconds; from 10 on the wait stays at 1024.
    CountAdFailure(interstitialRetryAttempt);
    if (interstitialRetryPending_) return;
    interstitialRetryPending_ = true;
    StartCoroutine(Delay(AdRetryDelaySeconds(interstitialRetryAttempt, kMaxRetryExponent), [this] {
        // Cleared before loading, so a failure of this very attempt can schedule the next one.
        interstitialRetryPending_ = false;
        MAX_LoadInterstitial();
    }));
}

void ApplovinManager::InterstitialFailedToDisplayEvent(const AdEvent& e) {
    DebugLog("MAX Interstitial failed to display with error code: " + std::to_string(e.errorCode));
    Time::SetTimeScale(1);
    MAX_LoadInterstitial();
}

void ApplovinManager::OnInterstitialDismissedEvent(const AdEvent&) {
    DebugLog("MAX Interstitial dismissed");
    // Game time does not advance at scale 0, so for an ad shown by this manager this is about the
    // moment it opened.
    lastTimeShowAds_ = Time::time();
    Time::SetTimeScale(1);
    MAX_LoadInterstitial();
}

void ApplovinManager::ShowInterstitialDelay(float seconds) {
    DebugLog("ShowInterstitialDelay");
    // Readiness is checked when the wait ends, not now, so an ad that loads meanwhile can still be
    // shown.
    StartCoroutine(Delay(seconds, [this] { MAX_ShowInterstitial(); }));
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait; a
// reference could dangle once the caller has returned.
Routine ApplovinManager::Delay(float seconds, std::function<void()> Callback) {
    co_await WaitForSeconds(seconds);
    // Calling an empty std::function throws, hence the test.
    if (Callback) Callback();
}

// Rewarded -------------------------------------------------------------------

void ApplovinManager::MAX_InitializeRewardedAds() {
    using K = AdEventKind;
    const auto c = AdEventForm::Compact;
    Subscribe(K::RewardedLoaded, c, &ApplovinManager::OnRewardedAdLoadedEvent);
    Subscribe(K::RewardedLoadFailed, c, &ApplovinManager::OnRewardedAdFailedEvent);
    Subscribe(K::RewardedDisplayFailed, c, &ApplovinManager::OnRewardedAdFailedToDisplayEvent);
    Subscribe(K::RewardedDisplayed, c, &ApplovinManager::OnRewardedAdDisplayedEvent);
    Subscribe(K::RewardedClicked, c, &ApplovinManager::OnRewardedAdClickedEvent);
    Subscribe(K::RewardedHidden, c, &ApplovinManager::OnRewardedAdDismissedEvent);
    Subscribe(K::RewardedReceivedReward, c, &ApplovinManager::OnRewardedAdReceivedRewardEvent);
    // Comes last for the same reason as the interstitial load: its outcome needs a handler.
    LoadRewardedAd();
}

void ApplovinManager::LoadRewardedAd() {
    DebugLog("MAX Rewarded Ad Loading...");
    if (AdService* ads = Ads::Service()) ads->LoadRewardedAd(MAX_RewardedAdUnitId);
}

void ApplovinManager::ShowRewardedAd(BoolCallback callback) {
    DebugLog("ShowRewardedAd");
    if (!callback) {
        // Nothing could be told the outcome: refuse rather than show an ad
        // whose reward goes nowhere.
        DebugLog("ShowRewardedAd refused: no callback given");
        return;
    }
    if (RewardAdTestMode) {
        // Answered directly and not stored, so a callback already waiting for an ad is left as it
        // is.
        callback(true);
        return;
    }
    RewardedAdCallback = std::move(callback);  // an earlier one is dropped uncalled
    // The callback has to be stored by now: with no ad ready it is answered false inside this
    // call, before ShowRewardedAd returns.
    MAX_ShowRewardedAd();
}

void ApplovinManager::MAX_ShowRewardedAd() {
    // The listener hears false in both cases, since the ad is either about to be used up or was
    // not there. The next load event reports true again.
    MAX_RewardedAdLoaded = false;
    if (RewardedAdListenCallback) RewardedAdListenCallback(false);
    AdService* ads = Ads::Service();
    if (ads && ads->IsRewardedAdReady(MAX_RewardedAdUnitId)) {
        Time::SetTimeScale(0);
        DebugLog("MAX Rewarded Ad Showing");
        ads->ShowRewardedAd(MAX_RewardedAdUnitId);
        return;
    }
    DebugLog("MAX Rewarded Ad not ready");
    // The next ad is requested before the caller gets its answer, because the callback is outside
    // code and may itself ask for an ad.
    LoadRewardedAd();
    AnswerRewarded(false);
}

void ApplovinManager::AnswerRewarded(bool earned) {
    // Released before the call: the callback may ask for the next ad.
    BoolCallback callback = std::move(RewardedAdCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Otherwise
    // a later event could call the old callback again.
    RewardedAdCallback = nullptr;
    if (callback) callback(earned);
}

void ApplovinManager::RewardedAdListen(BoolCallback callback) {
    if (!callback) {
        DebugLog("RewardedAdListen refused: no callback given");
        return;
    }
    // The listener learns the present state at once instead of waiting for the next change. This
    // call must come before the move below, which takes the function away. There is one slot, so a
    // new listener replaces the previous one.
    callback(RewardAdTestMode || MAX_RewardedAdLoaded);
    RewardedAdListenCallback = std::move(callback);
}

void ApplovinManager::OnRewardedAdLoadedEvent(const AdEvent& e) {
    DebugLog("MAX Rewarded Ad loaded");
    if (e.adUnitId == MAX_RewardedAdUnitId) rewardedRetryAttempt = 0;
    MAX_RewardedAdLoaded = true;
    if (RewardedAdListenCallback) RewardedAdListenCallback(true);
}

void ApplovinManager::OnRewardedAdFailedEvent(const AdEvent& e) {
    DebugLog("MAX Rewarded Ad failed to load with error code: " + std::to_string(e.errorCode));
    if (e.adUnitId != MAX_RewardedAdUnitId) return;
    // Rewarded failures have their own count and flag, so both formats can be waiting at the same
    // time, each with one retry.
    CountAdFailure(rewardedRetryAttempt);
    if (rewardedRetryPending_) return;
    rewardedRetryPending_ = true;
    StartCoroutine(Delay(AdRetryDelaySeconds(rewardedRetryAttempt, kMaxRetryExponent), [this] {
        rewardedRetryPending_ = false;
        LoadRewardedAd();
    }));
}

void ApplovinManager::OnRewardedAdFailedToDisplayEvent(const AdEvent& e) {
    DebugLog("MAX Rewarded Ad failed to display with error code: " + std::to_string(e.errorCode));
    Time::SetTimeScale(1);
    LoadRewardedAd();
    // An ad that could not be shown earns nothing, so the waiting caller is told false after time
    // is running again and a new ad is requested.
    AnswerRewarded(false);
}

void ApplovinManager::OnRewardedAdDisplayedEvent(const AdEvent&) {
    DebugLog("MAX Rewarded Ad displayed");
}

void ApplovinManager::OnRewardedAdClickedEvent(const AdEvent&) {
    DebugLog("MAX Rewarded Ad clicked");
}

void ApplovinManager::OnRewardedAdDismissedEvent(const AdEvent&) {
    DebugLog("MAX Rewarded Ad dismissed");
    Time::SetTimeScale(1);
    LoadRewardedAd();
}

void ApplovinManager::OnRewardedAdReceivedRewardEvent(const AdEvent&) {
    DebugLog("MAX Rewarded Ad received reward");
    // The callback is released as it is answered, so a repeated reward event with no new request
    // calls nothing.
    AnswerRewarded(true);
}

// Banner -------------------------------------------------------------------

void ApplovinManager::MAX_InitializeBannerAds() {
    if (!MAX_Initialized) return;
    DebugLog("MAX Initialized banner ad.");
    if (AdService* ads = Ads::Service()) {
        // Creates the banner without showing it; MAX_ShowBanner makes it visible.
        ads->CreateBanner(MAX_BannerAdUnitId, BannerPosition::BottomCenter);
        ads->SetBannerBackgroundColor(MAX_BannerAdUnitId, Color::black());
    }
}

void ApplovinManager::MAX_ShowBanner() {
    if (!MAX_Initialized) return;
    DebugLog("MAX Showing banner ad.");
    if (AdService* ads = Ads::Service()) ads->ShowBanner(MAX_BannerAdUnitId);
    // Records what was last asked for, and is set even without a service.
    // MAX_ToggleBannerVisibility relies on it to choose its direction.
    MAX_isBannerShowing = true;
}

void ApplovinManager::MAX_ToggleBannerVisibility() {
    if (!MAX_Initialized) return;
    AdService* ads = Ads::Service();
    // Start-up leaves the flag true once the service has reported, so the first toggle after that
    // hides the banner and the second shows it.
    if (MAX_isBannerShowing) {
        if (ads) ads->HideBanner(MAX_BannerAdUnitId);
        MAX_isBannerShowing = false;
    } else {
        if (ads) ads->ShowBanner(MAX_BannerAdUnitId);
        MAX_isBannerShowing = true;
    }
}

void ApplovinManager::ToggleBannerVisibility() {
    DebugLog("ToggleBannerVisibility");
    MAX_ToggleBannerVisibility();
}

void ApplovinManager::ShowBannerDelay(float seconds) {
    // The flag is not looked at when the wait ends, so a banner hidden by a toggle in the meantime
    // is shown again.
    StartCoroutine(Delay(seconds, [this] { MAX_ShowBanner(); }));
}

// Revenue and diagnostics ------------------------------------------------------

void ApplovinManager::OnAdRevenuePaidEvent(const AdEvent& e) {
    // There is no check on the unit, so payments for other components' units that reach this
    // handler are reported too; the unit name in the event tells them apart. ADS leaves its own
    // revenue handlers empty, which keeps one payment from being logged twice.
    Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                          {"ad_source", e.info.networkName},
                                          {"ad_unit_name", e.info.adUnitIdentifier},
                                          {"ad_format", e.info.format},
                                          {"value", e.info.revenue},
                                          {"currency", std::string("USD")}});
}

std::string ApplovinManager::GetAdUnitId() const {
    // Builds a multi-line text for diagnosis from the identifiers in use and the device's language
    // and region. The SDK key is not part of it.
    return std::string("Bundle ID: ") + Locale::ApplicationIdentifier() +
           "\n MAX_BannerAdUnitId: " + MAX_BannerAdUnitId +
           "\n MAX_InterstitialAdUnitId: " + MAX_InterstitialAdUnitId +
           "\n MAX_RewardedAdUnitId: " + MAX_RewardedAdUnitId +
           "\n systemLanguage: " + Locale::SystemLanguage() +
           "\n CurrentRegion: " + Locale::CurrentRegion();
}

}  // namespace zapper
