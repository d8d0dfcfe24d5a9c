// Buttons wired from scene files to registered handlers, and the load errors
// that name the file and the object when the wiring is wrong.
#include "UITestSupport.h"

#include "platform/core/Log.h"

namespace zapper::testing {
namespace {

// Notes each handler call as text in one list, so a single vector comparison checks which handlers
// ran, in what order and with which arguments.
class Receiver : public Component {
    ZAPPER_COMPONENT(Receiver, Component)
  public:
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
    // Records whole hundredths, cut off rather than rounded: 0.5 gives "Volume 50" and 1 gives
    // "Volume 100". Values that a float holds exactly keep the text predictable.
    void Volume(float v) { calls.push_back("Volume " + std::to_string(int(v * 100))); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    // The one handler here that returns a value, so registration is exercised for a result other
    // than void as well.
    bool Toggle(bool on) {
        calls.push_back(on ? "on" : "off");
        return on;
    }
};
ZAPPER_DEFINE_COMPONENT(Receiver);
// The scene's "method" strings are matched against these registered names; a name without a
// registration makes the load fail.
ZAPPER_BUTTON_HANDLER(Receiver, Play);
ZAPPER_BUTTON_HANDLER(Receiver, Pick);
ZAPPER_BUTTON_HANDLER(Receiver, Volume);
ZAPPER_BUTTON_HANDLER(Receiver, Say);
ZAPPER_BUTTON_HANDLER(Receiver, Toggle);

// Handlers of a base class serve its subclasses.
class LoudReceiver : public Receiver {
    ZAPPER_COMPONENT(LoudReceiver, Receiver)
};
ZAPPER_DEFINE_COMPONENT(LoudReceiver);

// Builds Canvas with two children, Start (a Receiver, with PlayBtn below it) and Loud (a
// LoudReceiver). Targets are paths from the root, such as "Canvas/Start". PlayBtn gets no
// position, and the tests reach it by tapping the middle of the 1080 x 1920 screen, {540, 960}.
Json Scene(Json onClick) {
    Json button = {{"name", "PlayBtn"},
                   {"components",
                    {{{"type", "RectTransform"}, {"sizeDelta", {300, 100}}},
                     {{"type", "Image"}},
                     {{"type", "UIButton"}, {"onClick", std::move(onClick)}}}}};
    Json panel = {
        {"name", "Start"}, {"components", {{{"type", "Receiver"}}}}, {"children", {button}}};
    Json loud = {{"name", "Loud"}, {"components", {{{"type", "LoudReceiver"}}}}};
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
               {"children", {panel, loud}}}}}};
}

class WiringTest : public UITest {
  protected:
    // Returns false when the wiring is refused, leaving the reason in the log.
    bool Load(Json onClick) {
        world.content().AddScene("Menu", Scene(std::move(onClick)));
        return world.LoadFirstScene("Menu");
    }
    // Dereferences both lookups unchecked, so the object must exist and hold a Receiver or a
    // subclass of it; "Loud" is found through its base type.
    Receiver& On(const char* name) { return *world.FindByName(name)->GetComponent<Receiver>(); }
    CapturingLogSink log;
};

