#include "ads/ADS.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonHandlers.h"
#include "progression/ClearRoomPanal.h"

namespace zapper {

std::string ADS::interstitialBtnName;
std::string ADS::rewardedBtnName;
int ADS::idSkin = 0;

ZAPPER_DEFINE_COMPONENT(ADS, [](FieldList<ADS>& f) {
    f.Field("InterstitialAdUnitId", &ADS::InterstitialAdUnitId);
    f.Field("RewardedAdUnitId", &ADS::RewardedAdUnitId);
});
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

void GoToLevel(const std::string& name) {
    if (LevelConfig* levels = LevelConfig::intance.Get()) {
        levels->GoToLevel(name);
        return;
    }
    Log::Info("ADS: no level configuration; \"" + name + "\" is not loaded");
}
}  // namespace

void ADS::ShowInterstitialOr(bool allowed, bool logNotReady) {
    if (IsInterstitialReady() && allowed) {
        Log::Info("====> show inter ads, " + InterstitialAdUnitId);
        return;  // the ad service shows it; its close runs IntersitialAdEvent
    }
    if (logNotReady) Log::Info("Ad not ready");
    IntersitialAdEvent();
}

void ADS::ShowInterstitialNextBtn() {
    interstitialBtnName = "NextBtn";
    Log::Info(interstitialBtnName);
    Log::Info("====> check game manager, " + std::to_string(GameManager::levelIndex) + ", ad id " +
              InterstitialAdUnitId);
    ShowInterstitialOr(GameManager::levelIndex >= 2, false);
}

void ADS::ShowInterstitialRetryBtn() {
    interstitialBtnName = "RetryBtn";
    Log::Info(interstitialBtnName);
    Log::Info("====> check game manager, " + std::to_string(GameManager::levelIndex) + ", ad id " +
              InterstitialAdUnitId);
    ShowInterstitialOr(GameManager::levelIndex >= 2, true);
}

void ADS::ShowInterstitialLostItBtn() {
    interstitialBtnName = "LostItBtn";
    Log::Info(interstitialBtnName);
    ShowInterstitialOr(true, true);
}

void ADS::ShowInterstitialBackBtn() {
    interstitialBtnName = "BackBtn";
    Log::Info(interstitialBtnName);
    if (IsInterstitialReady()) return;  // shown; its close does nothing for Back
    IntersitialAdEvent();
}

void ADS::ShowRewardedOrNothing() {
    if (IsRewardedAdReady()) return;  // shown; its close runs RewardedEvent
    Log::Info("Ad not ready");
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
    idSkin = skinIndex;
    Log::Info("Ad_Button" + std::to_string(skinIndex));
    ShowRewardedOrNothing();
}

void ADS::IntersitialAdEvent() {
    if (interstitialBtnName == "RetryBtn") {
        GoToLevel(SceneManager::ActiveSceneName());
        Log::Info("Retry Level");
    } else if (interstitialBtnName == "NextBtn") {
        GoToNextLevel();
        Log::Info("Next Level");
    } else if (interstitialBtnName == "LostItBtn") {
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
        if (ClearRoomPanal* panal = ClearRoomPanal::intance.Get()) panal->GetPowerButton();
        GoToNextLevel();
        Log::Info("Collected A Skill");
    } else if (rewardedBtnName == "Ad_Button") {
        if (PlayerConfig* player = PlayerConfig::intance.Get()) {
            player->UnlockNewSkin(idSkin);
            player->SaveSkins();
        }
        Log::Info("Skin Unlocked");
    }
}

void ADS::GoToNextLevel() {
    if (GameManager::levelIndex <= kLastNumberedLevel)
        ++GameManager::levelIndex;
    else
        GameManager::levelIndex = Random::Range(kRandomLevelMin, kRandomLevelEnd);
    GoToLevel("Level " + std::to_string(GameManager::levelIndex));
}

}  // namespace zapper
