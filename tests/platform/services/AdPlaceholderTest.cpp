// The ad placeholder in the window: over the canvas, it takes every press
// while a full-screen ad is up, closes the ad with its close button (a
// rewarded ad earns its reward only once its countdown has ended), and the
// banner is a strip at the bottom centre.
#include <gtest/gtest.h>

#include "platform/services/AdModule.h"
#include "platform/services/Device.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "tests/platform/ui/UITestSupport.h"

namespace zapper::testing {
namespace {

const std::string kUnit = "0123456789abcdef";

class AdPlaceholder : public UITest {
  protected:
    AdPlaceholder() {
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        SimulatedAdNetworkSettings s;
        s.fillRate = 1;
        s.autoClose = false;  // the window: the player closes it
        s.rewardedSeconds = 2;
        auto n = std::make_unique<SimulatedAdNetwork>(s);
        net = n.get();
        Ads::SetService(std::move(n));
        AddAdModule(world);
        net->Subscribe(AdEventKind::RewardedReceivedReward, AdEventForm::Compact,
                       [this](const AdEvent&) { ++rewards; });
        net->Subscribe(AdEventKind::RewardedHidden, AdEventForm::Compact,
                       [this](const AdEvent&) { ++closes; });
        net->SetSdkKey(std::string(86, 'k'));
        net->Initialize();
        world.RunFrames(60);
        net->CreateBanner("aaaaaaaaaaaaaaaa", BannerPosition::BottomCenter);
        world.RunFrames(120);
        net->ShowBanner("aaaaaaaaaaaaaaaa");
        net->LoadRewardedAd(kUnit);
        world.RunFrames(120);
        // A button filling the screen under the ad.
        Canvas& canvas = MakeCanvas();
        ButtonOn(Element(canvas.gameObject(), "Everything", {1080, 1920}), clicks);
    }
    ~AdPlaceholder() override {
        Ads::SetService(nullptr);
        Device::SetReachabilityOverride(std::nullopt);
    }
    Vector2 Close() const {
        AdPlaceholderLayout l = AdPlaceholderLayoutFor(Screen::width(), Screen::height());
        return (l.closeMin + l.closeMax) * 0.5f;
    }
    SimulatedAdNetwork* net = nullptr;
    int clicks = 0, rewards = 0, closes = 0;
};

TEST_F(AdPlaceholder, TakesEveryPressWhileUpAndDrawsOverTheCanvas) {
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);  // no ad: the canvas has the press
    ASSERT_TRUE(net->IsRewardedAdReady(kUnit));
    net->ShowRewardedAd(kUnit);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(net->shown());
    EXPECT_EQ(world.GetModule<AdModule>()->CountdownText().rfind("Reward in ", 0), 0u);
    // The placeholder's full-screen quad comes after the canvas's button.
    const DrawList2D& list = drawn();
    long button = -1, placeholder = -1;
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const Vertex2D& v = list.vertices[i];
        if (v.position.x != 0 || v.position.y != 0) continue;
        if (button < 0 && v.color.r > 0.9f && v.color.g > 0.9f) button = long(i);
        if (placeholder < 0 && v.color.r < 0.1f && v.color.b > 0.1f) placeholder = long(i);
    }
    ASSERT_GE(button, 0);
    EXPECT_GT(placeholder, button);
}

TEST_F(AdPlaceholder, ClosingBeforeTheCountdownEndsGivesNoRewardAfterItDoes) {
    net->ShowRewardedAd(kUnit);
    world.RunFrames(30);
    Tap(Close());
    world.RunFrames(2);
    EXPECT_FALSE(net->shown());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(clicks, 0);

    net->LoadRewardedAd(kUnit);
    world.RunFrames(120);
    net->ShowRewardedAd(kUnit);
    world.RunFrames(130);  // past the 2-second countdown
    EXPECT_EQ(world.GetModule<AdModule>()->CountdownText(), "Reward earned");
    EXPECT_TRUE(net->shown());  // it waits for the close button
    Tap(Close());
    world.RunFrames(2);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(AdPlaceholder, TheBannerIsAStripAtTheBottomCentre) {
    AdPlaceholderLayout l = AdPlaceholderLayoutFor(1080, 1920);
    EXPECT_EQ(l.bannerMin.y, 0);
    EXPECT_FLOAT_EQ(l.bannerMin.x + l.bannerMax.x, 1080);
    EXPECT_LT(l.bannerMax.y, 1920 * 0.1f);
    world.RunFrames(1);
    bool strip = false;
    const DrawList2D& list = drawn();
    for (size_t i = 0; i + 2 < list.vertices.size(); ++i)
        if (list.vertices[i].position.x == l.bannerMin.x && list.vertices[i].position.y == 0 &&
            list.vertices[i + 2].position.x == l.bannerMax.x &&
            list.vertices[i + 2].position.y == l.bannerMax.y && list.vertices[i].color.r == 0)
            strip = true;
    EXPECT_TRUE(strip);
}

}  // namespace
}  // namespace zapper::testing
