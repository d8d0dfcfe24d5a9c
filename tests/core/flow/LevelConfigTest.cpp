// The level configuration through real saves and scene loads: the restore
// from the loader scene, the automatic save and GoToLevel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelConfig.h"
#include "core/SaveRecords.h"
#include "core/SystemControll.h"
#include "platform/save/SaveWriter.h"
#include "tests/core/flow/FlowProbes.h"
#include "tests/core/flow/FlowWorld.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr double kQuarter = 0.25;  // an exact frame time, so timers land on whole seconds

class LevelFlowTest : public FlowTest {
  protected:
    LevelFlowTest() {
        // The player restore has a save to read, so every error in the log
        // is about the level.
        SystemControll::SavePlayer(PlayerData(std::vector<PowerButton>{{0, "Skill_01", false}},
                                              std::vector<Skin>{{"Skin_00", true, 0}},
                                              {"Skin_00", true, 0}));
        StartEventProbe::raises.clear();
        ShownProbe::shown.clear();
    }

    fs::path LevelSave() const { return SystemControll::LevelPath(); }

    // Runs frames until the level save appears (at most `limit`); the frame
    // count, and the save read back and removed. Nothing when none appeared.
    std::optional<std::pair<int, LevelData>> RunUntilSaved(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.Frame(kQuarter);
            // The frame only hands the save to the writer thread.
            SystemControll::Flush();
            if (!fs::exists(LevelSave())) continue;
            std::optional<LevelData> saved = SystemControll::LoadLevel();
            fs::remove(LevelSave());
            if (!saved) return std::nullopt;
            return std::pair{frame, *saved};
        }
        return std::nullopt;
    }
};

// Started in "Load": what the first frame loads and what it leaves behind.
struct RestoreCase {
    const char* name;
    std::optional<LevelData> save = std::nullopt;  // nothing: no level save
    bool damaged = false;                          // the level save holds bytes no reader accepts
    const char* goToLevel = "";
    const char* loads = "Level 1";  // the scene active after the first frame
    int levelBefore = 1;
    int levelAfter = 1;
    const char* sceneNameAfter = "Level 1";  // the template's value unless restored
    bool muteAfter = false;
    const char* error = nullptr;  // text of the one error expected, which also names the file
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreTest : public LevelFlowTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, FromTheLoaderScene) {
    const RestoreCase& c = GetParam();
    world.content().AddScene("Load", FlowScene());
    world.content().AddScene(c.loads, FlowScene());
    Json manager = ShippedGameManagerTemplate();
    ComponentIn(manager, "LevelConfig")["goToLevel"] = c.goToLevel;
    world.content().AddTemplate("GameManager", manager);
    if (c.damaged)
        WriteBytes(LevelSave(), {0x00, 0x01, 0x00, 0x00, 0x00, 0xff});
    else if (c.save)
        SystemControll::SaveLevel(*c.save);
    GameManager::levelIndex = c.levelBefore;

    StartIn("Load");

    EXPECT_EQ(world.activeSceneName(), c.loads);
    EXPECT_EQ(GameManager::levelIndex, c.levelAfter);
    ASSERT_TRUE(LevelConfig::intance);
    EXPECT_EQ(LevelConfig::intance->sceneName, c.sceneNameAfter);
    EXPECT_EQ(LevelConfig::intance->isGameMute, c.muteAfter);
    // Raised once, at once: the loader was still the active scene.
    EXPECT_EQ(StartEventProbe::raises, (std::map<std::string, int>{{"Load", 1}}));
    // With goToLevel set only the event may bring the start panel up, and
    // whether the panel controller subscribed first is not fixed.
    if (!*c.goToLevel) {
        EXPECT_GE(ShownProbe::shown["Load/Start"], 1);
    }
    std::vector<std::string> errors = Messages(LogLevel::Error);
    if (!c.error) {
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.error));
    EXPECT_THAT(errors[0], HasSubstr(LevelSave().string()));
}

