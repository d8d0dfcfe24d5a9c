// Ad settings: the file, the environment over it, working defaults, a
// malformed value named with its setting and its file (broken JSON with its
// line and column), turning the ads off; what is not a regular file of a
// sensible size; unknown settings.
#include "platform/services/AdSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

struct Env {
    std::map<std::string, std::string> vars;
    EnvironmentLookup lookup() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

// 86 characters: the run of 26 letters, 10 digits, "-" and "_" is 38 long, comes twice (76), and
// ten more letters follow.
const std::string kKey =
    "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEfGhIj";

TEST(AdSettings, DefaultsAreValidAndTheFileAndThenTheEnvironmentOverrideThem) {
    TempFolder dir;
    const auto file = dir.path() / "settings.json";
    // The file has not been written yet, so this also shows that a missing file is no problem by
    // itself.
    AdSettings none = LoadAdSettings(file, Env{}.lookup());
    EXPECT_TRUE(none.adsEnabled);
    EXPECT_TRUE(none.problems.empty());
    EXPECT_EQ(none.sdkKey.size(), 86u);
    EXPECT_NE(none.interstitialAdUnitId, none.maxInterstitialAdUnitId);

    ASSERT_EQ(kKey.size(), 86u);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << R"({"sdkKey": ")" << kKey
                        << R"(", "rewardedAdUnitId": "00112233445566aa",)"
                        << R"( "maxBannerAdUnitId": "ffeeddccbbaa9988",)"
                        << R"( "attributionHost": "track.example.org"})";
    Env env;
    // The file sets this one too, so the check below shows which source wins.
    env.vars["ZAPPER_REWARDED_AD_UNIT_ID"] = "abcdefabcdef0123";
    AdSettings s = LoadAdSettings(file, env.lookup());
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_EQ(s.sdkKey, kKey);
    EXPECT_EQ(s.rewardedAdUnitId, "abcdefabcdef0123");
    EXPECT_EQ(s.maxBannerAdUnitId, "ffeeddccbbaa9988");
    EXPECT_EQ(s.attributionHost, "track.example.org");
    // Set in neither source, so it must equal what the load without a file gave.
    EXPECT_EQ(s.interstitialAdUnitId, none.interstitialAdUnitId);
}

TEST(AdSettings, AMalformedValueNamesItsSettingAndFileAndTurnsTheAdsOff) {
    TempFolder dir;
    const auto file = dir.path() / "settings.json";
    struct Case {
        const char* json;
        const char* setting;
    } cases[] = {
        {R"({"interstitialAdUnitId": "0123456789ABCDEF"})", "interstitialAdUnitId"},
        {R"({"bannerAdUnitId": "0123"})", "bannerAdUnitId"},
        {R"({"maxRewardedAdUnitId": 12})", "maxRewardedAdUnitId"},
        {R"({"attributionHost": "bad host/"})", "attributionHost"},
        {R"({"attributionHost": "a..b"})", "attributionHost"},
        {R"({"attributionHost": "-a.example"})", "attributionHost"},
        {R"({"attributionHost": "a-.example"})", "attributionHost"},
        {R"({"attributionHost": "example."})", "attributionHost"},
        {R"({"sdkKey": "short-secret-value"})", "sdkKey"},
        // Broken JSON is placed by line and column, the secret left out.
        {"{\n  \"sdkKey\": \"short-secret-value", "settings.json:2:32: syntax error"},
        {"{\"a\": 1,\n\n   }", "settings.json:3:4: syntax error"},
        {"[1]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // All rows share the same checks, so the JSON is added to a failure to tell which row it
        // was.
        SCOPED_TRACE(c.json);
        std::ofstream(file, std::ios::trunc) << c.json;
        AdSettings s = LoadAdSettings(file, Env{}.lookup());
        EXPECT_FALSE(s.adsEnabled);
        // Each row has a single fault, and it must be reported once, with no follow-up problems.
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_NE(s.problems[0].find(c.setting), std::string::npos) << s.problems[0];
        EXPECT_NE(s.problems[0].find(file.string()), std::string::npos) << s.problems[0];
        EXPECT_EQ(s.problems[0].find("short-secret-value"), std::string::npos) << s.problems[0];
    }
    // The counterpart of the refused hosts: a hyphen inside a label and a digit at its end are
    // allowed.
    std::ofstream(file, std::ios::trunc) << R"({"attributionHost": "a-b.c0.example"})";
    EXPECT_TRUE(LoadAdSettings(file, Env{}.lookup()).adsEnabled);
    Env env;
    // The right length but a character no key may have, so the length alone cannot be what refuses
    // it.
    env.vars["ZAPPER_SDK_KEY"] = std::string(86, '!');
    AdSettings s = LoadAdSettings(dir.path() / "missing.json", env.lookup());
    EXPECT_FALSE(s.adsEnabled);
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find("ZAPPER_SDK_KEY"), std::string::npos);
    // Four in a row are looked for, not all 86, so a shortened echo of the value is caught too.
    EXPECT_EQ(s.problems[0].find("!!!!"), std::string::npos);
}

// What is not a settings file is refused unread: a named pipe would hang the
// start, a huge file would be read whole.
TEST(AdSettings, ANamedPipeOrAnOversizedFileIsRefusedUnread) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "emscripten's file system makes a plain file of a named pipe";
#endif
    TempFolder dir;
    const auto pipe = dir.path() / "settings.json";
    // Nothing ever opens the pipe for writing, so a plain blocking open for reading would never
    // return here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    AdSettings s = LoadAdSettings(pipe, Env{}.lookup());
    EXPECT_FALSE(s.adsEnabled);
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find("named pipe"), std::string::npos) << s.problems[0];

    const auto big = dir.path() / "big.json";
    // The value alone fills the limit; the 12 bytes before it and the 2 after put the file 14
    // bytes over.
    std::ofstream(big) << "{\"sdkKey\": \"" << std::string(kMaxAdSettingsBytes, 'a') << "\"}";
    s = LoadAdSettings(big, Env{}.lookup());
    EXPECT_FALSE(s.adsEnabled);
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find(big.string()), std::string::npos) << s.problems[0];
}

TEST(AdSettings, AnUnknownSettingIsIgnoredWithAWarningNamingTheNearestKnownOne) {
    TempFolder dir;
    const auto file = dir.path() / "settings.json";
    // The first name differs from a known one only in the case of its last letter, and its value
    // is well formed, so the name alone is at fault.
    std::ofstream(file) << R"({"bannerAdUnitID": "00112233445566aa", "colour": "red",)"
                        << R"( "rewardedAdUnitId": "00112233445566aa"})";
    AdSettings s = LoadAdSettings(file, Env{}.lookup());
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_TRUE(s.problems.empty());
    EXPECT_EQ(s.rewardedAdUnitId, "00112233445566aa");
    // The value under the misspelt name is not taken over; the default stays.
    EXPECT_EQ(s.bannerAdUnitId, DefaultAdSettings().bannerAdUnitId);
    ASSERT_EQ(s.warnings.size(), 2u);
    EXPECT_NE(s.warnings[0].find(R"(unknown setting "bannerAdUnitID" is ignored; the nearest )"
                                 R"(known one is "bannerAdUnitId")"),
              std::string::npos)
        << s.warnings[0];
    EXPECT_NE(s.warnings[0].find(file.string()), std::string::npos);
    EXPECT_NE(s.warnings[1].find(R"("colour")"), std::string::npos) << s.warnings[1];
}

}  // namespace
}  // namespace zapper::testing
