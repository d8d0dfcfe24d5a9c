#pragma once
// Carries the player through a level. The player does not steer: it walks
// from waypoint to waypoint (the children of the object tagged "Path", in
// order) with a small hop on every grounded step, and stops at each waypoint
// tagged "CheckPoint", the entry of the next room. There the robots of the
// room left behind are removed and those of the new room woken; the player
// stands until the roster reports the room clear, waits `delayTime` and walks
// on. At the last waypoint the walk ends for good.
#include <vector>

#include "core/RoomWalker.h"
#include "platform/core/Component.h"
#include "platform/physics/CharacterController.h"

namespace zapper {

class PlayerBehavior : public RoomWalker {
    ZAPPER_COMPONENT(PlayerBehavior, RoomWalker)
  public:
    Ref<CharacterController> controller;  // this object's own
    float moveSpeed = 5;                  // units per second
    Ref<GameObject> pathHolder;           // the object tagged "Path"
    std::vector<Vector3> waypoints;       // its children's positions at the player's height
    int targetWaypointIndex = 0;          // the waypoint being walked to
    float waitTime = 0.2f;                // seconds of pause at every waypoint reached
    bool isMoving = false;                // the walk routine runs (pauses included)
    float delayTime = 0;                  // seconds to wait once a room is clear
    float timer = 0;                      // seconds counted while the room is clear
    float jumpForce = 3;                  // upward speed given on every grounded step
    float ySpeed = 0;                     // current vertical speed
    int idRoomIn = 1;                     // the room the player is in

    int RoomIn() const override { return idRoomIn; }
    void Start() override;
    void Update() override;

  private:
    Routine FollowPath(std::vector<Vector3> points);
    void EnterTheRoom();
    void Movement(Vector3 target);
    void GameLose();
    bool IsCheckPoint(int index) const;
};

}  // namespace zapper
