// Events pushed onto SDL's real queue reach the input module as the game
// sees them, the same as events injected into the module directly.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"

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

}  // namespace
}  // namespace zapper
