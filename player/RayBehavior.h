#pragma once
// The aiming beam from the remote's tip. Every physics step (unless the
// player is walking) it casts a ray and marks a robot of the player's current
// room: the powers act on what it records.
#include "platform/core/Component.h"
#include "platform/core/LayerSet.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"

namespace zapper {

class MeshRenderer;
class PlayerBehavior;

class RayBehavior : public Component {
    ZAPPER_COMPONENT(RayBehavior, Component)
  public:
    MaterialRef matDefaut;      // look while no robot of the current room is aimed at
    MaterialRef matHit;         // look while one is
    Ref<MeshRenderer> mesh;     // the beam's own renderer
    Ref<GameObject> remotePos;  // the ray's origin (its position) and direction (its forward)
    LayerSet layer;             // what the ray can hit: the robots' layer
    RaycastHit hitInfo;         // the last cast that hit something
    Ref<PlayerBehavior> player;
    bool isHit = false;  // a robot of the player's current room is marked
    // Shown on the marked robot while the beam marks one: its first child
    // is placed at the robot's feet (a ring), its second at the beam's end,
    // its third over the robot's head (a halo). Optional; the look only.
    Ref<GameObject> targetMark;
    static constexpr Vector3 kParked{0, -1000, 0};  // where the mark waits, world units

    void Start() override;
    void FixedUpdate() override { RaycastDetect(); }
    void LateUpdate() override { ShowMark(); }

  private:
    void RaycastDetect();
    void ShowMark();
};

}  // namespace zapper
