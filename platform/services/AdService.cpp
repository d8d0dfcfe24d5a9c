/*
 * Gives the ad enums printable names and holds the program's one installed ad service. The names
 * are string literals, valid for the whole run, so callers never free them. SetService and Service
 * work on the same slot without a lock, so calls to them must not overlap across threads.
 */
#include "platform/services/AdService.h"

namespace zapper {

// Short capital names, not the enumerators' own spelling: Interstitial gives "INTER".
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
    }
    // Reached only by a value no case lists, such as a number cast to the enum. With no default
    // label, a compiler that checks enum switches can point out a format added without a name.
    return "UNKNOWN";
}

const char* AdEventKindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Initialized:
            return "Initialized";
        case AdEventKind::InterstitialLoaded:
            return "InterstitialLoaded";
        case AdEventKind::InterstitialLoadFailed:
            return "InterstitialLoadFailed";
        case AdEventKind::InterstitialDisplayed:
            return "InterstitialDisplayed";
        case AdEventKind::InterstitialClicked:
            return "InterstitialClicked";
        case AdEventKind::InterstitialHidden:
            return "InterstitialHidden";
        case AdEventKind::InterstitialDisplayFailed:
            return "InterstitialDisplayFailed";
        case AdEventKind::InterstitialRevenuePaid:
            return "InterstitialRevenuePaid";
        case AdEventKind::RewardedLoaded:
            return "RewardedLoaded";
        case AdEventKind::RewardedLoadFailed:
            return "RewardedLoadFailed";
        case AdEventKind::RewardedDisplayed:
            return "RewardedDisplayed";
        case AdEventKind::RewardedClicked:
            return "RewardedClicked";
        case AdEventKind::RewardedHidden:
            return "RewardedHidden";
        case AdEventKind::RewardedDisplayFailed:
            return "RewardedDisplayFailed";
        case AdEventKind::RewardedReceivedReward:
            return "RewardedReceivedReward";
        case AdEventKind::RewardedRevenuePaid:
            return "RewardedRevenuePaid";
        case AdEventKind::BannerLoaded:
            return "BannerLoaded";
        case AdEventKind::BannerLoadFailed:
            return "BannerLoadFailed";
        case AdEventKind::BannerClicked:
            return "BannerClicked";
        case AdEventKind::BannerExpanded:
            return "BannerExpanded";
        case AdEventKind::BannerCollapsed:
            return "BannerCollapsed";
        case AdEventKind::BannerRevenuePaid:
            return "BannerRevenuePaid";
        case AdEventKind::MRecRevenuePaid:
            return "MRecRevenuePaid";
    }
    return "Unknown";
}

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::NoNetwork:
            return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case AdErrorCode::DontKeepActivitiesEnabled:
            return "DontKeepActivitiesEnabled";
        case AdErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
    }
    // The same text as Unspecified's, so the name alone does not tell an unlisted code from that
    // one.
    return "Unspecified";
}

namespace {
// Made on the first call, so it is ready even for code that runs during static initialization.
// Returned by reference so that SetService can replace what it holds.
std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}
}  // namespace

namespace Ads {

// Lent, not given: null when none is installed, and not to be kept across a SetService, which may
// end the service's life.
AdService* Service() {
    return Installed().get();
}

// After the swap the parameter holds the previous service, which goes to the caller; ignoring the
// result destroys it, with the new one already in place. Passing null uninstalls.
std::unique_ptr<AdService> SetService(std::unique_ptr<AdService> service) {
    std::swap(Installed(), service);
    return service;
}

}  // namespace Ads

}  // namespace zapper
