#pragma once
// A game world with the simulated ad network installed and pumped by the
// ad module, as the executable runs it headless: level scenes of the test's
// own ("Hub" with the event hub, "Ads" with the ad buttons' component), a
// data folder of its own, and a network whose outcomes the test scripts.
#include <memory>
#include <string>

#include "ads/ADS.h"
#include "platform/services/AdModule.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Device.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tests/core/flow/FlowWorld.h"

namespace zapper::testing {

inline SimulatedAdNetworkSettings QuickNetwork() {
    SimulatedAdNetworkSettings s;
    s.fillRate = 1;
    s.initLatency = 0.1;
    s.loadLatencyMin = s.loadLatencyMax = 0.5;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 3;
    s.bannerRefreshSeconds = 0;
    return s;
}

class AdWorld : public FlowTest {
  protected:
    explicit AdWorld(SimulatedAdNetworkSettings settings = QuickNetwork()) {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        AdConfig::SetCurrent(DefaultAdSettings());
        Analytics::Close();
        Attribution::Reset();
        auto n = std::make_unique<SimulatedAdNetwork>(settings);
        net = n.get();
        Ads::SetService(std::move(n));
        AddAdModule(world);
        Analytics::SetLevelSource([] { return GameManager::levelIndex; });
        ADS::interstitialBtnName.clear();
        ADS::rewardedBtnName.clear();
        ADS::idSkin = 0;
    }
    ~AdWorld() override {
        Ads::SetService(nullptr);
        Analytics::SetLevelSource({});
        Analytics::Close();
        Attribution::Reset();
        Time::SetTimeScale(1);
    }

    // "Level n" with a hub and an ADS, registered for levels from..to.
    void AddLevels(int from, int to, const Json& extra = Json::array()) {
        for (int n = from; n <= to; ++n) {
            Json objects = {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                            {{"name", "Ads"}, {"components", {{{"type", "ADS"}}}}}};
            for (const Json& o : extra) objects.push_back(o);
            world.content().AddScene("Level " + std::to_string(n), {{"objects", objects}});
        }
    }
    void Run(double seconds, double frame = 1.0 / 30.0) {
        for (double t = 0; t < seconds - 1e-9; t += frame) world.Frame(frame);
    }
    ADS* Ads() const {
        GameObject* o = world.FindByName("Ads");
        return o ? o->GetComponent<ADS>() : nullptr;
    }
    int InfoCount(const std::string& text) const {
        int n = 0;
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Info && e.message == text) ++n;
        return n;
    }

    SimulatedAdNetwork* net = nullptr;
};

}  // namespace zapper::testing