INSTANTIATE_TEST_SUITE_P(
    LevelSaves, RestoreTest,
    ::testing::Values(RestoreCase{.name = "NoSave", .error = "Save file not found in "},
                      RestoreCase{.name = "Damaged", .damaged = true, .error = "is damaged"},
                      RestoreCase{.name = "Saved",
                                  .save = LevelData("Level 7", true),
                                  .loads = "Level 7",
                                  .levelAfter = 7,
                                  .sceneNameAfter = "Level 7",
                                  .muteAfter = true},
                      RestoreCase{.name = "GoToLevelOverTheSave",
                                  .save = LevelData("Level 7", true),
                                  .goToLevel = "Level 3",
                                  .loads = "Level 3"},
                      RestoreCase{.name = "WordsAfterTheNumber",
                                  .save = LevelData("Level 7 extra", false),
                                  .loads = "Level 7 extra",
                                  .levelAfter = 7,
                                  .sceneNameAfter = "Level 7 extra"},
                      RestoreCase{.name = "Tab",
                                  .save = LevelData("Level\t12", false),
                                  .loads = "Level\t12",
                                  .levelAfter = 12,
                                  .sceneNameAfter = "Level\t12"},
                      RestoreCase{.name = "LeadingZeros",
                                  .save = LevelData("Level 007", false),
                                  .loads = "Level 007",
                                  .levelAfter = 7,
                                  .sceneNameAfter = "Level 007"},
                      RestoreCase{.name = "OneWord",
                                  .save = LevelData("Sample", false),
                                  .loads = "Sample",
                                  .levelBefore = 4,
                                  .levelAfter = 4,
                                  .sceneNameAfter = "Sample",
                                  .error = "\"Sample\" has no level number"},
                      RestoreCase{.name = "SecondWordNotANumber",
                                  .save = LevelData("Level seven", false),
                                  .loads = "Level seven",
                                  .levelBefore = 4,
                                  .levelAfter = 4,
                                  .sceneNameAfter = "Level seven",
                                  .error = "\"Level seven\" has no level number"},
                      RestoreCase{
                          .name = "TwoSpaces",  // the second piece is the empty one between them
                          .save = LevelData("Level  7", false),
                          .loads = "Level  7",
                          .levelBefore = 4,
                          .levelAfter = 4,
                          .sceneNameAfter = "Level  7",
                          .error = "has no level number"},
                      RestoreCase{.name = "NumberTooLarge",
                                  .save = LevelData("Level 2147483648", false),
                                  .loads = "Level 2147483648",
                                  .levelBefore = 4,
                                  .levelAfter = 4,
                                  .sceneNameAfter = "Level 2147483648",
                                  .error = "has no level number"},
                      RestoreCase{.name = "EmptyName",
                                  .save = LevelData("", true),
                                  .levelBefore = 4,
                                  .levelAfter = 4,
                                  .error = "names no scene"},
                      RestoreCase{.name = "NullName",
                                  .save = LevelData(std::nullopt, true),
                                  .levelBefore = 4,
                                  .levelAfter = 4,
                                  .error = "names no scene"}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved scene that does not exist would strand every start in the empty
// loader: "Level 1" opens instead and the save is corrected.
TEST_F(LevelFlowTest, ASavedSceneThatDoesNotExistFallsBackToLevelOneAndIsCorrected) {
    world.content().AddScene("Load", FlowScene());
    world.content().AddScene("Level 1", FlowScene());
    SystemControll::SaveLevel(LevelData("Level 42", true));
    GameManager::levelIndex = 4;

    StartIn("Load");

    EXPECT_EQ(world.activeSceneName(), "Level 1");
    EXPECT_EQ(GameManager::levelIndex, 1);
    EXPECT_EQ(LevelConfig::intance->sceneName, "Level 1");
    std::vector<std::string> errors = Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(LevelSave().string() +
                                     " names scene \"Level 42\", which does not exist"));
    EXPECT_EQ(SystemControll::LoadLevel(), LevelData("Level 1", true));
}

// Outside "Load" nothing is restored or loaded; only the start panel comes up.
class StartedInALevelTest : public LevelFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartedInALevelTest, BringsUpTheStartPanelAndLoadsNothing) {
    const bool withPanels = GetParam();
    world.content().AddScene("Level 2", FlowScene(withPanels));
    SystemControll::SaveLevel(LevelData("Level 7", false));  // not read
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    Ref<GameObject> marker = world.FindByName("Marker");
    world.RunFrames(3);

