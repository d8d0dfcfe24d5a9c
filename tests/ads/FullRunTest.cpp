// A whole run as the executable sets it up headless: the loader scene, the
// first level, a rewarded skip, an interstitial, the level events and the
// revenue reports; then the analytics command's summary and export. The SDK
// key given in the environment reaches the ad service and nowhere else: no
// log line, no printed line, no byte of the event store or of the export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ads/ADS.h"
#include "ads/ApplovinManager.h"
#include "app/AnalyticsCommand.h"
#include "app/EngineSetup.h"
#include "tests/ads/AdTestSupport.h"
#include "ui/StartGamePanal.h"

namespace zapper::testing {
namespace {

// Reads in binary mode, so the "\r\n" line ends checked in the CSV test arrive unchanged. A file
// that can't be opened comes back as an empty string, so a test that looks for missing text must
// first find some expected text in the same file.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Standard output into a file while it lives.
struct CapturedStdout {
    // The redirect works on descriptor 1, not on the stdio stream, so it catches whatever the
    // process writes to standard output. Text still buffered from before is flushed first, or it
    // would end up in the file.
    explicit CapturedStdout(const std::filesystem::path& file) {
        std::fflush(stdout);
        saved = ::dup(1);
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::close(fd);
    }
    // Flushes while descriptor 1 still points at the file, otherwise the last buffered lines would
    // go to the restored output. The file is complete only after this has run, so tests read it
    // once the capture's block has closed.
    ~CapturedStdout() {
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
    }
    // Duplicate of the original standard output, owned here and closed after it has been put back.
    int saved;
};

// Unlike AdWorld, this fixture builds no world and installs no network. It only prepares the
// environment and clears shared state, and the test then calls ConfigureEngine itself, after the
// variables are set.
class FullRun : public ::testing::Test {
  protected:
    FullRun() {
        ResetFlowStatics();
        ::setenv("ZAPPER_SDK_KEY", kKey.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        Ads::SetService(nullptr);
        Analytics::Close();
        Attribution::Reset();
        SetDataDirectory(data.path());
    }
    // The body runs before the members are destroyed, so the event store is closed and the data
    // directory unset while the temporary folders still exist.
    ~FullRun() override {
        ::unsetenv("ZAPPER_SDK_KEY");
        ::unsetenv("XDG_CONFIG_HOME");
        Ads::SetService(nullptr);
        AdConfig::SetCurrent(DefaultAdSettings());
        Analytics::Close();
        Analytics::SetLevelSource({});
        Attribution::Reset();
        SetDataDirectory({});
        Device::SetReachabilityOverride(std::nullopt);
        ResetFlowStatics();
    }
    // Advances in steps of 1/30 second until the sum reaches the given time. One second is 30
    // frames, or 31 if rounding leaves the sum just below 1.
    void Run(World& world, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) world.Frame(1.0 / 30);
    }

