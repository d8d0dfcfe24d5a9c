#include "platform/services/AdSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/LowerHex.h"

namespace zapper {

namespace {

// The development account's key: the simulated network accepts any key of
// the right form. Never logged, never shown.
constexpr const char* kDefaultSdkKey =
    "zK3v9Qe_Lm2Rt7Yp1Wc8Hd4Nx6Ub0Js5Fa-Go2Ei7Tk9Bq3Vr1Zl8Mw4Cy6Pn0Xh5Du-Sg7Oj2Af9Ke3Lb4Rv1";

enum class Form { SdkKey, AdUnitId, Host };

Form FormOf(std::string AdSettings::*field) {
    if (field == &AdSettings::sdkKey) return Form::SdkKey;
    if (field == &AdSettings::attributionHost) return Form::Host;
    return Form::AdUnitId;
}

bool WellFormed(Form form, const std::string& v) {
    switch (form) {
        case Form::SdkKey:
            if (v.size() != 86) return false;
            for (char c : v)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_'))
                    return false;
            return true;
        case Form::AdUnitId:
            return IsLowerHex(v, 16);
        case Form::Host: {
            if (v.empty() || v.size() > 253 || v.front() == '.' || v.back() == '.') return false;
            for (char c : v)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.'))
                    return false;
            return true;
        }
    }
    return false;
}

const char* Expected(Form form) {
    switch (form) {
        case Form::SdkKey:
            return "86 characters drawn from letters, digits, '-' and '_'";
        case Form::AdUnitId:
            return "16 lower-case hexadecimal digits";
        case Form::Host:
            return "a host name of letters, digits, '-' and '.'";
    }
    return "";
}

// The value is quoted in the message, except the key's.
std::string Problem(const char* setting, const std::string& where, Form form,
                    const std::string& value, bool isString = true) {
    std::string shown = !isString              ? " (not a string)"
                        : form == Form::SdkKey ? " (value not shown)"
                                               : " (\"" + value + "\")";
    return std::string("settings: ") + setting + " in " + where + " is malformed" + shown +
           ": expected " + Expected(form) + "; ads are off";
}

}  // namespace

const AdSettingName kAdSettingNames[8] = {
    {"sdkKey", "ZAPPER_SDK_KEY", &AdSettings::sdkKey},
    {"interstitialAdUnitId", "ZAPPER_INTERSTITIAL_AD_UNIT_ID", &AdSettings::interstitialAdUnitId},
    {"rewardedAdUnitId", "ZAPPER_REWARDED_AD_UNIT_ID", &AdSettings::rewardedAdUnitId},
    {"bannerAdUnitId", "ZAPPER_BANNER_AD_UNIT_ID", &AdSettings::bannerAdUnitId},
    {"maxInterstitialAdUnitId", "ZAPPER_MAX_INTERSTITIAL_AD_UNIT_ID",
     &AdSettings::maxInterstitialAdUnitId},
    {"maxRewardedAdUnitId", "ZAPPER_MAX_REWARDED_AD_UNIT_ID", &AdSettings::maxRewardedAdUnitId},
    {"maxBannerAdUnitId", "ZAPPER_MAX_BANNER_AD_UNIT_ID", &AdSettings::maxBannerAdUnitId},
    {"attributionHost", "ZAPPER_ATTRIBUTION_HOST", &AdSettings::attributionHost},
};

AdSettings DefaultAdSettings() {
    AdSettings s;
    s.sdkKey = kDefaultSdkKey;
    s.interstitialAdUnitId = "4f1c2a9e7b3d5c10";
    s.rewardedAdUnitId = "9a6e0d3b2c7f4e81";
    s.bannerAdUnitId = "c2b8f5a1e9d07364";
    s.maxInterstitialAdUnitId = "7e3a9c5f1b2d8046";
    s.maxRewardedAdUnitId = "b5d1f7e3a9c20b68";
    s.maxBannerAdUnitId = "0d8c6b4a2f1e9375";
    s.attributionHost = "attribution.zapper.local";
    return s;
}

std::filesystem::path AdSettingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "zapper" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && home[0] ? home : ".") / ".config" / "zapper" /
           "settings.json";
}

AdSettings LoadAdSettings(const std::filesystem::path& file, const EnvironmentLookup& lookup) {
    AdSettings s = DefaultAdSettings();
    auto fail = [&](std::string message) {
        s.adsEnabled = false;
        s.problems.push_back(std::move(message));
    };
    const std::string where = file.string();

    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            fail("settings: " + where + " is not a JSON object of settings; ads are off");
        } else {
            for (const AdSettingName& n : kAdSettingNames) {
                auto it = doc.find(n.key);
                if (it == doc.end()) continue;
                Form form = FormOf(n.field);
                if (!it->is_string()) {
                    fail(Problem(n.key, where, form, "", false));
                    continue;
                }
                std::string v = it->get<std::string>();
                if (!WellFormed(form, v)) {
                    fail(Problem(n.key, where, form, v));
                    continue;
                }
                s.*n.field = v;
            }
        }
    }

    for (const AdSettingName& n : kAdSettingNames) {
        const char* v = lookup ? lookup(n.environment) : std::getenv(n.environment);
        if (!v) continue;
        Form form = FormOf(n.field);
        if (!WellFormed(form, v)) {
            fail(Problem(n.environment, "the environment", form, v));
            continue;
        }
        s.*n.field = v;
    }
    return s;
}

namespace AdConfig {

namespace {
AdSettings& Held() {
    static AdSettings settings = DefaultAdSettings();
    return settings;
}
}  // namespace

const AdSettings& Current() {
    return Held();
}

void SetCurrent(AdSettings settings) {
    Held() = std::move(settings);
}

}  // namespace AdConfig

}  // namespace zapper
