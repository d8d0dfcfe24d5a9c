#pragma once
// What the ad, analytics and attribution services are configured with: the
// SDK key, two sets of ad unit identifiers (the ad-button flows' set and the
// mediation manager's own) and the attribution host.
//
// Read from settings.json in the configuration folder
// ($XDG_CONFIG_HOME/zapper, else ~/.config/zapper), every value optional;
// an environment variable overrides the file's value (ZAPPER_SDK_KEY,
// ZAPPER_INTERSTITIAL_AD_UNIT_ID, ...; see kAdSettingNames). What neither
// gives keeps a working default for the simulated ad network.
//
// A malformed value (wrong length or alphabet, a host name that is not
// one), a value that is not a string, a file that is not JSON (named with
// its line and column), not a regular file or larger than
// kMaxAdSettingsBytes turns the ads off: the problem is described naming
// the setting and the file (or variable), and play goes on.
//
// The SDK key is a secret: no message, log line or store ever holds its
// value. Code that needs it reads sdkKey and hands it to the ad service only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zapper {

struct AdSettings {
    std::string sdkKey;
    // The ad-button flows and the single-format ad components.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    // The mediation manager's own units (different identifiers).
    std::string maxInterstitialAdUnitId;
    std::string maxRewardedAdUnitId;
    std::string maxBannerAdUnitId;
    std::string attributionHost;

    bool adsEnabled = true;             // false when any value was malformed
    std::vector<std::string> problems;  // one message per problem found
    // Not problems: unknown settings, ignored, each named with the nearest
    // known one (a typo would otherwise run on the default in silence).
    std::vector<std::string> warnings;
};

// settings.json is refused past this size, unread; a real one is a few
// hundred bytes.
inline constexpr std::size_t kMaxAdSettingsBytes = 64 * 1024;

struct AdSettingName {
    const char* key;          // in settings.json
    const char* environment;  // the overriding variable
    std::string AdSettings::*field;
};
extern const AdSettingName kAdSettingNames[8];

// The defaults alone (valid, ads on).
AdSettings DefaultAdSettings();

// settings.json in the configuration folder, from the environment.
std::filesystem::path AdSettingsFilePath();

using EnvironmentLookup = std::function<const char*(const char*)>;
// Reads `file` (a missing file is no problem) and the environment through
// `lookup` (std::getenv when empty).
AdSettings LoadAdSettings(const std::filesystem::path& file, const EnvironmentLookup& lookup = {});

// The settings the process runs with (the defaults until SetCurrent).
namespace AdConfig {
const AdSettings& Current();
void SetCurrent(AdSettings settings);
}  // namespace AdConfig

}  // namespace zapper