    // Members are initialised before the constructor's body runs, so the key and both folders are
    // ready when it puts them into the environment, although they are declared below it.
    const std::string kKey =
        "KEYkeyKEY_unique-9f3bb2c7a1d6e4f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f70819ab";
    TempFolder data, config;
};

TEST_F(FullRun, TheSdkKeyReachesTheServiceAndNoLogPrintoutStoreOrExport) {
    ASSERT_EQ(kKey.size(), 86u);
    // Declared outside the world's block, so it outlives the world and the analytics command.
    CapturingLogSink log;
    const auto printed = data.path() / "stdout.txt";
    {
        CapturedStdout capture(printed);
        // Everything printed goes to standard output as the executable prints it.
        int sink = Log::AddSink([](const LogEntry& e) {
            std::printf("[%s] %s\n", LogLevelName(e.level), e.message.c_str());
        });
        {
            // The inner block destroys the world before the store is closed and the command reads
            // it.
            World world(ZAPPER_CONTENT_DIR);
            Options options;
            options.headless = true;
            ASSERT_TRUE(ConfigureEngine(world, options));
            auto* net = dynamic_cast<SimulatedAdNetwork*>(Ads::Service());
            ASSERT_NE(net, nullptr);
            // Level 2 is a copy of Level 1's scene, which gives the rewarded skip a next level
            // with the same ad buttons and panel.
            world.content().AddScene(
                "Level 2", Json::parse(ReadFile(std::filesystem::path(ZAPPER_CONTENT_DIR) /
                                                "scenes" / "Level 1.json")));
            ASSERT_TRUE(world.LoadFirstScene("Load", &Bootstrapper::Execute));
            Run(world, 3);
            ASSERT_EQ(SceneManager::ActiveSceneName(), "Level 1");
            EXPECT_EQ(net->sdkKey(), kKey);
            FindObjectOfType<StartGamePanal>()->StartGame();
            Run(world, 1);
            // A rewarded skip, watched to the end: on to level 2.
            FindObjectOfType<ADS>()->ShowRewardedAdSkipBtn();
            ASSERT_TRUE(net->shown());
            Run(world, 17);
            EXPECT_EQ(GameManager::levelIndex, 2);
            Run(world, 3);
            // Next from level 2 shows an interstitial first.
            FindObjectOfType<ADS>()->ShowInterstitialNextBtn();
            EXPECT_TRUE(net->shown());
            Run(world, 7);
            EXPECT_EQ(GameManager::levelIndex, 3);
            EXPECT_GT(net->impressions(AdFormat::Rewarded), 0);
            EXPECT_GT(net->impressions(AdFormat::Interstitial), 0);
        }
        // From here log entries are no longer printed, but the capture is still on, so the
        // command's summary lands in the same file and can be searched below.
        Log::RemoveSink(sink);
        Analytics::Close();
        EXPECT_EQ(RunAnalyticsCommand({"--data-dir", data.path().string(), "summary"}), 0);
        EXPECT_EQ(RunAnalyticsCommand({"--data-dir", data.path().string(), "export",
                                       (data.path() / "events.csv").string()}),
                  0);
    }

    const std::string out = ReadFile(printed);
    // These finds come first because the checks for the key's absence would also pass on an empty
    // capture or export.
    EXPECT_NE(out.find("start_level_1"), std::string::npos);
    EXPECT_NE(out.find("ad_impression"), std::string::npos);
    EXPECT_NE(out.find("REWARDED"), std::string::npos);  // the summary's revenue by format
    const std::string csv = ReadFile(data.path() / "events.csv");
    EXPECT_NE(csv.find("ad_platform=AppLovin;ad_source="), std::string::npos);
    EXPECT_NE(csv.find(",start_level_1,"), std::string::npos);

    // Guards the loop below in the same way: with no entries it would prove nothing.
    EXPECT_GT(log.Entries().size(), 50u);
    for (const LogEntry& e : log.Entries())
        ASSERT_EQ(e.message.find(kKey), std::string::npos) << e.message;
    EXPECT_EQ(out.find(kKey), std::string::npos);
    EXPECT_EQ(csv.find(kKey), std::string::npos);
    // Covers what the run left directly in the data folder, including the captured output and the
    // export.
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(ReadFile(entry.path()).find(kKey), std::string::npos);
    }
}

}  // namespace
}  // namespace zapper::testing

