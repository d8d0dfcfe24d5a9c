#pragma once
// The ad mediation service as the game sees it: interstitial, rewarded and
// banner units named by their ad unit identifiers, the operations the game
// calls on them, and the events the service delivers.
//
// 1. Calls never deliver an event from inside themselves. What they cause
//    (a load finishing, an ad closing, revenue being paid) is queued and
//    delivered on the main thread at the start of a later frame, by Pump().
// 2. Every event comes in two forms. A compact subscription hears only the
//    unit, the integer error code and the reward (and, for revenue reports,
//    the ad-info record); a detailed one also gets the ad-info and
//    error-info records. Every handler of a kind hears the
//    events of every unit of that format.
// 3. Handlers stay subscribed until Unsubscribe, across scene
//    loads. A handler that acts on a scene object must hold its handle and
//    check it, or unsubscribe when the object goes.
//
// One service serves the whole process: SetService installs it (the
// executable installs the simulated network, see SimulatedAdNetwork.h).
// With none installed, every call is a no-op and nothing is ever ready.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace zapper {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec };
// The format's name as the ad-info record carries it ("INTER", "REWARDED",
// "BANNER", "MREC").
const char* AdFormatName(AdFormat format);

enum class AdEventKind {
    Initialized,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayed,
    InterstitialClicked,
    InterstitialHidden,
    InterstitialDisplayFailed,
    InterstitialRevenuePaid,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedHidden,
    RewardedDisplayFailed,
    RewardedReceivedReward,
    RewardedRevenuePaid,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerExpanded,
    BannerCollapsed,
    BannerRevenuePaid,
    MRecRevenuePaid,
};
inline constexpr int kAdEventKinds = static_cast<int>(AdEventKind::MRecRevenuePaid) + 1;
const char* AdEventKindName(AdEventKind kind);

// Error codes as mediation services report them.
enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DontKeepActivitiesEnabled = -5602,
    InvalidAdUnitId = -5603,
};
const char* AdErrorCodeName(AdErrorCode code);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;       // AdFormatName
    std::string networkName;  // the network that served the ad
    std::string placement;
    double revenue = 0;  // US dollars for this impression; 0 when none was paid
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    std::string mediatedNetworkErrorMessage;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;  // two letters, from the device's region
    bool isTestMode = false;
};

struct AdEvent {
    AdEventKind kind = AdEventKind::Initialized;
    std::string adUnitId;  // empty for Initialized
    int errorCode = 0;     // failures: the integer code (compact form)
    AdReward reward;       // RewardedReceivedReward
    // Detailed form only; empty in a compact delivery.
    AdInfo info;
    AdErrorInfo error;
    AdSdkConfiguration configuration;  // Initialized (both forms)
};

enum class AdEventForm { Compact, Detailed };
enum class BannerPosition { TopCenter, BottomCenter };

using AdEventHandler = std::function<void(const AdEvent&)>;
using AdSubscription = uint64_t;  // 0 is never a subscription

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Once the key is set, Initialized follows later; a second call
    // delivers it again.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual AdSubscription Subscribe(AdEventKind kind, AdEventForm form,
                                     AdEventHandler handler) = 0;
    virtual void Unsubscribe(AdSubscription id) = 0;

    // Delivers the events that have come due, at the start of a frame, with
    // `unscaledDelta` seconds of real time since the last call (ads run on
    // real time: the game clock stands still while an ad is up).
    virtual void Pump(double unscaledDelta) = 0;
};

namespace Ads {
// The process's service, or null.
AdService* Service();
// Installs `service` (null removes it); returns the one it replaced.
std::unique_ptr<AdService> SetService(std::unique_ptr<AdService> service);
}  // namespace Ads

}  // namespace zapper
