#pragma once
// A small level for the robot tests: physics and media modules, the event
// hub, the game's sound player, the roster, a floor whose top is at y = 0 and
// a player standing on it at the origin. Robots come from the game's own
// templates, with fields overridden per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventController.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zapper::testing {

// Counts the hub's events.
class EventProbe : public Component {
    ZAPPER_COMPONENT(EventProbe, Component)
  public:
    int clear = 0;
    int lose = 0;
    int enterBoss = 0;
    void OnClear() { ++clear; }
    void OnLose() { ++lose; }
    void OnEnterBoss() { ++enterBoss; }
    void Listen(EventController& hub);
};

class RobotWorld : public ::testing::Test {
  protected:
    RobotWorld();
    ~RobotWorld() override;

    // A copy of the template `kind` ("TvNormal", "TvFly", ...) at `position`,
    // with `fields` set on its robot component before it wakes. Its start
    // step runs at the next frame.
    template <class T = TvNormal>
    T& Spawn(const std::string& kind, Vector3 position, Json fields = Json::object()) {
        GameObject* object = SpawnObject(kind, position, std::move(fields));
        T* robot = object ? object->GetComponent<T>() : nullptr;
        if (!robot) throw std::runtime_error("no " + kind + " robot made");
        return *robot;
    }
    GameObject* SpawnObject(const std::string& kind, Vector3 position, Json fields);

    // The sound names started since the last call (or since set-up).
    std::vector<std::string> Played();
    // The source of the sound player's entry of that name.
    static AudioSource& SoundSource(const std::string& name);
    // The name of the face the robot shows, or "" for none.
    static std::string FaceOf(const TvNormal& robot);
    // Runs frames until `done` holds or `limit` frames have passed; the count run.
    template <class Done>
    int RunUntil(Done done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            world.Frame(1.0 / 60.0);
        }
        return limit;
    }

    World world;
    SilentAudioBackend* backend = nullptr;
    EventController* hub = nullptr;
    EnemyController* roster = nullptr;
    EventProbe* events = nullptr;
    GameObject* player = nullptr;

  private:
    int spawned_ = 0;
};

}  // namespace zapper::testing
