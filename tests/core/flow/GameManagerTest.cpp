/*
 * Checks how the game manager comes into being at start-up and what its start step leaves behind.
 * The fixture builds a temporary content folder around a copy of the shipped manager template; a
 * test writes its scenes there, may change or delete the template, and only then loads the first
 * scene, mostly with the bootstrapper. Results are read from the log and from the class-wide
 * instance pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Device.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

TEST(GameManagerDefaultsTest, ClassWideDefaultsHoldBeforeAnyManagerExists) {
    // Nothing in this program writes them.
    EXPECT_EQ(GameManager::levelIndex, 1);
    EXPECT_TRUE(GameManager::isTesting);
    EXPECT_FALSE(GameManager::intance);
}

// Scenes of its own in a temporary content folder; the game manager template
// comes from the game's real content. The saves go to a data folder of its own.
class StartUpTest : public ::testing::Test {
  protected:
    // The process id and test name in the path keep test programs running side by side out of each
    // other's files. The world is given the path before the folders exist, so the constructor body
    // must fill them before anything is loaded.
    StartUpTest()
        : root_(fs::temp_directory_path() /
                ("zapper-startup-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        // A parameterised test has a slash in its name, which makes the root a nested path;
        // create_directories also makes the missing parents.
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        fs::copy_file(fs::path(ZAPPER_CONTENT_DIR) / "templates" / "GameManager.json",
                      root_ / "templates" / "GameManager.json");
        // The registration is class-wide. One left by an earlier test would make this test's
        // manager look like a second one.
        GameManager::intance = nullptr;
        SetDataDirectory(data_.path());
    }
    // This body runs before the members are destroyed, so the world still exists while its content
    // folder is deleted.
    ~StartUpTest() override {
        GameManager::intance = nullptr;
        SetDataDirectory({});
        Device::SetReachabilityOverride(std::nullopt);
        fs::remove_all(root_);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a load can read it.
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    Json ManagerTemplate() const {
        std::ifstream in(root_ / "templates" / "GameManager.json");
        return Json::parse(in);
    }
    // Overwrites the copy in the temporary folder, not the shipped template. Call it before the
    // first scene is loaded, since the bootstrapper makes the manager during that load.
    void WriteManagerTemplate(const Json& document) {
        std::ofstream(root_ / "templates" / "GameManager.json") << document.dump(2);
    }
    // Order matters here: world is built from root_, and because members are destroyed in reverse,
    // it is gone before the save folder data_ is.
    fs::path root_;
    testing::TempFolder data_;
    World world;
};

TEST_F(StartUpTest, BootstrapperMakesAKeptManagerRegisteredBeforeTheSceneWakes) {
    WriteScene("First",
               R"({"objects": [{"name": "Hub", "components": [{"type": "EventController"}]}]})");
    WriteScene("Second", R"({"objects": []})");
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    ASSERT_TRUE(GameManager::intance);
    GameObject& manager = GameManager::intance->gameObject();
    EXPECT_TRUE(world.IsKeptAcrossLoads(manager));
    world.LoadScene("Second");
    world.RunFrames(2);
    EXPECT_EQ(GameManager::intance.Get(), manager.GetComponent<GameManager>());
    // The hub's absence proves that the first scene really was replaced, so the manager outlived
    // an actual load.
    EXPECT_EQ(world.FindByName("Hub"), nullptr);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // The bootstrapper logs this when it finds a manager already there; its absence shows that it
    // made this one.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Already have GameManager"));
}

TEST_F(StartUpTest, BootstrapperKeepsAManagerPlacedInTheFirstScene) {
    WriteScene("First",
               R"({"objects": [{"name": "Placed", "components": [{"type": "GameManager"}]}]})");
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    EXPECT_EQ(log.Count(LogLevel::Info, "Already have GameManager"), 1);
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    // One manager in total, still named as in the scene file, shows that the bootstrapper added
    // none from the template.
    EXPECT_EQ(GameManager::intance->gameObject().name(), "Placed");
}

TEST_F(StartUpTest, ASecondManagerIsNeitherRegisteredNorRemoved) {
    WriteScene("First",
               R"({"objects": [{"name": "Extra", "components": [{"type": "GameManager"}]}]})");
    // Loaded without the bootstrapper, so the manager in the scene is the one that registers.
    ASSERT_TRUE(world.LoadFirstScene("First"));
    GameManager* first = GameManager::intance.Get();
    ASSERT_NE(first, nullptr);
    GameObject* second = world.Instantiate("GameManager");
    ASSERT_NE(second, nullptr);
    world.RunFrames(3);
    EXPECT_EQ(GameManager::intance.Get(), first);
    EXPECT_TRUE(Ref<GameObject>(second));
    // The second manager goes on living in its scene, but only a registered one is kept across
    // loads.
    EXPECT_FALSE(world.IsKeptAcrossLoads(*second));
}

TEST_F(StartUpTest, MissingTemplateLeavesNoManagerAndSaysWhy) {
    fs::remove(root_ / "templates" / "GameManager.json");
    WriteScene("First", R"({"objects": []})");
    CapturingLogSink log;
    // The load itself must still succeed: a missing template costs the manager, not the scene.
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    EXPECT_FALSE(GameManager::intance);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameManager.json"));
}

TEST_F(StartUpTest, CheckInternetConnectionIsFalseExactlyWithoutReachability) {
    WriteScene("First", R"({"objects": []})");
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    using R = Device::Reachability;
    for (auto [state, expected] :
         {std::pair{R::NotReachable, false}, std::pair{R::ViaCarrierData, true},
          std::pair{R::ViaLocalAreaNetwork, true}}) {
        // The override is not tied to the world, so the fixture's destructor resets it for later
        // tests.
        Device::SetReachabilityOverride(state);
        EXPECT_EQ(GameManager::intance->CheckInternetConnection(), expected);
    }
}

// The start step restores the level, then the skills, then the skins; a
// configuration missing from the hierarchy stops it there with an error.
struct StartStepCase {
    const char* name;
    const char* removed;  // component type taken out of the template, or null
    bool onChild;         // the configurations sit on a child of the manager
    // The two flags differ only when PlayerConfig is missing: the level comes first and is already
    // restored when the step stops. Without LevelConfig the step stops at once and both are false.
    bool levelRestored;
    bool playerRestored;
    const char* error;  // the one "GameManager:" error, or null
};

class StartStepTest : public StartUpTest, public ::testing::WithParamInterface<StartStepCase> {};

TEST_P(StartStepTest, RunsToItsEndOrStopsAtTheMissingConfiguration) {
    const StartStepCase& c = GetParam();
    Json manager = ManagerTemplate();
    Json kept = Json::array();
    Json moved = Json::array();
    for (const Json& component : manager["components"]) {
        // A null removed skips the comparison and keeps every component.
        if (c.removed && component["type"] == c.removed) continue;
        // Everything in the template besides the manager itself counts as a configuration. For
        // OnAChild, GameManager stays in kept and the rest goes to moved, which becomes the
        // child's component list.
        bool configuration = component["type"] != "GameManager";
        (c.onChild && configuration ? moved : kept).push_back(component);
    }
    manager["components"] = kept;
    if (c.onChild) manager["children"] = {{{"name", "Configurations"}, {"components", moved}}};
    WriteManagerTemplate(manager);
    WriteScene("First", R"({"objects": []})");
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    // The start step runs in the first frame and not in the load, so the log is complete only
    // after this.
    world.RunFrames(1);

    // In a scene other than "Load" the level restore only asks for the start panel.
    EXPECT_EQ(log.Count(LogLevel::Info, "no start panel to bring up"), c.levelRestored ? 1 : 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Load Skill"), c.playerRestored ? 1 : 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Load Skin"), c.playerRestored ? 1 : 0);
    // Counts only errors with the manager's own prefix, so errors from other sources do not
    // disturb the result.
    EXPECT_EQ(log.Count(LogLevel::Error, "GameManager:"), c.error ? 1 : 0);
    if (c.error) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
    if (c.playerRestored) {
        // These stop the test on a null instance, which the lines below would dereference.
        ASSERT_TRUE(PlayerConfig::intance);
        ASSERT_TRUE(LevelConfig::intance);
        // Comparing roots holds for both layouts: a component on the manager has it as its own
        // root, and one on the child reaches it through the parent.
        EXPECT_EQ(&PlayerConfig::intance->transform().root(), &GameManager::intance->transform());
        EXPECT_EQ(&LevelConfig::intance->transform().root(), &GameManager::intance->transform());
        EXPECT_EQ(PlayerConfig::intance->skillsList.size(), 4u);
        EXPECT_EQ(PlayerConfig::intance->skinList.size(), 4u);
    }
}

// OnAChild expects the same results as Shipped, which fixes that the manager also finds
// configurations below itself. The last two cases remove one configuration each to stop the step
// at different points.
INSTANTIATE_TEST_SUITE_P(
    Configurations, StartStepTest,
    ::testing::Values(
        StartStepCase{"Shipped", nullptr, false, true, true, nullptr},
        StartStepCase{"OnAChild", nullptr, true, true, true, nullptr},
        StartStepCase{"NoLevelConfig", "LevelConfig", false, false, false, "no LevelConfig"},
        StartStepCase{"NoPlayerConfig", "PlayerConfig", false, true, false, "no PlayerConfig"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zapper