// Only the Pick entry names its component; the others leave it to be found by the method. Volume
// is wired twice to show that both a fraction and the whole number 1 reach a float parameter.
TEST_F(WiringTest, AClickCallsTheWiredHandlersInOrderWithTheirArguments) {
    ASSERT_TRUE(Load({{{"target", "Canvas/Start"}, {"method", "Play"}},
                      {{"target", "Canvas/Start"},
                       {"component", "Receiver"},
                       {"method", "Pick"},
                       {"argument", 2}},
                      {{"target", "Canvas/Start"}, {"method", "Volume"}, {"argument", 0.5}},
                      {{"target", "Canvas/Start"}, {"method", "Volume"}, {"argument", 1}},
                      {{"target", "Canvas/Start"}, {"method", "Say"}, {"argument", "hi"}},
                      {{"target", "Canvas/Start"}, {"method", "Toggle"}, {"argument", false}},
                      {{"target", "Canvas/Loud"}, {"method", "Play"}}}))
        << (log.Entries().empty() ? "" : log.Entries().back().message);
    Tap({540, 960});
    // Order is proved only within one receiver, since Start and Loud keep separate lists.
    EXPECT_EQ(On("Start").calls, (std::vector<std::string>{"Play", "Pick 2", "Volume 50",
                                                           "Volume 100", "Say hi", "off"}));
    EXPECT_EQ(On("Loud").calls, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(EventSystem::currentSelectedGameObject()->name(), "PlayBtn");
}

TEST_F(WiringTest, AReceiverDestroyedSinceIsSkipped) {
    // The entry whose target will vanish comes first, so the second call shows that a dead
    // receiver does not stop the rest of the list.
    ASSERT_TRUE(Load({{{"target", "Canvas/Loud"}, {"method", "Play"}},
                      {{"target", "Canvas/Start"}, {"method", "Play"}}}));
    Destroy(world.FindByName("Loud"));
    Frame();
    Tap({540, 960});
    EXPECT_EQ(On("Start").calls.size(), 1u);
}

TEST_F(WiringTest, WiringErrorsNameTheFileTheObjectAndTheEntry) {
    struct Case {
        Json onClick;
        // A piece of the expected message, not the whole of it.
        const char* says;
    };
    // The misspelt Stort, Plya, Reciever and metod are the inputs under test. Correcting one would
    // take away the error its row expects.
    const Case cases[] = {
        {{{{"target", "Canvas/Stort"}, {"method", "Play"}}}, "no object 'Canvas/Stort'"},
        {{{{"target", "Canvas/Start"}, {"method", "Plya"}}},
         "no component of object 'Canvas/Start' has a button handler 'Plya'"},
        {{{{"target", "Canvas/Start"}, {"component", "Reciever"}, {"method", "Play"}}},
         "no component type 'Reciever'"},
        {{{{"target", "Canvas/Start"}, {"component", "Image"}, {"method", "Play"}}},
         "object 'Canvas/Start' has no Image"},
        {{{{"target", "Canvas/Start"}, {"method", "Pick"}}},
         "the handler takes a whole number, the entry gives nothing"},
        {{{{"target", "Canvas/Start"}, {"method", "Pick"}, {"argument", "two"}}},
         "the handler takes a whole number, the entry gives a string"},
        {{{{"target", "Canvas/Start"}, {"method", "Play"}, {"argument", {1, 2}}}},
         "an argument is a bool, a number or a string"},
        {{{{"method", "Play"}}}, "needs a \"target\""},
        {{{{"target", "Canvas/Start"}, {"metod", "Play"}}}, "unknown key \"metod\""},
        {{"Canvas/Start"}, "expected {\"target\": path, \"method\": name}"},
    };
    for (const Case& c : cases) {
        // The sink is shared by all rows; without clearing it, a row that logged nothing could
        // pass on the message of the row before.
        log.Clear();
        // Each row loads its own "Menu" into a new world, so nothing is left from an earlier
        // failed load. The UI module alone is enough here because nothing is tapped.
        World fresh;
        AddUIModule(fresh);
        fresh.content().AddScene("Menu", Scene(c.onClick));
        EXPECT_FALSE(fresh.LoadFirstScene("Menu")) << c.says;
        ASSERT_FALSE(log.Entries().empty()) << c.says;
        // Only the newest entry is examined, so the wiring error has to be the last thing the
        // failed load logs.
        const std::string& m = log.Entries().back().message;
        EXPECT_NE(m.find("Menu"), std::string::npos) << m;
        // The object named is the button that holds the faulty entry, not the target that the
        // entry points to.
        EXPECT_NE(m.find("object 'Canvas/Start/PlayBtn'"), std::string::npos) << m;
        EXPECT_NE(m.find("field 'onClick'"), std::string::npos) << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
    }
}

// One entry gives every key and the other leaves out component and argument, so equality also
// shows that writing does not fill in keys that were absent.
TEST_F(WiringTest, TheWiringWritesBackAsItWasRead) {
    Json onClick = {{{"target", "Canvas/Start"},
                     {"component", "Receiver"},
                     {"method", "Pick"},
                     {"argument", 3}},
                    {{"target", "Canvas/Start"}, {"method", "Play"}}};
    // Passed as a copy, because the original is needed for the comparison below.
    ASSERT_TRUE(Load(onClick));
    auto* button = world.FindByName("PlayBtn")->GetComponent<UIButton>();
    const FieldInfo* field = UIButton::StaticType().FindField("onClick");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->write(button), onClick);
}

}  // namespace
}  // namespace zapper::testing
