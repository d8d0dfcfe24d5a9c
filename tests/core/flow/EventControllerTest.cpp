/*
 * Pins down how an event of the hub treats its handlers: call order, duplicate copies, changes
 * made during a raise, destroyed targets and exceptions. Listeners made by the fixture append to
 * one shared trail, and the tests raise through the hub and compare that trail with the calls they
 * expect. The trail outlives a test, so SetUp empties it, and a test that raises twice clears it
 * in between to see the second raise alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/EventController.h"
#include "platform/core/World.h"

namespace zapper {
namespace {

// Every call appends "label.Operation" to a shared trail.
std::vector<std::string> g_trail;

class Listener : public Component {
    ZAPPER_COMPONENT(Listener, Component)
  public:
    std::string label = "l";
    // RemoveSelf and AddB dereference this without a check, so a listener that uses them must come
    // from Make, which points it at the hub's lose event.
    GameEvent* event = nullptr;  // the event under test, for self-removal
    void A() { g_trail.push_back(label + ".A"); }
    void B() { g_trail.push_back(label + ".B"); }
    // Builds a fresh handler from the same method and target; Unsubscribe matches it by value, so
    // no token from the earlier Subscribe is needed.
    void RemoveSelf() {
        g_trail.push_back(label + ".RemoveSelf");
        event->Unsubscribe(EventHandler::Of<&Listener::RemoveSelf>(this));
    }
    // Subscribes another copy of B each time it runs, so the list grows by one with every raise.
    void AddB() {
        g_trail.push_back(label + ".AddB");
        event->Subscribe(EventHandler::Of<&Listener::B>(this));
    }
    void Throw() { throw std::runtime_error("handler failed"); }
};
ZAPPER_DEFINE_COMPONENT(Listener);

class EventControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trail.clear(); }
    Listener& Make(const char* label) {
        auto& l = world.CreateObject(label).AddComponent<Listener>();
        l.label = label;
        l.event = &hub.OnLoseEvent;
        return l;
    }
    // The order of these members matters: hub is created in world, and event refers into hub, so
    // each must be initialised after the one before it.
    World world;
    EventController& hub = world.CreateObject("hub").AddComponent<EventController>();
    GameEvent& event = hub.OnLoseEvent;
};

TEST_F(EventControllerTest, NewestHubIsTheRegisteredOne) {
    EXPECT_EQ(EventController::eventManager.Get(), &hub);
    auto& second = world.CreateObject("hub2").AddComponent<EventController>();
    EXPECT_EQ(EventController::eventManager.Get(), &second);
    EXPECT_EQ(second.OnLoseEvent.Count(), 0u);
}

TEST_F(EventControllerTest, RaiseWithNoSubscribersDoesNothing) {
    hub.LoseEvent();
    hub.StartGameEvent();
    hub.ClearLevelEvent();
    hub.EnterBossLevelEvent();
    EXPECT_TRUE(g_trail.empty());
}

TEST_F(EventControllerTest, HandlersRunInOrderAndDuplicatesRunPerCopy) {
    auto& x = Make("x");
    auto& y = Make("y");
    event.Subscribe(EventHandler::Of<&Listener::A>(&x));
    event.Subscribe(EventHandler::Of<&Listener::A>(&y));
    event.Subscribe(EventHandler::Of<&Listener::B>(&x));
    event.Subscribe(EventHandler::Of<&Listener::A>(&x));
    hub.LoseEvent();
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.A", "y.A", "x.B", "x.A"}));
    // One unsubscribe removes the last copy only.
    g_trail.clear();
    // The list is x.A, y.A, x.B, x.A. Removing the first copy would leave y.A, x.B, x.A, so the
    // order expected below tells which copy went.
    event.Unsubscribe(EventHandler::Of<&Listener::A>(&x));
    hub.LoseEvent();
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.A", "y.A", "x.B"}));
}

TEST_F(EventControllerTest, UnsubscribingWhatWasNeverSubscribedChangesNothing) {
    auto& x = Make("x");
    auto& y = Make("y");
    event.Subscribe(EventHandler::Of<&Listener::A>(&x));
    event.Unsubscribe(EventHandler::Of<&Listener::B>(&x));  // same target, other operation
    event.Unsubscribe(EventHandler::Of<&Listener::A>(&y));  // same operation, other target
    // The handler is one that is subscribed, but to another event; each event of the hub keeps its
    // own list.
    hub.OnStartGameEvent.Unsubscribe(EventHandler::Of<&Listener::A>(&x));
    EXPECT_EQ(event.Count(), 1u);
    hub.LoseEvent();
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.A"}));
}

TEST_F(EventControllerTest, ARaiseCallsExactlyTheHandlersPresentWhenItBegan) {
    auto& x = Make("x");
    auto& y = Make("y");
    event.Subscribe(EventHandler::Of<&Listener::RemoveSelf>(&x));
    event.Subscribe(EventHandler::Of<&Listener::AddB>(&y));
    event.Subscribe(EventHandler::Of<&Listener::A>(&y));
    hub.LoseEvent();
    // Self-removal does not stop the later handlers; the added one waits.
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.RemoveSelf", "y.AddB", "y.A"}));
    g_trail.clear();
    hub.LoseEvent();
    // This raise starts with AddB, A and the B added last time. AddB appends a second B, which
    // again waits, so y.B appears once and not twice.
    EXPECT_EQ(g_trail, (std::vector<std::string>{"y.AddB", "y.A", "y.B"}));
}

TEST_F(EventControllerTest, HandlerOfADestroyedObjectIsNeverCalledAndIsDropped) {
    auto& x = Make("x");
    auto& y = Make("y");
    event.Subscribe(EventHandler::Of<&Listener::A>(&x));
    event.Subscribe(EventHandler::Of<&Listener::A>(&y));
    Destroy(&x.gameObject());
    hub.LoseEvent();  // destroyed but not yet swept: still exists, still called
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.A", "y.A"}));
    // The frame sweeps the destroyed object, after which its handler may no longer be called.
    world.Frame(1.0 / 60);
    g_trail.clear();
    hub.LoseEvent();
    EXPECT_EQ(g_trail, (std::vector<std::string>{"y.A"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventControllerTest, AFailingHandlerEndsTheRaiseAndReachesTheRaiser) {
    auto& x = Make("x");
    event.Subscribe(EventHandler::Of<&Listener::A>(&x));
    event.Subscribe(EventHandler::Of<&Listener::Throw>(&x));
    event.Subscribe(EventHandler::Of<&Listener::B>(&x));
    EXPECT_THROW(hub.LoseEvent(), std::runtime_error);
    // B was subscribed after the throwing handler and is not reached, while the effect of A, which
    // ran before it, stays.
    EXPECT_EQ(g_trail, (std::vector<std::string>{"x.A"}));
}

}  // namespace
}  // namespace zapper
