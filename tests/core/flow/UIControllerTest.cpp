// The panel controller: the four game events switch the panels, the network
// state drives the internet-required panel, the boss is switched on, and
// DisablePanal closes a panel later.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/SystemControll.h"
#include "enemies/Boss.h"
#include "tests/core/flow/FlowProbes.h"
#include "tests/core/flow/FlowWorld.h"

namespace zapper::testing {
namespace {

// Each test adds a scene under a name, starts in it and then finds the panels by object name. The
// lookup and the count of complaints live here because several tests need them.
class UIControllerTest : public FlowTest {
  protected:
    // Runs before the test body, so this record is saved before StartIn brings up a scene. It
    // holds no power buttons and one enabled skin, which is also the worn one.
    UIControllerTest() {
        SystemControll::SavePlayer(PlayerData(std::vector<PowerButton>{},
                                              std::vector<Skin>{{"Skin_00", true, 0}},
                                              {"Skin_00", true, 0}));
    }
    // Tests ask for panels that are switched off as well as on, so this walks all objects of the
    // world. A name that is not found fails the test but still returns a valid object, so the
    // caller can carry on without a null check.
    GameObject& Panel(const std::string& name) {
        for (GameObject* o : world.AllObjects())
            if (o->name() == name) return *o;
        ADD_FAILURE() << "no panel " << name;
        return world.CreateObject("missing");
    }
    // Warnings and errors: none is expected from the panel controller.
    int Complaints() const {
        int n = 0;
        // The comparison counts as 0 or 1, so each entry above or below Info adds one.
        for (const LogEntry& e : log.Entries()) n += e.level != LogLevel::Info;
        return n;
    }
};

// One event with the panel states set before it and expected after it. A panel the event must
// switch starts in the opposite state; one it must leave alone has the same value in both arrays.
// For "lose", GameOver goes from off to on and InPlay from on to off, while Start stays off and
// ClearRoom stays on.
struct EventCase {
    const char* name;
    void (EventController::*raise)();
    std::array<bool, 4> before, after;  // Start, GameOver, ClearRoom, InPlay
};

TEST_F(UIControllerTest, EachGameEventSwitchesItsPanels) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    const std::array<const char*, 4> names = {"Start", "GameOver", "ClearRoom", "InPlay"};
    const EventCase cases[] = {
        {"start",
         &EventController::StartGameEvent,
         {false, true, true, true},
         {true, false, false, false}},
        {"lose",
         &EventController::LoseEvent,
         {false, false, true, true},
         {false, true, true, false}},
        {"clear",
         &EventController::ClearLevelEvent,
         {true, false, false, true},
         {true, false, true, false}},
        // No panel changes: the in-play panel's own displays switch there.
        {"boss",
         &EventController::EnterBossLevelEvent,
         {false, true, false, true},
         {false, true, false, true}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so all four panels are set again each time. After "start",
        // for example, ClearRoom is off, but "lose" needs it on.
        for (size_t i = 0; i < names.size(); ++i) Panel(names[i]).SetActive(c.before[i]);
        (EventController::eventManager.Get()->*c.raise)();
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(Panel(names[i]).activeSelf(), c.after[i]) << names[i];
    }
}

TEST_F(UIControllerTest, InternetPanelFollowsTheNetworkWithinAFrame) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    using R = Device::Reachability;
    // The states alternate between no network and some network, so the panel has to change at each
    // step and a stale value cannot pass. Carrier data and a local network both count as
    // connected.
    for (auto [state, up] :
         {std::pair{R::NotReachable, true}, std::pair{R::ViaCarrierData, false},
          std::pair{R::NotReachable, true}, std::pair{R::ViaLocalAreaNetwork, false}}) {
        Device::SetReachabilityOverride(state);
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(Panel("Internet").activeSelf(), up) << int(state);
    }
}

TEST_F(UIControllerTest, WithoutPanelsRosterOrBossEveryHandlerIsANoOp) {
    Json scene = {{"objects",
                   {{{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
                    {{"name", "Canvas"}, {"components", {{{"type", "UIController"}}}}}}}};
    world.content().AddScene("Level 2", scene);
    StartIn("Level 2");
    Device::SetReachabilityOverride(Device::Reachability::NotReachable);
    EventController& hub = *EventController::eventManager;
    // One subscriber on each event shows that the controller is listening. Without this, raising
    // the events could pass simply because nothing ran.
    EXPECT_EQ(hub.OnStartGameEvent.Count(), 1u);
    EXPECT_EQ(hub.OnLoseEvent.Count(), 1u);
    EXPECT_EQ(hub.OnClearLevelEvent.Count(), 1u);
    EXPECT_EQ(hub.OnEnterBossLevelEvent.Count(), 1u);
    hub.StartGameEvent();
    hub.LoseEvent();
    hub.ClearLevelEvent();
    hub.EnterBossLevelEvent();
    world.RunFrames(2);
    EXPECT_EQ(Complaints(), 0);
}

TEST_F(UIControllerTest, EnterBossLevelSwitchesTheBossOn) {
    Json scene = FlowScene();
    scene["objects"].push_back(
        {{"name", "Roster"}, {"components", {{{"type", "EnemyController"}}}}});
    scene["objects"].push_back(
        {{"name", "Boss"},
         {"tag", "Boss"},
         {"components", {{{"type", "Boss"}, {"enabled", false}, {"timeSpwan", 100}}}}});
    world.content().AddScene("Level 8", scene);
    StartIn("Level 8");
    Boss* boss = Panel("Boss").GetComponent<Boss>();
    ASSERT_TRUE(boss);
    // The scene creates the boss disabled; checking it here ties the later enabled state to the
    // event.
    ASSERT_FALSE(boss->enabled());
    EventController::eventManager->EnterBossLevelEvent();
    EXPECT_TRUE(boss->enabled());
    // Lets the enabled boss run for two frames, so that a complaint from its own updates is caught
    // too.
    world.RunFrames(2);
    EXPECT_EQ(Complaints(), 0);
}

TEST_F(UIControllerTest, DisablePanalClosesThePanelAfterItsWait) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    // The routine runs on the probe's component, not on the controller: DisablePanal is static and
    // takes the panel as an argument.
    Component& runner = *world.FindByName("Probe")->GetComponent<StartEventProbe>();
    GameObject& panel = Panel("InPlay");
    panel.SetActive(true);
    runner.StartCoroutine(UIController::DisablePanal(Ref<GameObject>(panel), 0.5f));
    world.RunFrames(24);  // 0.4 s
    EXPECT_TRUE(panel.activeSelf());
    // These frames add to the 24 before, so 36 frames or 0.6 s have passed, just beyond the 0.5 s
    // wait.
    world.RunFrames(12);  // 0.6 s
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(runner.RunningRoutineCount(), 0u);
}

TEST_F(UIControllerTest, DisablePanalSurvivesItsPanelAndEndsWithItsRunner) {
    world.content().AddScene("Level 2", FlowScene());
    StartIn("Level 2");
    // The panel goes first: the routine finds nothing to close and ends.
    UIController& controller = *UIController::instance;
    controller.StartCoroutine(
        UIController::DisablePanal(Ref<GameObject>(Panel("ClearRoom")), 0.5f));
    // The routine is already waiting when its panel is destroyed, so it meets the missing panel
    // only once the wait is over.
    Destroy(&Panel("ClearRoom"));
    // The object running it is deactivated first: the panel stays up.
    GameObject& probe = *world.FindByName("Probe");
    Component& runner = *probe.GetComponent<StartEventProbe>();
    GameObject& inPlay = Panel("InPlay");
    inPlay.SetActive(true);
    runner.StartCoroutine(UIController::DisablePanal(Ref<GameObject>(inPlay), 0.5f));
    probe.SetActive(false);
    // Sixty frames are one second, twice the wait, so a routine that was still alive would have
    // closed the panel by now.
    world.RunFrames(60);
    EXPECT_TRUE(inPlay.activeSelf());
    EXPECT_EQ(controller.RunningRoutineCount(), 0u);
    EXPECT_EQ(runner.RunningRoutineCount(), 0u);
    EXPECT_EQ(Complaints(), 0);
}

}  // namespace
}  // namespace zapper::testing
