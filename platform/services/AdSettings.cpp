/*
 * Builds the settings in three layers: the built-in defaults, then the file, then the environment,
 * each later layer replacing single fields. One table ties a file key, a variable and a struct
 * member together and drives both passes, and the member decides which check a value must pass. A
 * value that fails leaves its field as the layer before left it, records a problem and turns the
 * ads off. Loading only returns the result; the process runs on the defaults until SetCurrent is
 * given another value.
 */
#include "platform/services/AdSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/save/WholeFile.h"

#include "platform/services/LowerHex.h"

namespace zapper {

namespace {

// The development account's key: the simulated network accepts any key of
// the right form. Never logged, never shown.
constexpr const char* kDefaultSdkKey =
    "zK3v9Qe_Lm2Rt7Yp1Wc8Hd4Nx6Ub0Js5Fa-Go2Ei7Tk9Bq3Vr1Zl8Mw4Cy6Pn0Xh5Du-Sg7Oj2Af9Ke3Lb4Rv1";

enum class Form { SdkKey, AdUnitId, Host };

// The form follows from the member pointer, so the table needs no column for it. A field not named
// here is checked as an ad unit identifier.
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
            // Dot-separated labels of 1 to 63 letters, digits and inner
            // hyphens ("a..b" and "-a.b" are no host names).
            if (v.empty() || v.size() > 253) return false;
            // Each round checks the label in [start, end). "a.bc" gives [0, 1), then [2, 4), which
            // ends the string and passes. "a." gives an empty second label and fails, so a
            // trailing dot is refused. The length is tested first because v[end - 1] needs a label
            // that is not empty.
            size_t start = 0;
            while (true) {
                size_t end = v.find('.', start);
                if (end == std::string::npos) end = v.size();
                const size_t length = end - start;
                if (length < 1 || length > 63 || v[start] == '-' || v[end - 1] == '-') return false;
                for (size_t i = start; i < end; ++i) {
                    char c = v[i];
                    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-'))
                        return false;
                }
                if (end == v.size()) return true;
                start = end + 1;
            }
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
            return "a host name: labels of letters, digits and inner '-' joined by '.'";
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

// The edits (insertions, deletions, changes) that turn a into b, ignoring case.
size_t EditDistance(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // One row of the edit table is kept: after round i, row[j] is the distance from the first i
    // characters of a to the first j of b. `diagonal` saves the previous round's row[j - 1],
    // already overwritten by then. For "ab" and "b" the row goes {0, 1}, {1, 1}, {2, 1}, so the
    // answer is 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "FILE:3:14": where byte `at` of `text` is, lines and columns from 1.
std::string Place(const std::string& where, const std::string& text, size_t at) {
    at = std::min(at, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            line = line + 1;
            lineStart = i + 1;
        }
    return where + ":" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// The JSON library's message without its tag, and without the text it
// last read, which may be part of the secret key.
std::string ParseProblem(const char* what) {
    std::string m = what;
    if (m.starts_with("[json.exception.")) {
        size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    // The text before ": syntax error" holds the library's own position, which Place already
    // gives. Only the last-read part is cut below, so an "; expected ..." hint after it stays.
    if (size_t at = m.find(": syntax error"); at != std::string::npos) m.erase(0, at + 2);
    if (size_t at = m.find("; last read:"); at != std::string::npos) {
        size_t expected = m.find("; expected", at);
        m.erase(at, expected == std::string::npos ? std::string::npos : expected - at);
    }
    return m;
}

}  // namespace

// Problems are reported in this order, and of two equally near names for an unknown key the
// earlier row is suggested.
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

// Nothing runs these values through WellFormed, so a changed default must be kept to its form by
// hand.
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
    // A relative XDG_CONFIG_HOME is ignored, as the XDG convention asks. With HOME unset or empty
    // too, the path is relative to the working directory.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "zapper" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && home[0] ? home : ".") / ".config" / "zapper" /
           "settings.json";
}

AdSettings LoadAdSettings(const std::filesystem::path& file, const EnvironmentLookup& lookup) {
    AdSettings s = DefaultAdSettings();
    // Nothing here sets adsEnabled back to true: after a malformed file value, a good environment
    // value still replaces the field, but the ads stay off.
    auto fail = [&](std::string message) {
        s.adsEnabled = false;
        s.problems.push_back(std::move(message));
    };
    const std::string where = file.string();

    // Only a regular file of a sensible size is read: a named pipe there
    // would hang the start, a huge file fill the memory.
    FileRead read = ReadWholeFile(file, kMaxAdSettingsBytes);
    if (read.status == FileRead::Status::Failed) {
        fail("settings: " + where + ": " + read.error + "; ads are off");
    } else if (read.status == FileRead::Status::Ok) {
        const std::string text(read.bytes.begin(), read.bytes.end());
        nlohmann::json doc;
        std::string broken;
        // parse_error derives from json::exception, so it must be caught first or its byte
        // position would be lost. An empty file also ends here, since empty text is not JSON.
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            // The library counts the byte it stopped at from 1.
            broken = Place(where, text, e.byte ? e.byte - 1 : 0) + ": " + ParseProblem(e.what());
        } catch (const nlohmann::json::exception& e) {
            broken = where + ": " + ParseProblem(e.what());
        }
        if (!broken.empty()) {
            fail("settings: " + broken + "; ads are off");
        } else if (!doc.is_object()) {
            // Valid JSON such as [] or 42 parses without an error but holds no named settings.
            fail("settings: " + where + " is not a JSON object of settings; ads are off");
        } else {
            // A misspelt setting would run on its default in silence.
            for (const auto& [key, value] : doc.items()) {
                // The known test is exact while the distance ignores case: "SDKKEY" is at distance
                // 0 from "sdkKey", yet is still reported as unknown.
                const AdSettingName* nearest = &kAdSettingNames[0];
                size_t best = SIZE_MAX;
                bool known = false;
                for (const AdSettingName& n : kAdSettingNames) {
                    known = known || key == n.key;
                    if (size_t d = EditDistance(key, n.key); d < best) {
                        best = d;
                        nearest = &n;
                    }
                }
                if (!known)
                    s.warnings.push_back("settings: " + where + ": unknown setting \"" + key +
                                         "\" is ignored; the nearest known one is \"" +
                                         nearest->key + "\"");
            }
            for (const AdSettingName& n : kAdSettingNames) {
                auto it = doc.find(n.key);
                if (it == doc.end()) continue;
                Form form = FormOf(n.field);
                if (!it->is_string()) {
                    fail(Problem(n.key, where, form, "", false));
                    continue;
                }
                std::string v = it->get<std::string>();
                // A bad value does not end the loop, so one load reports the malformed values of
                // all the rows.
                if (!WellFormed(form, v)) {
                    fail(Problem(n.key, where, form, v));
                    continue;
                }
                s.*n.field = v;
            }
        }
    }

    // This pass runs last, which is what lets a variable override the file. It also runs when the
    // file could not be read or parsed.
    for (const AdSettingName& n : kAdSettingNames) {
        const char* v = lookup ? lookup(n.environment) : std::getenv(n.environment);
        // A variable set to nothing still counts as set: it gives "" and not null, and the key and
        // host checks refuse that.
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
    // Assigns into the same object, so a reference from Current() stays valid and sees the new
    // values. No lock guards it against readers on other threads.
    Held() = std::move(settings);
}

}  // namespace AdConfig

}  // namespace zapper
