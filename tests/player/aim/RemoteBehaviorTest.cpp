/*
 * Checks when a remote's buttons answer taps: after they are enabled, from the start in testing
 * mode, and under a second remote. The constructor prepares the world and camera, and each test
 * then calls Build, which must come first because it fills the button and remote pointers the
 * helpers dereference. Taps go through the input queue at the button's projected screen position,
 * and the static vibration count tells whether one registered.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/services/Vibration.h"
#include "player/RemoteBehavior.h"
#include "powers/MuteButton.h"
#include "powers/OnOffButton.h"

namespace zapper {
namespace {

// A camera looking down +z at two buttons of a remote; nothing is aimed, so a
// tap that registers shows only as the on/off button's feedback (it always
// vibrates and plays its clip).
class RemoteBehaviorTest : public ::testing::Test {
  protected:
    RemoteBehaviorTest() {
        // The count is static, so it would otherwise carry over from earlier tests.
        Device::ResetVibrationCount();
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
        input = world.GetModule<InputModule>();
        GameObject& cam = world.CreateObject("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
    }

    // Creates the buttons before the remote and ends with one frame, after which the remote has
    // collected them and set their colliders.
    void Build(bool testing) {
        onOff = &Button<OnOffButton>("OnOff", {-0.5f, 0, 3});
        onOff->numCanPress = 3;
        onOff->isVibratAble = true;
        mute = &Button<MuteButton>("Mute", {0.5f, 0, 3});
        GameObject& o = world.CreateObject("Remote");
        auto& ani = o.AddComponent<Animation>();
        // The clip has to outlast the three frames of a tap, since a test asks afterwards whether
        // it is still playing.
        ani.AddClip({"OnOff", 0.25f, false});
        ani.AddClip({"Mute", 0.25f, false});
        remote = &o.AddComponent<RemoteBehavior>();
        // Set after the component is added but before the first frame, so the remote can act on it
        // only from that frame on.
        remote->isTesting = testing;
        world.RunFrames(1);
    }
    template <class T>
    T& Button(const char* name, Vector3 at) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale({0.3f, 0.3f, 0.1f});
        o.AddComponent<MeshCollider>();
        return o.AddComponent<T>();
    }
    // A tap on the button through the engine: pointer there, press, release.
    bool TapRegisters(Component& button) {
        // Comparing with the count before the tap lets one test call this repeatedly. It suits the
        // on/off button, whose feedback does not depend on anything being aimed.
        const int before = Device::VibrationCount();
        Vector3 p = camera->WorldToScreenPoint(button.transform().position());
        input->QueueTap({p.x, p.y});
        world.RunFrames(3);
        return Device::VibrationCount() > before;
    }
    bool CollidersOn() const {
        return onOff->GetComponent<MeshCollider>()->enabled() &&
               mute->GetComponent<MeshCollider>()->enabled();
    }
    // Not the negation of CollidersOn: with one collider on and the other off, both return false,
    // so a half-switched remote fails either check.
    bool CollidersOff() const {
        return !onOff->GetComponent<MeshCollider>()->enabled() &&
               !mute->GetComponent<MeshCollider>()->enabled();
    }

    World world;
    InputModule* input = nullptr;
    Camera* camera = nullptr;
    OnOffButton* onOff = nullptr;
    MuteButton* mute = nullptr;
    RemoteBehavior* remote = nullptr;
};

TEST_F(RemoteBehaviorTest, ButtonsIgnoreTapsUntilPlayEnablesThemAndAgainOnceDisabled) {
    Build(false);
    EXPECT_EQ(RemoteBehavior::intance.Get(), remote);
    ASSERT_EQ(remote->buttons.size(), 2u);
    // The list follows the order in which Build created the buttons.
    EXPECT_EQ(remote->buttons[0].Get(), onOff);
    EXPECT_EQ(remote->buttons[1].Get(), mute);
    EXPECT_EQ(remote->ani.Get(), remote->GetComponent<Animation>());
    EXPECT_TRUE(CollidersOff());
    EXPECT_FALSE(TapRegisters(*onOff));

    remote->EnableButtons();
    EXPECT_TRUE(CollidersOn());
    EXPECT_TRUE(TapRegisters(*onOff));
    EXPECT_TRUE(remote->ani->IsPlaying("OnOff"));

    remote->DisableButtons();
    EXPECT_TRUE(CollidersOff());
    EXPECT_FALSE(TapRegisters(*onOff));
}

TEST_F(RemoteBehaviorTest, InTestingModeButtonsAnswerTapsFromTheStart) {
    Build(true);
    EXPECT_TRUE(CollidersOn());
    EXPECT_TRUE(TapRegisters(*onOff));
}

TEST_F(RemoteBehaviorTest, ANewRemoteReplacesTheInstanceAndKnowsTheButtonsOfItsScene) {
    Build(true);
    GameObject& o = world.CreateObject("Second Remote");
    auto& second = o.AddComponent<RemoteBehavior>();
    // Checked before any frame runs: adding the component is enough to replace the instance, while
    // the button list is checked only after a frame.
    EXPECT_EQ(RemoteBehavior::intance.Get(), &second);
    world.RunFrames(1);
    EXPECT_EQ(second.buttons.size(), 2u);
    // Without a player of its own the second remote plays no clip, but the
    // buttons still find it.
    EXPECT_EQ(second.ani.Get(), nullptr);
    // Both remotes share the same two buttons. The first, in testing mode, had left the colliders
    // on; the second, whose isTesting is not set here, turns them off when it starts.
    EXPECT_TRUE(CollidersOff());
}

}  // namespace
}  // namespace zapper
