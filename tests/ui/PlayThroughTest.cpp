// The game as a person plays it, headless, through pointer events only: the
// loader restores the level with the start panel up, taps on the canvas's
// buttons drive the panels, drags aim the remote's beam and taps on the
// remote fire its powers. One run clears "Level 1", goes on to "Level 2"
// and, after a restart of the app, is back there; another loses a level
// and retries it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "core/Bootstrapper.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Device.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"
#include "player/CameraLook.h"
#include "player/PlayerBehavior.h"
#include "player/RayBehavior.h"
#include "powers/Button.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/Finger.h"
#include "tests/ui/UiWorld.h"

namespace zapper::testing {
namespace {

class PlayThroughTest : public ::testing::Test {
  protected:
    PlayThroughTest() {
        SetDataDirectory(data.path());
        Device::SetReachabilityOverride(Device::Reachability::ViaLocalAreaNetwork);
        Screen::SetResolution(540, 960);
        ResetFlowStatics();
        ResetUiStatics();
        GameManager::isTesting = true;  // the look follows the pointer
    }
    ~PlayThroughTest() override {
        world.reset();
        ResetFlowStatics();
        ResetUiStatics();
        SetDataDirectory({});
        Device::SetReachabilityOverride(std::nullopt);
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // Starts the app as the executable does: its engine set-up, the loader scene.
    void LaunchApp() {
        world.reset();
        ResetFlowStatics();
        ResetUiStatics();
        GameManager::levelIndex = 1;
        world = std::make_unique<World>(ZAPPER_CONTENT_DIR);
        Random::InitState(5);
        Options headless;
        headless.headless = true;  // silent audio, as the executable runs without a window
        ASSERT_TRUE(ConfigureEngine(*world, headless));
        AddUIModule(*world);
        ASSERT_TRUE(world->LoadFirstScene("Load", &Bootstrapper::Execute));
        finger = std::make_unique<Finger>(*world, 0.62f);
        finger->Seconds(0.7);  // the level loads and the start panel's buttons fly in
    }

    GameObject& Element(const std::string& path) {
        GameObject* at = world->FindByName("Canvas");
        std::string rest = path;
        while (at && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            GameObject* next = nullptr;
            for (Transform* c : at->transform().children())
                if (c->gameObject().name() == name) next = &c->gameObject();
            at = next;
        }
        if (!at) {
            ADD_FAILURE() << "no Canvas/" << path;
            return world->CreateObject("missing");
        }
        return *at;
    }
    bool Up(const std::string& path) { return Element(path).activeInHierarchy(); }

    // The first of the remote's always-open powers that takes a robot out
    // of the fight and has presses left: switching it off, else a new
    // channel (a random mood, often a friendly one).
    GameObject* PowerWithPressesLeft() {
        for (const char* name : {"OnOff", "ChangeStatus"}) {
            GameObject* o = world->FindByName(name);
            if (o && o->GetComponent<Button>()->numCanPress > 0) return o;
        }
        return nullptr;
    }

    // Takes every hostile robot of the player's room out, one after the
    // other: aim with drags until the beam marks it, then tap a power.
    void ClearRoom(int room) {
        auto* look = FindObjectOfType<CameraLook>();
        auto* beam = FindObjectOfType<RayBehavior>();
        ASSERT_TRUE(look && beam);
        for (int guard = 0; guard < 12; ++guard) {
            std::vector<Ref<GameObject>> targets = HostileRobotsOf(room);
            if (targets.empty()) return;
            const Ref<GameObject>& robot = targets.front();
            for (int attempt = 0; attempt < 4 && robot &&
                                  !(beam->isHit && beam->hitInfo.gameObject() == robot.Get());
                 ++attempt)
                finger->AimAt(robot->transform().position(), *look, *beam);
            GameObject* power = PowerWithPressesLeft();
            ASSERT_NE(power, nullptr) << "no presses left in room " << room;
            if (robot && beam->isHit && beam->hitInfo.gameObject() == robot.Get())
                finger->TapWorld(*power);
            finger->Seconds(0.7);  // a channel switch takes half a second
        }
        ADD_FAILURE() << "room " << room << " still has hostile robots";
    }

    TempFolder data;
    CapturingLogSink log;
    std::unique_ptr<World> world;
    std::unique_ptr<Finger> finger;
};

TEST_F(PlayThroughTest, LevelOneIsClearedAndLevelTwoIsWhereTheNextRunStarts) {
    LaunchApp();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    EXPECT_TRUE(Up("Start"));
    EXPECT_FALSE(Up("InPlay"));

    finger->TapElement(Element("Start/Play"));
    EXPECT_TRUE(Up("InPlay"));
    finger->Seconds(0.6);
    EXPECT_FALSE(Up("Start"));

    auto* walker = FindObjectOfType<PlayerBehavior>();
    ASSERT_NE(walker, nullptr);
    for (int room = 1; room <= 8 && !Up("ClearRoom"); ++room) {
        ASSERT_EQ(walker->idRoomIn, room);
        ClearRoom(room);
        // Walk on to the next room's entry, or see the level won.
        for (int frame = 0; frame < 60 * 20 && walker->idRoomIn == room && !Up("ClearRoom");
             ++frame)
            finger->Frames(1);
        ASSERT_FALSE(Up("GameOver")) << "caught in room " << room;
    }
    ASSERT_TRUE(Up("ClearRoom"));
    finger->Seconds(1);  // the panel's parts come to rest
    EXPECT_EQ(Element("ClearRoom/PowerProgress/Percent").GetComponent<Text>()->text, "33%");
    EXPECT_TRUE(Up("ClearRoom/Next"));

    finger->TapElement(Element("ClearRoom/Next"));
    finger->Seconds(0.7);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Level 2");
    EXPECT_EQ(GameManager::levelIndex, 2);
    EXPECT_TRUE(Up("Start"));
    EXPECT_FALSE(Up("ClearRoom"));

    // The level save is rewritten every few seconds; quit and start again.
    finger->Seconds(6);
    LaunchApp();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 2");
    EXPECT_EQ(GameManager::levelIndex, 2);
    EXPECT_TRUE(Up("Start"));
    EXPECT_EQ(Element("Start/Level/Label").GetComponent<Text>()->text, "LEVEL 2");
}

TEST_F(PlayThroughTest, ALostLevelIsRetried) {
    LaunchApp();
    EXPECT_EQ(Element("Start/Level/Label").GetComponent<Text>()->text, "LEVEL 1");
    finger->TapElement(Element("Start/Play"));
    // Nobody fires: a hostile robot reaches the player.
    for (int frame = 0; frame < 60 * 60 && !Up("GameOver"); ++frame) finger->Frames(1);
    ASSERT_TRUE(Up("GameOver"));
    EXPECT_FALSE(Up("InPlay"));
    finger->Seconds(1);
    Ref<GameObject> oldCanvas(world->FindByName("Canvas"));
    finger->TapElement(Element("GameOver/Retry"));
    finger->Seconds(0.7);
    EXPECT_FALSE(oldCanvas);  // the scene was loaded again
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");
    EXPECT_TRUE(Up("Start"));
    EXPECT_FALSE(Up("GameOver"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Retry Level"));
}

}  // namespace
}  // namespace zapper::testing
