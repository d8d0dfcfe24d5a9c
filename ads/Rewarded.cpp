/*
 * Drives a rewarded ad from load to close and ties its outcome to GameManager::levelIndex.
 * InitializeRewardedAds connects the handlers and has to come first; LoadRewardedAd and
 * ShowRewardedAd then talk to the ad service, whose events lead back here. A failed load also
 * schedules another load after a delay, while a failed display loads again at once and leaves the
 * level alone.
 */
#include "ads/Rewarded.h"

#include "ads/AdBackoff.h"
#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "platform/core/Log.h"
#include "platform/services/AdSettings.h"
#include "platform/ui/ButtonHandlers.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Rewarded);
ZAPPER_BUTTON_HANDLER(Rewarded, InitializeRewardedAds);
ZAPPER_BUTTON_HANDLER(Rewarded, ShowRewardedAd);

Rewarded::Rewarded() : adUnitId(AdConfig::Current().rewardedAdUnitId) {}

void Rewarded::Subscribe(AdEventKind kind, void (Rewarded::*handler)(const AdEvent&)) {
    subscriptions_.Add(*this, kind, AdEventForm::Detailed, handler);
}

void Rewarded::OnDestroy() {
    subscriptions_.Clear();
}

void Rewarded::InitializeRewardedAds() {
    if (!subscriptions_.empty()) return;  // one set of handlers: one move per outcome
    using K = AdEventKind;
    Subscribe(K::RewardedLoaded, &Rewarded::OnRewardedAdLoadedEvent);
    Subscribe(K::RewardedLoadFailed, &Rewarded::OnRewardedAdLoadFailedEvent);
    Subscribe(K::RewardedDisplayed, &Rewarded::OnRewardedAdDisplayedEvent);
    Subscribe(K::RewardedClicked, &Rewarded::OnRewardedAdClickedEvent);
    Subscribe(K::RewardedRevenuePaid, &Rewarded::OnRewardedAdRevenuePaidEvent);
    Subscribe(K::RewardedHidden, &Rewarded::OnRewardedAdHiddenEvent);
    Subscribe(K::RewardedDisplayFailed, &Rewarded::OnRewardedAdFailedToDisplayEvent);
    Subscribe(K::RewardedReceivedReward, &Rewarded::OnRewardedAdReceivedRewardEvent);
}

void Rewarded::LoadRewardedAd() {
    if (AdService* ads = Ads::Service()) ads->LoadRewardedAd(adUnitId);
    Log::Info("Ad 2");
}

void Rewarded::ShowRewardedAd() {
    AdService* ads = Ads::Service();
    // With no service or no ad ready this does nothing: it neither starts a load nor changes the
    // level.
    if (ads && ads->IsRewardedAdReady(adUnitId)) ads->ShowRewardedAd(adUnitId);
}

Routine Rewarded::RetryAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    LoadRewardedAd();
}

void Rewarded::NextLevel() {
    // Counts first, so from 2 the scene asked for is "Level 3"; the index changes even when there
    // is no LevelConfig to load it.
    ++GameManager::levelIndex;
    if (LevelConfig* levels = LevelConfig::intance.Get())
        levels->GoToLevel("Level " + std::to_string(GameManager::levelIndex));
}

void Rewarded::OnRewardedAdLoadedEvent(const AdEvent&) {
    retryAttempt = 0;
}

void Rewarded::OnRewardedAdLoadFailedEvent(const AdEvent&) {
    CountAdFailure(retryAttempt);
    // The delay is computed after CountAdFailure has handled this failure; the wait runs in a
    // coroutine, so NextLevel below is not held up by it.
    StartCoroutine(RetryAfter(AdRetryDelaySeconds(retryAttempt, 6)));
    NextLevel();
}

void Rewarded::OnRewardedAdDisplayedEvent(const AdEvent&) {}
void Rewarded::OnRewardedAdClickedEvent(const AdEvent&) {}
void Rewarded::OnRewardedAdRevenuePaidEvent(const AdEvent&) {}
void Rewarded::OnRewardedAdReceivedRewardEvent(const AdEvent&) {}

void Rewarded::OnRewardedAdHiddenEvent(const AdEvent&) {
    // Runs whether or not a reward event came, since that handler is empty.
    NextLevel();
}

void Rewarded::OnRewardedAdFailedToDisplayEvent(const AdEvent&) {
    LoadRewardedAd();
}

}  // namespace zapper
