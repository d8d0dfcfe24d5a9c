/*
 * Spaces out interstitial requests by adding up scaled frame time, and hands the requests it lets
 * through to the ApplovinManager on the same object, doing nothing where there is none.
 */
#include "ads/AdsManager.h"

#include "ads/ApplovinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

Ref<AdsManager> AdsManager::Instance;

ZAPPER_DEFINE_COMPONENT(AdsManager);

void AdsManager::Awake() {
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    }
    _timeInter = 0;
}

void AdsManager::Update() {
    _timeInter += Time::deltaTime();
}

void AdsManager::ShowInterstitial(const std::function<void()>&) {
    // A request at 24 seconds is dropped, not queued; at 25 it passes and the count restarts from
    // zero.
    if (_timeInter < kInterstitialPacing) return;
    if (ApplovinManager* max = GetComponent<ApplovinManager>()) max->ShowInterstitialDelay(0);
    _timeInter = 0;
}

void AdsManager::ShowReward(std::function<void(bool)> callback) {
    if (ApplovinManager* max = GetComponent<ApplovinManager>())
        max->ShowRewardedAd(std::move(callback));
}

void AdsManager::ShowBanner() {
    if (ApplovinManager* max = GetComponent<ApplovinManager>()) max->ShowBannerDelay(1);
}

}  // namespace zapper