namespace zapper::testing {
namespace {

TEST(AnalyticsCommand, ABadCommandLineSaysWhatIsWrongAndExitsWithTwo) {
    // The refused forms are: no command, an unknown one, an export without a target, a surplus
    // argument and an option without its value.
    EXPECT_EQ(RunAnalyticsCommand({}), 2);
    EXPECT_EQ(RunAnalyticsCommand({"bogus"}), 2);
    EXPECT_EQ(RunAnalyticsCommand({"export"}), 2);
    EXPECT_EQ(RunAnalyticsCommand({"summary", "extra"}), 2);
    EXPECT_EQ(RunAnalyticsCommand({"--data-dir"}), 2);
    TempFolder empty;
    // No store yet: an empty summary, not an error; an unwritable export is one.
    EXPECT_EQ(RunAnalyticsCommand({"--data-dir", empty.path().string(), "summary"}), 0);
    // The temporary folder exists but "no/such" inside it does not, so the export file can't be
    // created and the result is 1, not the 2 of a bad command line.
    EXPECT_EQ(RunAnalyticsCommand({"--data-dir", empty.path().string(), "export",
                                   (empty.path() / "no" / "such" / "dir.csv").string()}),
              1);
    SetDataDirectory({});
}

// The command only reads: a mistyped folder is refused and not made, and
// "-" is standard output, not a file named "-".
TEST(AnalyticsCommand, AMissingFolderIsRefusedAndADashExportsToStandardOutput) {
    TempFolder data;
    {
        // The block closes the store before the command opens it.
        auto store = AnalyticsStore::Open(Analytics::StoreFileIn(data.path()), nullptr);
        ASSERT_TRUE(store);
        AnalyticsEvent e;
        e.name = "win_level_4";
        e.parameters = {{"stars", 3.0}};
        ASSERT_TRUE(store->Append(e, nullptr));
    }
    const auto typo = data.path() / "TYPO";
    EXPECT_EQ(RunAnalyticsCommand({"--data-dir", typo.string(), "summary"}), 4);
    EXPECT_EQ(RunAnalyticsCommand({"--data-dir", typo.string(), "export", "-"}), 4);
    EXPECT_FALSE(std::filesystem::exists(typo));

    const auto printed = data.path() / "stdout.txt";
    const auto cwd = std::filesystem::current_path();
    // If "-" were taken as a relative file name, the file would appear in this folder, where the
    // check below looks for it.
    std::filesystem::current_path(data.path());
    {
        CapturedStdout capture(printed);
        // An EXPECT, not an ASSERT, so a failure still reaches the line that restores the working
        // directory.
        EXPECT_EQ(RunAnalyticsCommand({"--data-dir", data.path().string(), "export", "-"}), 0);
    }
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "-"));
    const std::string csv = ReadFile(printed);
    // rfind from position 0 matches only at the start, so nothing may be printed ahead of the
    // header.
    EXPECT_EQ(csv.rfind("id,time,level,install_id,name,parameters\r\n", 0), 0u) << csv;
    EXPECT_NE(csv.find(",win_level_4,stars=3\r\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("events written"), std::string::npos);  // that line is not CSV
    SetDataDirectory({});
}

}  // namespace
}  // namespace zapper::testing

namespace zapper::testing {
namespace {

TEST_F(FullRun, AMalformedSettingTurnsTheAdsOffAndPlayGoesOn) {
    ::setenv("ZAPPER_REWARDED_AD_UNIT_ID", "not-hex", 1);
    CapturingLogSink log;
    {
        World world(ZAPPER_CONTENT_DIR);
        Options options;
        options.headless = true;
        // Set-up still succeeds with the bad unit id; only the ad service stays absent.
        ASSERT_TRUE(ConfigureEngine(world, options));
        EXPECT_EQ(Ads::Service(), nullptr);
        ASSERT_TRUE(world.LoadFirstScene("Load", &Bootstrapper::Execute));
        Run(world, 3);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
        FindObjectOfType<ADS>()->ShowRewardedAdSkipBtn();
        FindObjectOfType<ADS>()->ShowInterstitialRetryBtn();
        Run(world, 1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");  // replayed at once
    }
    ::unsetenv("ZAPPER_REWARDED_AD_UNIT_ID");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ZAPPER_REWARDED_AD_UNIT_ID"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ads are off"));
    // Both buttons report the missing ad, but only the retry carries on with its action. The skip
    // grants nothing, so the level stays at 1.
    EXPECT_EQ(log.Count(LogLevel::Info, "Ad not ready"), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Retry Level"), 1);
}

}  // namespace
}  // namespace zapper::testing
