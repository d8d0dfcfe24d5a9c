/*
 * Turns a press on a panel's advert button into one game action, with a full-screen ad in between
 * when one can be shown. A button handler records its name in a static string, then either shows
 * the ad or, for interstitials, acts directly; the close event later reads that name to choose the
 * action. Start registers for the service's initialised report, and that report adds the format
 * handlers and requests the first ads. Loads, failures, retries and closes then arrive as events.
 * The unit identifier in an event tells this component's ads from those of others on the same
 * service.
 */
#include "ads/ADS.h"

#include <string>

#include "ads/AdBackoff.h"
#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Attribution.h"
#include "platform/ui/ButtonHandlers.h"
#include "progression/ClearRoomPanal.h"

namespace zapper {

// The text works as a key: the button handlers assign it, and IntersitialAdEvent and RewardedEvent
// compare it exactly. A spelling changed on one side only would make the action silently
// disappear.
std::string ADS::interstitialBtnName;
std::string ADS::rewardedBtnName;
int ADS::idSkin = 0;

ZAPPER_DEFINE_COMPONENT(ADS);
ZAPPER_BUTTON_HANDLER(ADS, ShowInterstitialNextBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowInterstitialRetryBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowInterstitialLostItBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowInterstitialBackBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowRewardedAdSkipBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowRewardedAdGetItBtn);
ZAPPER_BUTTON_HANDLER(ADS, ShowRewardedAdGetSkinBtn);

namespace {
constexpr int kLastNumberedLevel = 215;  // levels above it go on at random
constexpr int kRandomLevelMin = 24;
constexpr int kRandomLevelEnd = 200;  // exclusive
}  // namespace

ADS::ADS() {
    // These identifiers are used both to request ads and to recognise their events, so they are
    // set before Start can subscribe or load anything.
    const AdSettings& s = AdConfig::Current();
    InterstitialAdUnitId = s.interstitialAdUnitId;
    RewardedAdUnitId = s.rewardedAdUnitId;
    BannerAdUnitId = s.bannerAdUnitId;
}

// Start-up ---------------------------------------------------------------------

void ADS::Start() {
    const AdSettings& s = AdConfig::Current();
    Attribution::SetHost("", s.attributionHost);
    AdService* ads = Ads::Service();
    // Without a service the readiness checks return false, so interstitial buttons run their
    // action at once and rewarded buttons do nothing.
    if (!ads) return;  // the ads are off: nothing is ever ready
    // The handler is in place before Initialize, so a report made during that call is heard too.
    // Missing it would mean no format handlers and no first loads.
    subscriptions_.Add(*this, AdEventKind::Initialized, AdEventForm::Detailed,
                       &ADS::OnSdkInitialized);
    ads->SetSdkKey(s.sdkKey);
    ads->SetUserId("USER_ID");
    ads->Initialize();
}

void ADS::OnDestroy() {
    // The handlers are bound to this object, so they are removed while it still exists.
    subscriptions_.Clear();
    // Its close will never be heard now: play must not stay paused.
    ResumeAfterAd();
}

// While a full-screen ad covers the screen the robots must not walk on.
void ADS::PauseForAd() {
    // A second pause before the resume would save 0 as the scale to restore, and play would stay
    // frozen. With scale 1, the first call saves 1 and sets 0, and a repeat leaves both alone.
    if (pausedForAd_) return;
    pausedForAd_ = true;
    timeScaleBeforeAd_ = Time::timeScale();
    Time::SetTimeScale(0);
}

void ADS::ResumeAfterAd() {
    // Restores only what PauseForAd changed, so OnDestroy and the event handlers may call this
    // whether or not an ad was up.
    if (!pausedForAd_) return;
    pausedForAd_ = false;
    Time::SetTimeScale(timeScaleBeforeAd_);
}

void ADS::Subscribe(AdEventKind kind, void (ADS::*handler)(const AdEvent&)) {
    subscriptions_.Add(*this, kind, AdEventForm::Detailed, handler);
}

void ADS::OnSdkInitialized() {
    // The service reports again whenever another component initialises it;
    // a second set of handlers would act twice on one close.
    if (!formatsSubscribed_) {
        formatsSubscribed_ = true;
        InitializeInterstitialAds();
        InitializeRewardedAds();
        InitializeBannerAds();
    }
    // This sits outside the guard, so it is logged for each initialised report, not just the
    // first.
    Log::Info("==============AppsFlyerID: " + Attribution::GetAttributionId());
}

void ADS::InitializeInterstitialAds() {
    using K = AdEventKind;
    Subscribe(K::InterstitialLoaded, &ADS::OnInterstitialLoadedEvent);
    Subscribe(K::InterstitialLoadFailed, &ADS::OnInterstitialLoadFailedEvent);
    Subscribe(K::InterstitialDisplayed, &ADS::OnInterstitialDisplayedEvent);
    Subscribe(K::InterstitialClicked, &ADS::OnInterstitialClickedEvent);
    Subscribe(K::InterstitialHidden, &ADS::OnInterstitialHiddenEvent);
    Subscribe(K::InterstitialDisplayFailed, &ADS::OnInterstitialAdFailedToDisplayEvent);
    // The load comes after the subscriptions: a failure reported with no handler in place would
    // start no retry.
    LoadInterstitial();
}

void ADS::InitializeRewardedAds() {
    using K = AdEventKind;
    Subscribe(K::RewardedLoaded, &ADS::OnRewardedAdLoadedEvent);
    Subscribe(K::RewardedLoadFailed, &ADS::OnRewardedAdLoadFailedEvent);
    Subscribe(K::RewardedDisplayed, &ADS::OnRewardedAdDisplayedEvent);
    Subscribe(K::RewardedClicked, &ADS::OnRewardedAdClickedEvent);
    Subscribe(K::RewardedRevenuePaid, &ADS::OnRewardedAdRevenuePaidEvent);
    Subscribe(K::RewardedHidden, &ADS::OnRewardedAdHiddenEvent);
    Subscribe(K::RewardedDisplayFailed, &ADS::OnRewardedAdFailedToDisplayEvent);
    Subscribe(K::RewardedReceivedReward, &ADS::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void ADS::InitializeBannerAds() {
    AdService* ads = Ads::Service();
    if (!ads) return;
    // The banner is created first because the calls after it configure and show it by the same
    // identifier.
    ads->CreateBanner(BannerAdUnitId, BannerPosition::BottomCenter);
    ads->SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    ads->SetBannerBackgroundColor(BannerAdUnitId, Color::black());
    ads->ShowBanner(BannerAdUnitId);
    using K = AdEventKind;
    for (K kind : {K::BannerLoaded, K::BannerLoadFailed, K::BannerClicked, K::BannerRevenuePaid,
                   K::BannerExpanded, K::BannerCollapsed})
        Subscribe(kind, &ADS::OnBannerAdEvent);
}

// Loading and retry ------------------------------------------------------------

void ADS::LoadInterstitial() {
    if (AdService* ads = Ads::Service()) ads->LoadInterstitial(InterstitialAdUnitId);
}

void ADS::LoadRewardedAd() {
    if (AdService* ads = Ads::Service()) ads->LoadRewardedAd(RewardedAdUnitId);
}

Routine ADS::RetryAfter(float seconds, bool interstitial) {
    co_await WaitForSeconds(seconds);
    if (interstitial) {
        // Cleared before the load, so that if this attempt fails too, its failure event can start
        // the next wait. Left set, it would end the retries for good.
        interstitialRetryPending_ = false;
        LoadInterstitial();
    } else {
        rewardedRetryPending_ = false;
        LoadRewardedAd();
    }
}

bool ADS::IsInterstitialReady() const {
    AdService* ads = Ads::Service();
    return ads && ads->IsInterstitialReady(InterstitialAdUnitId);
}

bool ADS::IsRewardedAdReady() const {
    AdService* ads = Ads::Service();
    return ads && ads->IsRewardedAdReady(RewardedAdUnitId);
}

void ADS::OnInterstitialLoadedEvent(const AdEvent& e) {
    Log::Info("Interstitial loaded");
    // A success ends the run of failures, so the next failed load waits 2 seconds again instead of
    // carrying on from a longer delay.
    if (e.adUnitId == InterstitialAdUnitId) interstitialRetryAttempt = 0;
}

void ADS::OnInterstitialLoadFailedEvent(const AdEvent& e) {
    // The mediation manager's units fail through the same event: retrying
    // ours for them, or twice for one of ours, starts chains that multiply.
    if (e.adUnitId != InterstitialAdUnitId) return;
    // Counted even while a retry is waiting. After a first failure (2 seconds), two more during
    // the wait raise the count to 3; if the retry then fails, the count is 4 and the next wait is
    // 16 seconds.
    CountAdFailure(interstitialRetryAttempt);
    Log::Info(std::string("Interstitial failed to load with error code: ") +
              AdErrorCodeName(e.error.code));
    if (interstitialRetryPending_) return;
    interstitialRetryPending_ = true;
    StartCoroutine(
        RetryAfter(AdRetryDelaySeconds(interstitialRetryAttempt, kMaxRetryExponent), true));
}

void ADS::OnInterstitialDisplayedEvent(const AdEvent&) {}
void ADS::OnInterstitialClickedEvent(const AdEvent&) {}

void ADS::OnInterstitialAdFailedToDisplayEvent(const AdEvent& e) {
    if (e.adUnitId == InterstitialAdUnitId) ResumeAfterAd();
    LoadInterstitial();
}

void ADS::OnInterstitialHiddenEvent(const AdEvent& e) {
    // The time scale is restored first and the next ad requested, and the button's action comes
    // last because it may leave the level.
    if (e.adUnitId == InterstitialAdUnitId) ResumeAfterAd();
    LoadInterstitial();
    IntersitialAdEvent();
}

void ADS::OnRewardedAdLoadedEvent(const AdEvent& e) {
    if (e.adUnitId == RewardedAdUnitId) rewardedRetryAttempt = 0;
}

void ADS::OnRewardedAdLoadFailedEvent(const AdEvent& e) {
    if (e.adUnitId != RewardedAdUnitId) return;
    // Same scheme as for interstitials, with its own count and pending flag, so trouble with one
    // format does not lengthen the wait of the other.
    CountAdFailure(rewardedRetryAttempt);
    if (rewardedRetryPending_) return;
    rewardedRetryPending_ = true;
    StartCoroutine(RetryAfter(AdRetryDelaySeconds(rewardedRetryAttempt, kMaxRetryExponent), false));
}

void ADS::OnRewardedAdDisplayedEvent(const AdEvent&) {}
void ADS::OnRewardedAdClickedEvent(const AdEvent&) {}
// Nothing is granted here: the button's action runs on the close, in OnRewardedAdHiddenEvent, and
// doing it here as well would grant it twice.
void ADS::OnRewardedAdReceivedRewardEvent(const AdEvent&) {}
void ADS::OnRewardedAdRevenuePaidEvent(const AdEvent&) {}
void ADS::OnBannerAdEvent(const AdEvent&) {}

void ADS::OnRewardedAdFailedToDisplayEvent(const AdEvent& e) {
    if (e.adUnitId == RewardedAdUnitId) ResumeAfterAd();
    LoadRewardedAd();
}

void ADS::OnRewardedAdHiddenEvent(const AdEvent& e) {
    if (e.adUnitId == RewardedAdUnitId) ResumeAfterAd();
    // Every close of a shown rewarded ad grants the button's action, earned
    // or not.
    LoadRewardedAd();
    RewardedEvent();
}

// Buttons ----------------------------------------------------------------------

void ADS::ShowInterstitialAd() {
    Log::Info("====> show inter ads, " + InterstitialAdUnitId);
    if (AdService* ads = Ads::Service()) {
        // Pausing comes before the show, so a close or display failure reported during the call
        // finds a pause to undo. In the other order the game would be paused after its resume had
        // already passed.
        PauseForAd();
        ads->ShowInterstitial(InterstitialAdUnitId);
    }
}

void ADS::ShowInterstitialNextBtn() {
    interstitialBtnName = "NextBtn";
    Log::Info(interstitialBtnName);
    Log::Info("====> check game manager, " + std::to_string(GameManager::levelIndex) + ", ad id " +
              InterstitialAdUnitId);
    // At level 1 the action runs at once even with an ad ready; from level 2 on a ready ad is
    // shown and the action waits for its close.
    if (IsInterstitialReady() && GameManager::levelIndex >= 2)
        ShowInterstitialAd();
    else
        IntersitialAdEvent();
}

void ADS::ShowInterstitialRetryBtn() {
    interstitialBtnName = "RetryBtn";
    Log::Info(interstitialBtnName);
    Log::Info("====> check game manager, " + std::to_string(GameManager::levelIndex) + ", ad id " +
              InterstitialAdUnitId);
    if (IsInterstitialReady() && GameManager::levelIndex >= 2) {
        ShowInterstitialAd();
        // The close event runs the action; going on from here would run it a second time.
        return;
    }
    Log::Info("Ad not ready");
    IntersitialAdEvent();
}

void ADS::ShowInterstitialLostItBtn() {
    interstitialBtnName = "LostItBtn";
    Log::Info(interstitialBtnName);
    // There is no level condition here, unlike Next and Retry: a ready ad is shown at any level.
    if (IsInterstitialReady()) {
        ShowInterstitialAd();
        return;
    }
    Log::Info("Ad not ready");
    IntersitialAdEvent();
}

void ADS::ShowInterstitialBackBtn() {
    // IntersitialAdEvent has no branch for this name, so this button brings up an ad at most.
    // Recording it still matters: it replaces an earlier "NextBtn", which would otherwise make the
    // close advance the level.
    interstitialBtnName = "BackBtn";
    Log::Info(interstitialBtnName);
    if (IsInterstitialReady()) {
        if (AdService* ads = Ads::Service()) {
            PauseForAd();
            ads->ShowInterstitial(InterstitialAdUnitId);
        }
        return;
    }
    IntersitialAdEvent();
}

void ADS::ShowRewardedOrNothing() {
    if (!IsRewardedAdReady()) {
        Log::Info("Ad not ready");
        return;
    }
    if (AdService* ads = Ads::Service()) {
        PauseForAd();
        ads->ShowRewardedAd(RewardedAdUnitId);
    }
}

void ADS::ShowRewardedAdSkipBtn() {
    rewardedBtnName = "SkipBtn";
    ShowRewardedOrNothing();
}

void ADS::ShowRewardedAdGetItBtn() {
    rewardedBtnName = "GetItBtn";
    ShowRewardedOrNothing();
}

void ADS::ShowRewardedAdGetSkinBtn(int skinIndex) {
    rewardedBtnName = "Ad_Button";
    // Kept until the ad closes, when RewardedEvent reads it to know which skin to unlock.
    idSkin = skinIndex;
    Log::Info("Ad_Button" + std::to_string(skinIndex));
    ShowRewardedOrNothing();
}

// Actions ----------------------------------------------------------------------

void ADS::IntersitialAdEvent() {
    if (interstitialBtnName == "RetryBtn") {
        // Asks for the active scene by its own name and leaves levelIndex alone, so a retry does
        // not count as progress.
        LevelConfig::GoToLevelIfAny(SceneManager::ActiveSceneName(), "ADS");
        Log::Info("Retry Level");
    } else if (interstitialBtnName == "NextBtn") {
        GoToNextLevel();
        Log::Info("Next Level");
    } else if (interstitialBtnName == "LostItBtn") {
        // The panel is told before the level change is requested. If there is none, the level
        // still advances.
        if (ClearRoomPanal* panal = ClearRoomPanal::intance.Get()) panal->LostThePower();
        GoToNextLevel();
    }
}

void ADS::RewardedEvent() {
    Log::Info(rewardedBtnName);
    if (rewardedBtnName == "SkipBtn") {
        GoToNextLevel();
        Log::Info("Next Level");
    } else if (rewardedBtnName == "GetItBtn") {
        // The power is collected through the panel first, then the level moves on, as in the
        // LostItBtn case.
        if (ClearRoomPanal* panal = ClearRoomPanal::intance.Get()) panal->GetPowerButton();
        GoToNextLevel();
        Log::Info("Collected A Skill");
    } else if (rewardedBtnName == "Ad_Button") {
        if (PlayerConfig* player = PlayerConfig::intance.Get()) {
            // Unlocking comes before saving so that the save can include the new skin.
            player->UnlockNewSkin(idSkin);
            player->SaveSkins();
        }
        Log::Info("Skin Unlocked");
    }
}

void ADS::GoToNextLevel() {
    // The test looks at the level being left: 215 still steps to 216, and from 216 on the next
    // level is drawn from 24 to 199. A drawn level such as 60 is below the limit, so the one after
    // it is 61 again.
    if (GameManager::levelIndex <= kLastNumberedLevel)
        ++GameManager::levelIndex;
    else
        GameManager::levelIndex = Random::Range(kRandomLevelMin, kRandomLevelEnd);
    LevelConfig::GoToLevelIfAny("Level " + std::to_string(GameManager::levelIndex), "ADS");
}

}  // namespace zapper
