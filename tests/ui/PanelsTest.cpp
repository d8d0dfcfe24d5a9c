// The shipped canvas in a level: the panel controller's states over a level,
// the internet-required panel over each of them, where the panels place
// their parts and where their tweens take them over several canvas sizes,
// the settings panel's open-close race, the tutorial arrow, and panels
// opened with no panel controller registered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/EventController.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyController.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiWorld.h"
#include "ui/GameOverPanal.h"
#include "ui/StartGamePanal.h"
#include "ui/UIController.h"

namespace zapper::testing {
namespace {

using R = Device::Reachability;

class PanelsTest : public UiTest {
  protected:
    PanelsTest() { Device::SetReachabilityOverride(R::ViaLocalAreaNetwork); }

    // Which of the four level panels are up, in the order Start, InPlay,
    // ClearRoom, GameOver.
    std::vector<bool> Panels() {
        return {Up("Start"), Up("InPlay"), Up("ClearRoom"), Up("GameOver")};
    }
    Vector3 Position(const std::string& path) { return At(path).transform().localPosition(); }
};

// No roster: it would win the empty level by itself.
TEST_F(PanelsTest, ALevelGoesThroughTheFiveStatesAndTheInternetPanelCoversEach) {
    StartLevel(2);
    EventController& hub = *EventController::eventManager;
    // Checked in each state: losing the network shows the internet panel at
    // the next frame without touching the panel below; getting it back hides it.
    auto networkDropsAndReturns = [&](const char* state) {
        SCOPED_TRACE(state);
        const std::vector<bool> below = Panels();
        Device::SetReachabilityOverride(R::NotReachable);
        world.Frame(1.0 / 60.0);
        EXPECT_TRUE(Up("Internet"));
        EXPECT_EQ(Panels(), below);
        Device::SetReachabilityOverride(R::ViaCarrierData);
        world.Frame(1.0 / 60.0);
        EXPECT_FALSE(Up("Internet"));
    };

    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false, false}));  // 1. level start
    networkDropsAndReturns("start");

    Press("Start/Play");  // 2. play
    EXPECT_EQ(Panels(), (std::vector<bool>{true, true, false, false}));
    Wait(0.5);
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false, false}));
    networkDropsAndReturns("play");

    hub.EnterBossLevelEvent();  // 3. a room entry changes no panel
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false, false}));

    hub.ClearLevelEvent();  // 4. won
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true, false}));
    networkDropsAndReturns("won");

    hub.StartGameEvent();  // back to a level start
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false, false}));
    Wait(0.6);
    Press("Start/Play");
    hub.LoseEvent();  // 5. caught
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false, true}));
    Wait(0.5);
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, false, true}));
    networkDropsAndReturns("lost");
}

// Where each panel puts its parts when it opens, and where they come to
// rest. Start heights are screen pixels, targets fractions of the canvas
// height: with the canvas keeping its width, a 9:19.5 screen has a taller
// canvas and the same 1080 units across.
struct Placement {
    const char* panel;
    const char* element;
    Vector3 start;  // y: -1 is minus the screen height, +1 the screen height, else as is
    float targetX;  // where it rests
    float targetY;  // multiple of the canvas height
};

const Placement kPlacements[] = {
    {"Start", "Start/Settings", {-300, 1000, 0}, -300, 0.44f},
    {"Start", "Start/RemoveAds", {-300, 1000, 0}, -300, 0.35f},
    {"Start", "Start/ShopButton", {279, 1000, 0}, 279, 0.4f},
    {"Start", "Start/Play", {0, -1, 0}, 0, -0.25f},
    {"GameOver", "GameOver/LoseBanner", {-800, 0, 0}, 0, 0.3f},
    {"GameOver", "GameOver/Retry", {0, -1, 0}, 0, -0.26f},
    {"GameOver", "GameOver/Skip", {0, -1, 0}, 0, -0.11f},
    {"ClearRoom", "ClearRoom/WinBanner", {-800, 0, 0}, 0, 0.35f},
    {"ClearRoom", "ClearRoom/Next", {0, -1, 0}, 0, -0.25f},
    {"InPlay", "InPlay/LevelProgress", {0, 1, 0}, 0, 0},
    {"InPlay", "InPlay/Return", {-300, 1, 0}, -300, 0.44f},
    {"InPlay", "InPlay/Skip", {280, 1, 0}, 280, 0.44f},
    {"InPlay", "InPlay/BossPreview", {140, 1, 0}, 140, 0.35f},
    {"InPlay", "InPlay/LevelsPreview", {-47, 1, 0}, -47, 0.35f},
};

struct ScreenCase {
    int width, height;
    float canvasHeight;
};

