#pragma once
// A local ad network that behaves like a real mediation service: it fills
// loads at a seeded rate after a latency, fails some with real error codes,
// pays revenue per impression under a network's name, keeps a shown ad on
// screen for its duration and earns a rewarded ad's reward only when it ran
// to the end. Nothing leaves the machine.
//
// Time is real (unscaled) time, given to Pump() once a frame. A shown ad
// closes itself when its duration has run, unless `autoClose` is off (the
// window, where the player closes it with the placeholder's button through
// CloseShownAd()).
//
// Tests script what happens: ScriptLoad and ScriptShow queue outcomes per
// format that the next loads and shows take, in order; with none queued the
// seeded generator decides. The generator is the network's own, so ads never
// disturb the game's random sequence.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace zapper {

struct SimulatedAdNetworkSettings {
    uint64_t seed = 1;
    double fillRate = 0.9;         // chance that a load fills, 0..1
    double displayFailRate = 0.0;  // chance that a show fails to display, 0..1
    double initLatency = 0.3;      // seconds from Initialize to Initialized
    double loadLatencyMin = 0.4;   // seconds from a load to its outcome
    double loadLatencyMax = 1.5;
    double interstitialSeconds = 5;    // how long an interstitial stays up
    double rewardedSeconds = 15;       // how long a rewarded ad must run to earn its reward
    double bannerRefreshSeconds = 30;  // a banner pays one impression per refresh while shown
    bool autoClose = true;             // a shown ad closes itself at the end of its duration
};

enum class AdLoadOutcome { Fill, NoFill, NetworkError, Timeout };
enum class AdShowOutcome { Complete, ClosedEarly, DisplayFailed };

class SimulatedAdNetwork final : public AdService {
  public:
    explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = {});

    // AdService
    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unit, Color color) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    AdSubscription Subscribe(AdEventKind kind, AdEventForm form, AdEventHandler handler) override;
    void Unsubscribe(AdSubscription id) override;
    void Pump(double unscaledDelta) override;

    // Scripting (tests) --------------------------------------------------------
    void ScriptLoad(AdFormat format, AdLoadOutcome outcome);
    // `closeAfter` in seconds for ClosedEarly (default: half the duration).
    void ScriptShow(AdFormat format, AdShowOutcome outcome, double closeAfter = -1);

    // What is on screen ------------------------------------------------------
    struct ShownAd {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        double elapsed = 0;   // seconds on screen
        double duration = 0;  // seconds until it closes itself or earns its reward
        double closeAt = 0;   // seconds at which it closes itself (autoClose)
    };
    const std::optional<ShownAd>& shown() const { return shown_; }
    // The player closes the ad on screen; a rewarded ad earns its reward only
    // if it ran its whole duration. Nothing happens when no ad is shown.
    void CloseShownAd();

    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::black();
        bool visible = false;
        bool loaded = false;
        double sinceImpression = 0;
    };
    const Banner* banner(const std::string& unit) const;
    const std::map<std::string, Banner>& banners() const { return banners_; }
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    int impressions(AdFormat format) const { return impressions_[static_cast<int>(format)]; }
    double revenue(AdFormat format) const { return revenue_[static_cast<int>(format)]; }
    double now() const { return now_; }

  private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        std::string network;  // who filled the loaded ad
    };
    struct Pending {
        double due = 0;
        uint64_t sequence = 0;
        AdEvent event;
        // Applied when delivered, before the handlers run.
        enum class Effect { None, Initialize, LoadFilled, LoadFailed } effect = Effect::None;
    };
    struct Handler {
        AdSubscription id;
        AdEventKind kind;
        AdEventForm form;
        AdEventHandler handler;
    };
    struct ScriptedShow {
        AdShowOutcome outcome;
        double closeAfter;
    };

    void Load(AdFormat format, const std::string& unit);
    void Show(AdFormat format, const std::string& unit);
    void Queue(double delay, AdEvent event, Pending::Effect effect = Pending::Effect::None);
    void QueueRevenue(AdFormat format, const std::string& unit, const std::string& network);
    void Finish(bool earned);
    void Deliver(const Pending& p);
    AdInfo InfoFor(AdFormat format, const std::string& unit, const std::string& network,
                   double revenue) const;
    double Uniform(double min, double max);
    uint64_t Next();

    SimulatedAdNetworkSettings settings_;
    uint64_t rng_;
    double now_ = 0;
    uint64_t sequence_ = 0;
    AdSubscription nextSubscription_ = 1;
    bool keySet_ = false;
    bool initialized_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::map<std::string, Unit> units_;
    std::map<std::string, Banner> banners_;
    std::vector<Pending> pending_;
    std::vector<Handler> handlers_;
    std::array<std::deque<AdLoadOutcome>, 4> scriptedLoads_;
    std::array<std::deque<ScriptedShow>, 4> scriptedShows_;
    std::optional<ShownAd> shown_;
    std::string shownNetwork_;
    std::array<int, 4> impressions_{};
    std::array<double, 4> revenue_{};
};

}  // namespace zapper
