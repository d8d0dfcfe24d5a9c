#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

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
// comes from the game's real content.
class StartUpTest : public ::testing::Test {
  protected:
    StartUpTest()
        : root_(fs::temp_directory_path() /
                ("zapper-startup-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        fs::copy_file(fs::path(ZAPPER_CONTENT_DIR) / "templates" / "GameManager.json",
                      root_ / "templates" / "GameManager.json");
        GameManager::intance = nullptr;
    }
    ~StartUpTest() override {
        GameManager::intance = nullptr;
        Device::SetReachabilityOverride(std::nullopt);
        fs::remove_all(root_);
    }
    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }
    fs::path root_;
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
    EXPECT_EQ(world.FindByName("Hub"), nullptr);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Already have GameManager"));
}

TEST_F(StartUpTest, BootstrapperKeepsAManagerPlacedInTheFirstScene) {
    WriteScene("First",
               R"({"objects": [{"name": "Placed", "components": [{"type": "GameManager"}]}]})");
    CapturingLogSink log;
    ASSERT_TRUE(world.LoadFirstScene("First", &Bootstrapper::Execute));
    EXPECT_EQ(log.Count(LogLevel::Info, "Already have GameManager"), 1);
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::intance->gameObject().name(), "Placed");
}

TEST_F(StartUpTest, ASecondManagerIsNeitherRegisteredNorRemoved) {
    WriteScene("First",
               R"({"objects": [{"name": "Extra", "components": [{"type": "GameManager"}]}]})");
    ASSERT_TRUE(world.LoadFirstScene("First"));
    GameManager* first = GameManager::intance.Get();
    ASSERT_NE(first, nullptr);
    GameObject* second = world.Instantiate("GameManager");
    ASSERT_NE(second, nullptr);
    world.RunFrames(3);
    EXPECT_EQ(GameManager::intance.Get(), first);
    EXPECT_TRUE(Ref<GameObject>(second));
    EXPECT_FALSE(world.IsKeptAcrossLoads(*second));
}

TEST_F(StartUpTest, MissingTemplateLeavesNoManagerAndSaysWhy) {
    fs::remove(root_ / "templates" / "GameManager.json");
    WriteScene("First", R"({"objects": []})");
    CapturingLogSink log;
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
        Device::SetReachabilityOverride(state);
        EXPECT_EQ(GameManager::intance->CheckInternetConnection(), expected);
    }
}

}  // namespace
}  // namespace zapper
