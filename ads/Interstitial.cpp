/*
 * Turns interstitial events into level changes and reloads. InitializeInterstitialAds must run
 * before an event has an effect here; LoadInterstitial then requests an ad and ShowInterstitial
 * presents it once ready. The outcome comes back as an event: a failed load schedules a delayed
 * retry and moves the game on at once, a close moves it on, and a failed display only loads again.
 */
#include "ads/Interstitial.h"

#include "ads/AdBackoff.h"
#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdSettings.h"
#include "platform/ui/ButtonHandlers.h"
#include "platform/ui/UIModule.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Interstitial);
ZAPPER_BUTTON_HANDLER(Interstitial, InitializeInterstitialAds);
ZAPPER_BUTTON_HANDLER(Interstitial, ShowInterstitial);
ZAPPER_BUTTON_HANDLER(Interstitial, ShowInterstitial_Retry);
ZAPPER_BUTTON_HANDLER(Interstitial, GoToNextScene);

Interstitial::Interstitial() : adUnitId(AdConfig::Current().interstitialAdUnitId) {}

void Interstitial::Subscribe(AdEventKind kind, void (Interstitial::*handler)(const AdEvent&)) {
    subscriptions_.Add(*this, kind, AdEventForm::Detailed, handler);
}

void Interstitial::OnDestroy() {
    // InitializeInterstitialAds subscribes only while this set is empty, so clearing also resets
    // that guard.
    subscriptions_.Clear();
}

void Interstitial::InitializeInterstitialAds() {
    if (!subscriptions_.empty()) return;  // one set of handlers: one move per outcome
    using K = AdEventKind;
    Subscribe(K::InterstitialLoaded, &Interstitial::OnInterstitialLoadedEvent);
    Subscribe(K::InterstitialLoadFailed, &Interstitial::OnInterstitialLoadFailedEvent);
    Subscribe(K::InterstitialDisplayed, &Interstitial::OnInterstitialDisplayedEvent);
    Subscribe(K::InterstitialClicked, &Interstitial::OnInterstitialClickedEvent);
    Subscribe(K::InterstitialHidden, &Interstitial::OnInterstitialHiddenEvent);
    Subscribe(K::InterstitialDisplayFailed, &Interstitial::OnInterstitialAdFailedToDisplayEvent);
}

void Interstitial::LoadInterstitial() {
    if (AdService* ads = Ads::Service()) ads->LoadInterstitial(adUnitId);
    Log::Info("Ad 1");
}

void Interstitial::ShowInterstitial() {
    AdService* ads = Ads::Service();
    // No ad is shown before level index 3, nor when none is ready; the call then does nothing, so
    // no Hidden event follows from it and the level stays as it is.
    if (ads && ads->IsInterstitialReady(adUnitId) && GameManager::levelIndex >= 3)
        ads->ShowInterstitial(adUnitId);
}

void Interstitial::ShowInterstitial_Retry() {}

Routine Interstitial::RetryAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    LoadInterstitial();
}

void Interstitial::GoToNextScene() {
    // With nothing selected the name is empty, which moves on a level.
    GameObject* selected = EventSystem::currentSelectedGameObject();
    btnName = selected ? selected->name() : std::string();
    Log::Info(btnName);
    LevelConfig* levels = LevelConfig::intance.Get();
    if (btnName == "RetryBtn") {
        if (levels) levels->GoToLevel(SceneManager::ActiveSceneName());
        Log::Info("Ngon");
        return;
    }
    // The index rises before the name is built: from 4 it becomes 5 and "Level 5" is asked for. A
    // retry has returned above, leaving the index alone.
    ++GameManager::levelIndex;
    if (levels) levels->GoToLevel("Level " + std::to_string(GameManager::levelIndex));
    Log::Info("Deo Ngon");
}

void Interstitial::OnInterstitialLoadedEvent(const AdEvent&) {
    retryAttempt = 0;
}

void Interstitial::OnInterstitialLoadFailedEvent(const AdEvent&) {
    CountAdFailure(retryAttempt);
    // The delay is worked out from retryAttempt after CountAdFailure has handled this failure; a
    // successful load sets it back to 0.
    StartCoroutine(RetryAfter(AdRetryDelaySeconds(retryAttempt, 6)));
    GoToNextScene();
}

void Interstitial::OnInterstitialDisplayedEvent(const AdEvent&) {}
void Interstitial::OnInterstitialClickedEvent(const AdEvent&) {}

void Interstitial::OnInterstitialHiddenEvent(const AdEvent&) {
    GoToNextScene();
}

void Interstitial::OnInterstitialAdFailedToDisplayEvent(const AdEvent&) {
    LoadInterstitial();
}

}  // namespace zapper
