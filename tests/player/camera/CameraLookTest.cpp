// CameraLook on the pointer and touch paths, and SkyBox.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "player/CameraLook.h"
#include "player/SkyBox.h"

namespace zapper::testing {
namespace {

class CameraLookTest : public ::testing::Test {
  protected:
    CameraLookTest() {
        AddPhysicsAndInputModules(world);
        GameManager::isTesting = true;
        view = &world.CreateObject("view");
        look = &view->AddComponent<CameraLook>();
        input().QueueMouseMove(pointer);  // the pointer rests here from the first frame
    }
    ~CameraLookTest() override { GameManager::isTesting = true; }

    InputModule& input() { return *world.GetModule<InputModule>(); }
    void Frame() { world.Frame(1.0 / 60); }
    // Moves the mouse by (dx, dy) pixels in the next frame and runs it.
    void Drag(float dx, float dy) {
        pointer = pointer + Vector2(dx, dy);
        input().QueueMouseMove(pointer);
        Frame();
    }
    void Press() {
        input().QueueMouseDown(0);
        Frame();
    }
    void Release() {
        input().QueueMouseUp(0);
        Frame();
    }
    Quaternion Expected() const { return Quaternion::Euler(look->pitch, look->yaw, 0); }

    World world;
    Vector2 pointer{540, 960};
    GameObject* view = nullptr;
    CameraLook* look = nullptr;
};

TEST_F(CameraLookTest, StartsLevelLookingAlongMinusZ) {
    look->yaw = 30;  // a scene value: the start step sets 180 anyway
    Frame();
    EXPECT_FLOAT_EQ(look->yaw, 180.0f);
    EXPECT_FLOAT_EQ(look->pitch, 0.0f);
    EXPECT_FLOAT_EQ(look->sensitivity, 0.5f);
    Vector3 forward = view->transform().forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
}

TEST_F(CameraLookTest, DraggingTurnsBySensitivityTimesRawMovement) {
    Frame();
    Press();
    Drag(40, 0);  // Mouse X = 4: yaw += 4 × 0.5
    EXPECT_FLOAT_EQ(look->yaw, 182.0f);
    Drag(0, 20);  // Mouse Y = 2: dragging up looks up, pitch −= 1
    EXPECT_FLOAT_EQ(look->pitch, -1.0f);
    EXPECT_EQ(view->transform().rotation(), Expected());
    // Dragging right turns right: facing -z, the right-hand side is -x.
    EXPECT_LT(view->transform().forward().x, 0.0f);
}

TEST_F(CameraLookTest, LongDragRightStopsAt270AndTurnsBackAtOnce) {
    Frame();
    Press();
    for (int i = 0; i < 50; ++i) Drag(100, 0);  // 50 × 5 degrees asked, 90 allowed
    EXPECT_FLOAT_EQ(look->yaw, 270.0f);
    Drag(-20, 0);
    EXPECT_FLOAT_EQ(look->yaw, 269.0f) << "no overshoot is stored";
    for (int i = 0; i < 100; ++i) Drag(-100, 0);
    EXPECT_FLOAT_EQ(look->yaw, 90.0f);
}

TEST_F(CameraLookTest, PitchStaysBetweenMinus20And30) {
    Frame();
    Press();
    for (int i = 0; i < 30; ++i) Drag(0, -100);  // far down
    EXPECT_FLOAT_EQ(look->pitch, 30.0f);
    for (int i = 0; i < 60; ++i) Drag(0, 100);  // far up
    EXPECT_FLOAT_EQ(look->pitch, -20.0f);
    Drag(0, -10);
    EXPECT_FLOAT_EQ(look->pitch, -19.5f);
}

TEST_F(CameraLookTest, WithoutTheButtonMovementDoesNotTurn) {
    Frame();
    Drag(300, 200);
    Drag(-50, 10);
    EXPECT_FLOAT_EQ(look->yaw, 180.0f);
    EXPECT_FLOAT_EQ(look->pitch, 0.0f);
    Press();
    Drag(10, 0);
    Release();
    Drag(500, 0);
    EXPECT_FLOAT_EQ(look->yaw, 180.5f);
}

TEST_F(CameraLookTest, PointerPathRewritesTheRotationEveryFrame) {
    Frame();
    view->transform().SetRotation(Quaternion::Euler(0, 90, 45));
    Frame();
    EXPECT_EQ(view->transform().rotation(), Quaternion::Euler(0, 180, 0));
}

TEST_F(CameraLookTest, TouchPathTurnsOnlyWhileTheFirstFingerMoves) {
    GameManager::isTesting = false;
    Frame();
    // No touch: look with factor 0, which still writes the rotation.
    view->transform().SetRotation(Quaternion::Euler(0, 0, 0));
    Frame();
    EXPECT_EQ(view->transform().rotation(), Quaternion::Euler(0, 180, 0));

    input().QueueTouchDown(0, {500, 500});
    Frame();  // beginning: untouched
    input().QueueTouchMove(0, {540, 500});
    Frame();  // moving: Mouse X = 4, yaw += 2
    EXPECT_FLOAT_EQ(look->yaw, 182.0f);

    // A resting finger neither turns the view nor rewrites its rotation.
    Quaternion odd = Quaternion::Euler(5, 100, 0);
    view->transform().SetRotation(odd);
    Frame();
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(view->transform().rotation(), odd);
    EXPECT_FLOAT_EQ(look->yaw, 182.0f);

    // Ending: untouched too.
    input().QueueTouchUp(0, {540, 500});
    Frame();
    EXPECT_EQ(view->transform().rotation(), odd);
    // Gone: factor 0 again, the rotation comes back.
    Frame();
    EXPECT_EQ(view->transform().rotation(), Quaternion::Euler(0, 182, 0));
}

TEST_F(CameraLookTest, TouchPathIgnoresTheMouseButton) {
    GameManager::isTesting = false;
    Frame();
    Press();
    Drag(100, 0);
    EXPECT_FLOAT_EQ(look->yaw, 180.0f) << "with no touch the factor is 0";
}

TEST_F(CameraLookTest, SensitivityFromTheScene) {
    look->sensitivity = 2;
    Frame();
    Press();
    Drag(10, 0);
    EXPECT_FLOAT_EQ(look->yaw, 182.0f);
}

TEST(SkyBoxTest, SpinsAboutWorldUpThroughItsOwnPosition) {
    World world;
    GameObject& sky = world.CreateObject("sky");
    sky.transform().SetPosition({3, 4, 5});
    sky.transform().SetRotation(Quaternion::Euler(20, 0, 0));
    auto& spin = sky.AddComponent<SkyBox>();
    spin.spinSpeed = 6;
    world.RunFrames(60, 1.0 / 60);  // one second: 6 degrees
    EXPECT_EQ(sky.transform().position(), Vector3(3, 4, 5));
    EXPECT_EQ(sky.transform().rotation(),
              Quaternion::AngleAxis(6, Vector3::up()) * Quaternion::Euler(20, 0, 0));
    Vector3 e = sky.transform().eulerAngles();
    EXPECT_NEAR(e.y, 6.0f, 1e-3f);
    EXPECT_NEAR(e.x, 20.0f, 1e-3f);
}

TEST(SkyBoxTest, StandsStillWhenTimeDoes) {
    World world;
    GameObject& sky = world.CreateObject("sky");
    auto& spin = sky.AddComponent<SkyBox>();
    spin.spinSpeed = 90;
    world.clock.timeScale = 0;
    world.RunFrames(10);
    EXPECT_EQ(sky.transform().rotation(), Quaternion::identity());
}

}  // namespace
}  // namespace zapper::testing
