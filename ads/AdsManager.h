#pragma once
// A thin front for the mediation manager on the same object: one instance
// kept for the whole run, interstitials at most once every 25 seconds of
// game time, the banner after a second, rewarded requests passed straight on.
#include <functional>

#include "platform/core/Component.h"

namespace zapper {

class AdsManager : public Component {
    ZAPPER_COMPONENT(AdsManager, Component)
  public:
    static constexpr float kInterstitialPacing = 25;

    // The first AdsManager created; its object lives for the rest of the run.
    static Ref<AdsManager> Instance;

    // `callback` is never called: interstitials report nothing.
    void ShowInterstitial(const std::function<void()>& callback);
    void ShowReward(std::function<void(bool)> callback);
    void ShowBanner();

    float timeSinceInterstitial() const { return _timeInter; }

    void Awake() override;
    void Update() override;

  private:
    float _timeInter = 0;  // scaled seconds since creation or the last interstitial let through
};

}  // namespace zapper