class PlacementTest : public PanelsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PlacementTest, PanelsPlaceTheirPartsAndTweenThemToFractionsOfTheCanvasHeight) {
    const ScreenCase screen = GetParam();
    Screen::SetResolution(screen.width, screen.height);
    StartLevel(4);
    ASSERT_NEAR(UIController::instance->canvas->rect().height, screen.canvasHeight, 0.5f);
    const float h = screen.canvasHeight;
    const float pixels = float(screen.height);
    for (const char* panel : {"Start", "GameOver", "ClearRoom", "InPlay"}) {
        SCOPED_TRACE(panel);
        At(panel).SetActive(false);
        At(panel).SetActive(true);
        for (const Placement& p : kPlacements) {
            if (std::string(p.panel) != panel) continue;
            SCOPED_TRACE(p.element);
            Vector3 start = p.start;
            if (start.y == -1) start.y = -pixels;
            if (start.y == 1) start.y = pixels;
            if (start.y == 0) start.y = p.targetY * h;  // the banners start level with their target
            const Vector3 at = Position(p.element);
            EXPECT_NEAR(at.x, start.x, 0.01f);
            EXPECT_NEAR(at.y, start.y, 0.01f);
        }
        Wait(1.5);
        for (const Placement& p : kPlacements) {
            if (std::string(p.panel) != panel) continue;
            SCOPED_TRACE(p.element);
            const Vector3 at = Position(p.element);
            EXPECT_NEAR(at.x, p.targetX, 0.01f);
            EXPECT_NEAR(at.y, p.targetY * h, 0.01f);
        }
    }
    // The clear-room panel's progress display pops from nothing to full size.
    At("ClearRoom").SetActive(false);
    At("ClearRoom").SetActive(true);
    EXPECT_EQ(At("ClearRoom/PowerProgress").transform().localScale(), Vector3(0, 0, 0));
    Wait(0.7);
    EXPECT_EQ(At("ClearRoom/PowerProgress").transform().localScale(), Vector3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1920}, ScreenCase{540, 960, 1920},
                                           ScreenCase{1080, 2340, 2340},
                                           ScreenCase{720, 1560, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(PanelsTest, PlayStartsTheLevelAndTheButtonsFlyOut) {
    StartLevel(1, CanvasScene({RosterObject()}));
    Press("Start/Play");
    // Pressed again and the settings pressed while they fly out: nothing more.
    Wait(0.1);
    Press("Start/Play");
    Press("Start/Settings");
    Wait(0.5);  // the panel is gone; its buttons' tweens have run to their end
    EXPECT_NEAR(Position("Start/Play").x, -600, 0.01f);
    EXPECT_NEAR(Position("Start/Settings").x, -600, 0.01f);
    EXPECT_NEAR(Position("Start/RemoveAds").x, -600, 0.01f);
    EXPECT_NEAR(Position("Start/ShopButton").x, 500, 0.01f);
    EXPECT_EQ(InfoLinesWith("start_level_1"), 1);
    EXPECT_FALSE(Up("Start/SettingsPanel"));
}

TEST_F(PanelsTest, RobotsStandStillUnderTheStartPanelAndPlayPressedEarlyKeepsThemAwake) {
    // The shipped first level, played twice: once waiting, once pressing
    // Play before the start panel's 0.3 s are up.
    StartIn("Level 1");
    Wait(0.5);
    for (GameObject* robot : world.FindAllWithTag("Enemy"))
        EXPECT_EQ(robot->GetComponent<Enemy>()->turnSpeed, 0) << robot->name();
    At("Start").GetComponent<StartGamePanal>()->StartGame();
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(EnemyController::enemyManager->FindAllTheEnemyInRoom(1).size(), 2u);
    for (const Ref<GameObject>& robot : EnemyController::enemyManager->FindAllTheEnemyInRoom(1))
        EXPECT_EQ(robot->GetComponent<Enemy>()->turnSpeed, 90) << robot->name();

    LevelConfig::intance->GoToLevel("Level 1");
    world.RunFrames(3);
    At("Start").GetComponent<StartGamePanal>()->StartGame();
    Wait(0.5);
    for (const Ref<GameObject>& robot : EnemyController::enemyManager->FindAllTheEnemyInRoom(1))
        EXPECT_EQ(robot->GetComponent<Enemy>()->turnSpeed, 90) << robot->name();
}

TEST_F(PanelsTest, ClosingTheSettingsDeactivatesThemHalfASecondLaterEvenWhenReopened) {
    StartLevel(1);
    Press("Start/Settings");
    EXPECT_TRUE(Up("Start/SettingsPanel"));
    Wait(0.6);
    EXPECT_EQ(At("Start/SettingsPanel").transform().localScale(), Vector3(1, 1, 0));

    Press("Start/SettingsPanel/Box/Close", 0);
    Wait(0.2);
    Press("Start/Settings", 0);  // open again while the close is under way
    EXPECT_TRUE(Up("Start/SettingsPanel"));
    Wait(0.25);  // half a second after the close
    EXPECT_FALSE(Up("Start/SettingsPanel"));

    // The shop works the same way.
    Press("Start/ShopButton");
    Wait(0.6);
    EXPECT_TRUE(Up("Start/ShopPanel"));
    Press("Start/ShopPanel/Box/Close");
    Wait(0.5);
    EXPECT_FALSE(Up("Start/ShopPanel"));
}

TEST_F(PanelsTest, TheSettingsTogglesSwitchSoundAndVibration) {
    StartLevel(1);
    Press("Start/Settings");
    Wait(0.6);
    const std::string box = "Start/SettingsPanel/Box/";
    Press(box + "Vibration/Off");
    EXPECT_TRUE(VibrationInput::isVibrat);
    EXPECT_TRUE(Up(box + "Vibration/On"));
    EXPECT_FALSE(Up(box + "Vibration/Off"));
    Press(box + "Vibration/On");
    EXPECT_FALSE(VibrationInput::isVibrat);
    Press(box + "Sound/On");  // pressing "on" turns the sound off
    EXPECT_TRUE(Up(box + "Sound/Off"));
    EXPECT_FALSE(Up(box + "Sound/On"));
    Press(box + "Sound/Off");
    EXPECT_TRUE(Up(box + "Sound/On"));
}

TEST_F(PanelsTest, TheGameOverPanelsOwnRetryAndSkip) {
    // Retry restarts only levels 1 and below; Skip goes one level on. (The
    // shipped buttons call the ad-gated versions, which replay at any level.)
    StartLevel(1);
    Ref<GameObject> first(world.FindByName("Canvas"));
    At("GameOver").GetComponent<GameOverPanal>()->RetryLevel();
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 1");

    StartLevel(5);
    Ref<GameObject> fifth(world.FindByName("Canvas"));
    world.content().AddScene("Level 6", CanvasScene());
    At("GameOver").GetComponent<GameOverPanal>()->RetryLevel();
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(fifth);
    At("GameOver").GetComponent<GameOverPanal>()->SkipLevel();
    EXPECT_EQ(GameManager::levelIndex, 6);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level 6");
}

TEST_F(PanelsTest, RemoveAdsChangesNothing) {
    StartLevel(1);
    Wait(0.6);
    const std::vector<bool> before = Panels();
    const size_t lines = log.Entries().size();
    Press("Start/RemoveAds");
    EXPECT_EQ(Panels(), before);
    EXPECT_EQ(log.Entries().size(), lines);
}

struct ArrowCase {
    int level;
    bool hint;  // the in-play panel shows the hint
    float x;    // where the arrow is placed; NAN: left where the scene put it
};

TEST_F(PanelsTest, TheTutorialArrowBobsOnLevelsTwoAndNineOnly) {
    const ArrowCase cases[] = {{2, true, 130}, {9, true, 20}, {1, false, NAN}, {10, false, NAN}};
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level);
        GameObject& arrow = At("InPlay/Tutorial/Arrow");
        arrow.transform().SetLocalPosition({-7, -7, 0});  // somewhere the template never puts it
        At("InPlay").SetActive(true);
        EXPECT_EQ(Up("InPlay/Tutorial"), c.hint);
        // Shown by hand on the other levels: the component leaves the arrow alone.
        At("InPlay/Tutorial").SetActive(true);
        float lowest = 0, highest = -1000;
        for (int frame = 0; frame < 60; ++frame) {
            world.Frame(1.0 / 60.0);
            lowest = std::min(lowest, arrow.transform().localPosition().y);
            highest = std::max(highest, arrow.transform().localPosition().y);
        }
        if (std::isnan(c.x)) {
            EXPECT_EQ(arrow.transform().localPosition(), Vector3(-7, -7, 0));
        } else {
            EXPECT_FLOAT_EQ(arrow.transform().localPosition().x, c.x);
            EXPECT_NEAR(highest, -150, 1);  // to -180 in 0.3 s and back, for ever
            EXPECT_NEAR(lowest, -180, 1);
        }
        At("InPlay/Tutorial").SetActive(false);
        log.Clear();
    }
}

TEST_F(PanelsTest, WithoutAPanelControllerPanelsKeepTheirLayoutAndSayWhyOnce) {
    StartLevel(3, CanvasScene({RosterObject()}));
    UIController::instance = nullptr;
    const Vector3 banner = Position("GameOver/LoseBanner");
    const Vector3 retry = Position("GameOver/Retry");
    for (int i = 0; i < 3; ++i) {
        At("GameOver").SetActive(true);
        Wait(1);
        At("GameOver").SetActive(false);
    }
    EXPECT_EQ(Position("GameOver/LoseBanner"), banner);
    EXPECT_EQ(Position("GameOver/Retry"), retry);
    EXPECT_EQ(InfoLinesWith("GameOverPanal on object 'GameOver': no panel controller"), 1);
    // The rest of the panel's work still happens: its backdrop fades in.
    At("GameOver").SetActive(true);
    Wait(0.5);
    EXPECT_FLOAT_EQ(At("GameOver/Backdrop").GetComponent<CanvasGroup>()->alpha(), 1);
}

}  // namespace
}  // namespace zapper::testing
