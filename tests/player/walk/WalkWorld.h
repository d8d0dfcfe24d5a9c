#pragma once
// A level for the walk tests: physics and media modules, the event hub, the
// game's sound player, the roster, a floor whose top is at y = 0, a path
// built per test and the game's player template standing on the floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventController.h"
#include "enemies/EnemyController.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerBehavior.h"

namespace zapper::testing {

struct PathPoint {
    Vector3 position;
    bool checkPoint = false;
};

class WalkWorld : public ::testing::Test {
  protected:
    WalkWorld();
    ~WalkWorld() override;

    // The path object tagged "Path" with one child per point, in order.
    void MakePath(const std::vector<PathPoint>& points);
    // The player from the game's template at `position`, with `fields` set on
    // its PlayerBehavior. Its start step runs at the next frame.
    PlayerBehavior& MakePlayer(Vector3 position, Json fields = Json::object());
    // A ground robot of `room` with `fields` set on it.
    GameObject& MakeRobot(int room, Vector3 position, Json fields = Json::object());
    Vector3 Position() const { return walker->transform().position(); }

    World world;
    SilentAudioBackend* backend = nullptr;
    EventController* hub = nullptr;
    EnemyController* roster = nullptr;
    PlayerBehavior* walker = nullptr;

  private:
    int made_ = 0;
};

}  // namespace zapper::testing