    EXPECT_TRUE(marker) << "the scene was replaced";
    EXPECT_EQ(world.activeSceneName(), "Level 2");
    EXPECT_EQ(GameManager::levelIndex, 1);
    EXPECT_TRUE(StartEventProbe::raises.empty());
    EXPECT_TRUE(Messages(LogLevel::Error).empty());
    if (withPanels) {
        EXPECT_EQ(ShownProbe::shown["Level 2/Start"], 1);
        EXPECT_FALSE(world.FindByName("GameOver"));
    } else {
        EXPECT_EQ(log.Count(LogLevel::Info, "no panel controller in scene \"Level 2\""), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, StartedInALevelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithPanels" : "NoPanels"; });

TEST_F(LevelFlowTest, AutoSaveEveryIntervalNotCountingTheFrameThatSaves) {
    world.content().AddScene("Level 2", FlowScene());
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    ASSERT_TRUE(LevelConfig::intance);
    ASSERT_EQ(LevelConfig::intance->autoSaveTime, 5.0f);  // the template's value
    LevelConfig::intance->isGameMute = true;

    // The level is saved on its first frame; then, in 0.25 s frames, 20
    // frames fill 5 s and the 21st saves and adds nothing.
    std::vector<int> at;
    for (int i = 0; i < 3; ++i) {
        auto saved = RunUntilSaved(30);
        ASSERT_TRUE(saved) << "save " << i;
        at.push_back(saved->first);
        EXPECT_EQ(saved->second, LevelData("Level 2", true));
    }
    EXPECT_EQ(at, (std::vector<int>{1, 21, 21}));
}

// A level reached is on the disk before its first interval has run: a player
// who quits a second into it comes back to it.
TEST_F(LevelFlowTest, ALevelReachedIsSavedOnItsFirstFrame) {
    world.content().AddScene("Level 2", FlowScene());
    world.content().AddScene("Level 3", FlowScene());
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    auto first = RunUntilSaved(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->second.nameScene, "Level 2");
    LevelConfig::intance->GoToLevel("Level 3");
    auto next = RunUntilSaved(3);  // the load frame, then the new level's first
    ASSERT_TRUE(next);
    EXPECT_EQ(next->second.nameScene, "Level 3");
}

// Neither the sample scene nor the loader is recorded as the level to resume;
// the save is still rewritten with the last recorded name.
class UnrecordedSceneTest : public LevelFlowTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(UnrecordedSceneTest, AutoSaveKeepsThePreviousSceneName) {
    world.content().AddScene("Level 2", FlowScene());
    world.content().AddScene(GetParam(), FlowScene());
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    auto first = RunUntilSaved(30);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->second.nameScene, "Level 2");

    world.LoadScene(GetParam());
    auto second = RunUntilSaved(30);
    ASSERT_TRUE(second);
    EXPECT_EQ(world.activeSceneName(), GetParam());
    EXPECT_EQ(second->second.nameScene, "Level 2");
    EXPECT_EQ(LevelConfig::intance->sceneName, "Level 2");
}

INSTANTIATE_TEST_SUITE_P(Scenes, UnrecordedSceneTest, ::testing::Values("Sample", "Load"));

TEST_F(LevelFlowTest, AnIntervalNotAboveZeroIsReportedAndDoesNotSaveEveryFrame) {
    world.content().AddScene("Level 2", FlowScene());
    Json manager = ShippedGameManagerTemplate();
    ComponentIn(manager, "LevelConfig")["autoSaveTime"] = 0;
    world.content().AddTemplate("GameManager", manager);
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));

    ASSERT_TRUE(RunUntilSaved(1));  // the level's first frame
    auto saved = RunUntilSaved(30);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->first, 21);  // the 5 s used in its place
    std::vector<std::string> errors = Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("autoSaveTime"));
    EXPECT_THAT(errors[0], HasSubstr("'GameManager'"));
}

// The frame that saves only hands the file over: here the writer thread is
// held inside the first write while the game plays on through more saves.
// (A plain FlowTest: nothing may be saved before the held writer joins.)
using HeldWriterTest = FlowTest;

TEST_F(HeldWriterTest, TheAutoSaveNeverWaitsForTheDisk) {
    if (!SaveWriter::kWritesOnThread)
        GTEST_SKIP() << "needs the writer thread (the browser build has none)";
    Gate gate;
    world.AddModule(std::make_unique<SaveWriter>(gate.Function()));
    world.content().AddScene("Level 2", FlowScene());
    ASSERT_TRUE(world.LoadFirstScene("Level 2", &Bootstrapper::Execute));
    world.RunFrames(21, kQuarter);
    ASSERT_TRUE(gate.WaitForFirstWrite());
    world.RunFrames(42, kQuarter);  // two more saves; the later one replaces the earlier
    gate.Open();
    SystemControll::Flush();
    EXPECT_FALSE(gate.TimedOut()) << "a frame waited for the disk";
    const auto level = *EncodeSave(LevelData("Level 2", false));
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> expected = {
        {"level", level}, {"level", level}};
    EXPECT_EQ(gate.Writes(), expected);
}

TEST_F(LevelFlowTest, ALevelChangeFlushesThePendingSaves) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    SystemControll::SaveLevel(LevelData("Level 9", true));
    LevelConfig::intance->GoToLevel("Level 2");
    EXPECT_EQ(ReadBytes(LevelSave()), *EncodeSave(LevelData("Level 9", true)));
}

TEST_F(LevelFlowTest, GoToLevelWithTheActiveSceneReloadsItAndRaisesFirst) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    Ref<GameObject> oldMarker = world.FindByName("Marker");
    ASSERT_TRUE(oldMarker);

    LevelConfig::intance->GoToLevel("Level 2");
    // Raised on the old scene's hub, which is still the active one.
    EXPECT_EQ(StartEventProbe::raises, (std::map<std::string, int>{{"Level 2", 1}}));
    EXPECT_TRUE(oldMarker);
    world.Frame(1.0 / 60.0);

    EXPECT_FALSE(oldMarker);
    EXPECT_TRUE(world.FindByName("Marker"));
    EXPECT_EQ(world.activeSceneName(), "Level 2");
}

TEST_F(LevelFlowTest, GoToLevelWithoutAHubStillLoads) {
    world.content().AddScene("Bare", {{"objects", Json::array()}});
    world.content().AddScene("Level 4", FlowScene(false));
    StartIn("Bare");
    LevelConfig::intance->GoToLevel("Level 4");
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(world.activeSceneName(), "Level 4");
    EXPECT_EQ(log.Count(LogLevel::Info, "no event hub"), 1);
    EXPECT_TRUE(Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace zapper::testing
