// Events pushed onto SDL's real queue reach the input module as the game
// sees them, the same as events injected into the module directly.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/render/Screen.h"
#include "player/CameraLook.h"

namespace zapper {
namespace {

// A window of 540 × 960 points drawn at twice the density.
constexpr SdlInputView kView{540, 960, 1080, 1920};

class SdlQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AddPhysicsAndInputModules(world);
        input = world.GetModule<InputModule>();
        ASSERT_NE(input, nullptr);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void PushMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Pumps SDL's queue into the module and runs a frame.
    PumpResult Frame() {
        PumpResult r = PumpSdlEvents(forwarder, kView, input);
        world.Frame(1.0 / 60.0);
        return r;
    }

    World world;
    InputModule* input = nullptr;
    SdlInput forwarder;
};

TEST_F(SdlQueue, MouseMovesPressesAndDragsInDrawablePixelsFromTheBottomLeft) {
    PushMotion(100, 200);
    Frame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1920 - 400);

    PushButton(true, 100, 200);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Several motions in a frame: one move, the whole way.
    PushMotion(105, 200);
    PushMotion(110, 195);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 20 * Input::kPixelsToAxis);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 10 * Input::kPixelsToAxis);

    PushButton(false, 110, 195);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlQueue, FingersBecomeTouchesAndTheFirstDrivesThePointer) {
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // SDL's own mouse copy of the touch is dropped: the finger already counts.
    PushButton(true, 270, 240, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 540);
    EXPECT_FLOAT_EQ(t.position.y, 1440);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    PushMotion(270, 480, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 960);

    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlQueue, AgreesWithInjectedEvents) {
    // The same gesture through SDL's queue and injected: the same state
    // every frame (read from each module, since Input:: reads the newest world).
    World injectedWorld;
    AddPhysicsAndInputModules(injectedWorld);
    InputModule* injected = injectedWorld.GetModule<InputModule>();

    PushMotion(10, 10);
    PushButton(true, 10, 10);
    PushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
    PumpSdlEvents(forwarder, kView, input);
    injected->QueueMouseMove({20, 1900});
    injected->QueueMouseDown(0);
    injected->QueueTouchDown(1, {270, 480});

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        world.Frame(1.0 / 60.0);
        injectedWorld.Frame(1.0 / 60.0);
        EXPECT_TRUE(input->pointerPosition() == injected->pointerPosition());
        EXPECT_EQ(input->button(0), injected->button(0));
        EXPECT_EQ(input->buttonDown(0), injected->buttonDown(0));
        ASSERT_EQ(input->touches().size(), injected->touches().size());
        for (size_t i = 0; i < input->touches().size(); ++i) {
            EXPECT_TRUE(input->touches()[i].position == injected->touches()[i].position);
            EXPECT_EQ(input->touches()[i].phase, injected->touches()[i].phase);
        }
    }
}

TEST_F(SdlQueue, ClosingTheWindowQuitsAndResizingIsReported) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&e);
    PumpResult r = Frame();
    EXPECT_TRUE(r.resized);
    EXPECT_FALSE(r.quit);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(Frame().quit);
}

// Look speed is in fractions of the screen: a swipe across half of its width
// turns the view a quarter of the scene's 90 degrees a width, whether the
// phone is small or large, dense or not, with a finger or the mouse.
TEST(LookSpeed, AFractionOfTheScreenTurnsTheSameAtAnySizeAndPixelDensity) {
    struct Case {
        const char* name;
        SdlInputView view;
        bool touch;
    } cases[] = {
        {"540x960 at ratio 1, mouse", {540, 960, 540, 960}, false},
        {"1170x2532 at ratio 3, mouse", {390, 844, 1170, 2532}, false},
        {"540x960 at ratio 1, finger", {540, 960, 540, 960}, true},
        {"1170x2532 at ratio 3, finger", {390, 844, 1170, 2532}, true},
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    float first = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameManager::isTesting = !c.touch;  // the pointer path, or the fingers'
        Screen::SetSurface(c.view.drawableWidth, c.view.drawableHeight);
        World world;
        AddPhysicsAndInputModules(world);
        CameraLook& look = world.CreateObject("View").AddComponent<CameraLook>();
        look.degreesPerScreenWidth = 90;
        SdlInput forwarder;
        auto frame = [&] {
            PumpSdlEvents(forwarder, c.view, world.GetModule<InputModule>());
            world.Frame(1.0 / 60.0);
        };
        // From a fifth of the width to seven tenths, in ten moves, halfway up.
        const float w = float(c.view.windowWidth), y = float(c.view.windowHeight) * 0.5f;
        auto at = [&](int step) { return 0.2f + 0.05f * float(step); };
        if (!c.touch) {  // the mouse is there before its button goes down
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.x = int(at(0) * w);
            m.motion.y = int(y);
            SDL_PushEvent(&m);
            frame();
        }
        SDL_Event e{};
        if (c.touch) {
            e.type = SDL_FINGERDOWN;
            e.tfinger.x = at(0);
            e.tfinger.y = 0.5f;
        } else {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(at(0) * w);
            e.button.y = int(y);
        }
        SDL_PushEvent(&e);
        frame();
        for (int step = 1; step <= 10; ++step) {
            SDL_Event m{};
            if (c.touch) {
                m.type = SDL_FINGERMOTION;
                m.tfinger.x = at(step);
                m.tfinger.y = 0.5f;
            } else {
                m.type = SDL_MOUSEMOTION;
                m.motion.x = int(at(step) * w + 0.5f);
                m.motion.y = int(y);
            }
            SDL_PushEvent(&m);
            frame();
        }
        EXPECT_NEAR(look.yaw, 180 + 45, 0.3f);
        EXPECT_NEAR(look.pitch, 0, 1e-4f);
        if (&c == &cases[0]) first = look.yaw;
        EXPECT_NEAR(look.yaw, first, 0.3f) << "a different turn from the small phone's";
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    GameManager::isTesting = true;
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace zapper
