#pragma once
// The component behind the panels' advert buttons. A press records which
// button it was; with an ad ready the ad is shown and the button's action
// runs when it closes; without one, interstitial buttons act at once and
// rewarded buttons do nothing (no ad, no reward).
//
// The ad mediation service is not part of the game yet: until it is, no ad
// is ever ready, so next level, replay and declining a power act at once,
// and skip, taking a power and unlocking a skin answer "Ad not ready". The
// entry points, the recorded names and the actions on an ad's close are the
// ones the service will drive.
#include <string>

#include "platform/core/Component.h"

namespace zapper {

class ADS : public Component {
    ZAPPER_COMPONENT(ADS, Component)
  public:
    // Shared by every ADS and kept across scene loads: a close acts on the
    // latest button of its format.
    static std::string interstitialBtnName;
    static std::string rewardedBtnName;
    static int idSkin;  // the skin index of the last skin button

    // Configuration; shown in log lines only.
    std::string InterstitialAdUnitId = "0000000000000000";
    std::string RewardedAdUnitId = "0000000000000000";

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    // Button entry points, bound to the panels' buttons in the scene.
    void ShowInterstitialNextBtn();
    void ShowInterstitialRetryBtn();
    void ShowInterstitialLostItBtn();
    void ShowInterstitialBackBtn();
    void ShowRewardedAdSkipBtn();
    void ShowRewardedAdGetItBtn();
    void ShowRewardedAdGetSkinBtn(int skinIndex);

    // What an interstitial / rewarded close does for the recorded button.
    void IntersitialAdEvent();
    void RewardedEvent();
    // One level on, or a random level from 24 to 199 after level 216.
    void GoToNextLevel();

    // Whether an ad of the format could be shown now: always false until
    // the ad service exists.
    bool IsInterstitialReady() const { return false; }
    bool IsRewardedAdReady() const { return false; }

  private:
    // Shows an interstitial when ready and allowed, else acts at once.
    void ShowInterstitialOr(bool allowed, bool logNotReady);
    void ShowRewardedOrNothing();
};

}  // namespace zapper
