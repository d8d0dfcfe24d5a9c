#pragma once
// A room for the powers: a floor, the player at the origin, the sound player,
// and the game's remote (its beam switched off, so each test says what the
// beam marks), facing -z as it does in a level. Robots come from the robot
// templates and stand on the floor in front of the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "enemies/TvNormal.h"
#include "platform/animation/Animation.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Vibration.h"
#include "player/RayBehavior.h"
#include "player/RemoteBehavior.h"
#include "powers/Button.h"
#include "ui/VibrationInput.h"

namespace zapper::testing {

class PowersTest : public ::testing::Test {
  protected:
    PowersTest() {
        GameManager::levelIndex = 1;
        VibrationInput::isVibrat = false;
        Device::ResetVibrationCount();
        Random::InitState(7);
        AddMediaModules(world);
        AddPhysicsAndInputModules(world);
        audio = SilentAudioBackend::Of(world);
        world.Instantiate("AudioManager");
        GameObject* floor = world.Instantiate("Floor", {0, -0.5f, -10}, Quaternion::identity());
        floor->transform().SetLocalScale({40, 1, 40});
        GameObject& player = world.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({0, 1, 0});
        remote = world.Instantiate("Remote", {0.17f, 1.3f, -0.85f}, Quaternion::Euler(0, 180, 0));
        beam = remote->GetComponentInChildren<RayBehavior>();
        beam->SetEnabled(false);
        world.RunFrames(1);
    }

    // The remote's button of that name, as its power class.
    template <class T>
    T& Get(const char* name) {
        Transform* t = remote->transform().Find(name);
        EXPECT_NE(t, nullptr) << name;
        T* b = t ? t->gameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }

    // A robot from its template with a starting mood, after its first frame.
    GameObject& Robot(const char* kind, Vector3 at, Status mood = Status::Enemy, int room = 1) {
        GameObject* o = world.Instantiate(kind, at, Quaternion::identity());
        EXPECT_NE(o, nullptr) << kind;
        auto* tv = o->GetComponent<TvNormal>();
        tv->status = mood;
        tv->roomId = room;
        world.RunFrames(1);
        return *o;
    }
    static TvNormal& Tv(GameObject& robot) { return *robot.GetComponent<TvNormal>(); }

    // What the beam marks, as a physics pass would have recorded it.
    void Aim(GameObject& robot) {
        beam->isHit = true;
        beam->hitInfo.colliderRef = robot.GetComponent<Collider>();
    }
    void AimAtNothing() { beam->isHit = false; }

    // The engine's tap on the button.
    void Tap(Button& button) {
        audio->ClearEvents();
        vibrationsBefore = Device::VibrationCount();
        button.OnMouseDown();
    }
    // Sounds started since the last tap, by name.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const AudioEvent& e : audio->events())
            if (e.kind == AudioEvent::Kind::Play) names.push_back(e.clip);
        return names;
    }
    bool PlayedSound(const std::string& name) const {
        auto p = Played();
        return std::find(p.begin(), p.end(), name) != p.end();
    }
    int Vibrations() const { return Device::VibrationCount() - vibrationsBefore; }
    bool ClipPlaying(const char* name) const {
        return remote->GetComponent<Animation>()->IsPlaying(name);
    }
    static std::string ShaderOf(Button& button) {
        const Shader* s = button.GetComponent<MeshRenderer>()->material().shader;
        return s ? s->name() : "none";
    }
    // Steps whole physics steps of game time.
    void Seconds(float s) { world.RunFrames(int(s / 0.02f + 0.5f), 0.02); }

    World world;
    SilentAudioBackend* audio = nullptr;
    GameObject* remote = nullptr;
    RayBehavior* beam = nullptr;
    int vibrationsBefore = 0;
};

}  // namespace zapper::testing
