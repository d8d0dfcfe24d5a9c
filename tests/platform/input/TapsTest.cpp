// Taps on colliders through the main camera, and the camera's rays.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace zapper::testing {
namespace {

// Sends presses at screen points into a world of box colliders and counts the OnMouseDown calls
// that come out. The fixture sets up a portrait screen, the modules and a camera tagged
// MainCamera; Target() puts a collider and a counter on one object, and Tap() queues the press and
// runs the frames that deliver it. The camera tests check both directions of the mapping that taps
// depend on, from pixel to ray and from world point to pixel.
class TapCounter : public Component {
    ZAPPER_COMPONENT(TapCounter, Component)
  public:
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};
ZAPPER_DEFINE_COMPONENT(TapCounter);

class TapsTest : public ::testing::Test {
  protected:
    TapsTest() {
        // The screen size is static and outlives a test, so each test sets it again before the
        // camera's aspect is read.
        Screen::SetResolution(1080, 1920);
        AddPhysicsAndInputModules(world);
        GameObject& cam = world.CreateObject("camera");
        // Camera::main() goes by this tag; without it no tap reaches a collider.
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
    }
    InputModule& input() { return *world.GetModule<InputModule>(); }

    // A 1×1 box straight ahead of the camera (which looks along +z).
    TapCounter& Target(const std::string& name, float z, float x = 0) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition({x, 0, z});
        // A collider alone is enough to be tapped; no Rigidbody is added.
        o.AddComponent<BoxCollider>();
        return o.AddComponent<TapCounter>();
    }
    // Presses and releases at a screen point; the pointer moves there a frame earlier.
    void Tap(Vector2 at) {
        input().QueueTap(at);
        // Three frames let the move, the press and the release all come due before the caller
        // checks its counters.
        for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
    }
    // Half of the 1080 by 1920 set in the constructor, where the camera's straight-ahead ray
    // passes.
    Vector2 Centre() const { return {540, 960}; }

    World world;
    // Set in the constructor and usable as long as the camera object in the world exists.
    Camera* camera = nullptr;
};

TEST_F(TapsTest, NearestColliderUnderThePointerGetsTheTap) {
    auto& front = Target("front", 5);
    auto& back = Target("back", 10);
    Tap(Centre());
    EXPECT_EQ(front.taps, 1);
    EXPECT_EQ(back.taps, 0) << "objects in front block";
    // Off to the side: nothing there.
    Tap({0, 0});
    // Still 1 from the first tap; the counter is never reset.
    EXPECT_EQ(front.taps, 1);
}

TEST_F(TapsTest, InactiveObjectsAndDisabledCollidersGetNoTapsAndDoNotBlock) {
    auto& front = Target("front", 5);
    auto& middle = Target("middle", 8);
    auto& back = Target("back", 11);
    // The two nearer boxes are taken out in different ways, one by its object and one by its
    // collider. The tap must pass both to reach the third.
    front.gameObject().SetActive(false);
    middle.gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    Tap(Centre());
    EXPECT_EQ(front.taps, 0);
    EXPECT_EQ(middle.taps, 0);
    EXPECT_EQ(back.taps, 1);
}

TEST_F(TapsTest, DisabledComponentsGetNoTap) {
    auto& t = Target("t", 5);
    // Two counters on one object share its collider, so a single hit could reach both; only the
    // enabled one counts it.
    auto& second = t.gameObject().AddComponent<TapCounter>();
    t.SetEnabled(false);
    Tap(Centre());
    EXPECT_EQ(t.taps, 0);
    EXPECT_EQ(second.taps, 1);
}

TEST_F(TapsTest, TouchTapsToo) {
    auto& t = Target("t", 5);
    input().QueueTouchDown(3, Centre());
    // The delay of 1 puts the release a frame after the press.
    input().QueueTouchUp(3, Centre(), 1);
    world.RunFrames(3);
    EXPECT_EQ(t.taps, 1);
}

TEST_F(TapsTest, OnlyWhenTheButtonGoesDown) {
    auto& t = Target("t", 5);
    input().QueueMouseMove(Centre());
    // The press comes a frame after the move, when the pointer is already over the box.
    input().QueueMouseDown(0, 1);
    world.RunFrames(10);  // held for many frames: one tap
    EXPECT_EQ(t.taps, 1);
}

TEST_F(TapsTest, NeedsAMainCamera) {
    auto& t = Target("t", 5);
    camera->gameObject().SetTag("Untagged");
    Tap(Centre());
    EXPECT_EQ(t.taps, 0);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag alone is not enough: with it back in place, a disabled camera is still not the main
    // one.
    camera->gameObject().SetTag("MainCamera");
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(TapsTest, CameraRaysFollowFieldOfViewAndAspect) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    Ray centre = camera->ScreenPointToRay({540, 960, 0});
    EXPECT_EQ(centre.direction, Vector3::forward());
    EXPECT_NEAR(centre.origin.z, camera->nearClipPlane, 1e-5f);
    // The top edge is half the vertical field of view up.
    Ray top = camera->ScreenPointToRay({540, 1920, 0});
    // The angle between the ray and the forward axis, in degrees; 30 is half of a 60 degree
    // vertical field of view.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * Mathf::Rad2Deg, 30.0f, 1e-3f);
    Ray right = camera->ScreenPointToRay({1080, 960, 0});
    float tanHalf = std::tan(30 * Mathf::Deg2Rad);
    // The field of view is vertical, so the horizontal slope is scaled by the aspect: tan 30
    // degrees is about 0.577, times 0.5625 gives about 0.325.
    EXPECT_NEAR(right.direction.x / right.direction.z, tanHalf * camera->aspect(), 1e-5f);
    // Turned to face -z, right on the screen is -x in the world.
    camera->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Ray turned = camera->ScreenPointToRay({1080, 960, 0});
    EXPECT_LT(turned.direction.x, 0.0f);
    EXPECT_LT(turned.direction.z, 0.0f);
    // WorldToScreenPoint undoes it.
    Vector3 world = camera->transform().position() + turned.direction * 7;
    // The point lies on the ray through pixel (1080, 960), so projecting it must give that pixel
    // back, whatever its distance.
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 1080, 1e-2f);
    EXPECT_NEAR(screen.y, 960, 1e-2f);
    EXPECT_NEAR(screen.z, 7 * -turned.direction.z, 1e-3f);  // depth along the camera's forward (-z)
}

TEST_F(TapsTest, ScreenSizeIsSettable) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(800, 600);
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    // An aspect set by hand takes the place of the one worked out from the screen size.
    camera->SetAspect(2);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // Puts the static size back to its default, so that 800 by 600 does not carry over to later
    // tests.
    Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(TapsTest, TapThroughATurnedCameraHitsWhatItShows) {
    camera->transform().SetPosition({0, 1.5f, 0});
    // A yaw of 200 degrees faces -z and a little towards -x, where the box stands; the 10 degrees
    // of pitch and the raised camera make the mapping depend on all three axes.
    camera->transform().SetRotation(Quaternion::Euler(10, 200, 0));
    auto& t = Target("t", -6, -2);
    // Target() places boxes at y = 0, so the height is set afterwards.
    t.transform().SetPosition({-2, 0.5f, -6});
    Vector3 onScreen = camera->WorldToScreenPoint(t.transform().position());
    // A positive z means the box is in front of the camera; otherwise the pixel would not stand
    // for something the camera shows.
    ASSERT_GT(onScreen.z, 0.0f);
    Tap({onScreen.x, onScreen.y});
    EXPECT_EQ(t.taps, 1);
}

}  // namespace
}  // namespace zapper::testing
