#pragma once
// Taps on colliders (frame phase 3). When the main pointer goes down (mouse
// button 0, or the first finger), a ray from the main camera through the
// pointer finds the nearest collider (objects in front block those behind;
// triggers count unless Physics::queriesHitTriggers is off; the Ignore Raycast
// layer and layers outside the camera's culling mask do not). Every enabled
// component of that collider's object then gets OnMouseDown. Inactive objects
// and disabled colliders are not in the physics world, so they get no taps.
// A press that the world's tap filter claims (the interface drawn over the
// world, see TapFilter.h) reaches no collider.
#include "platform/core/EngineModule.h"

namespace zapper {

class TapModule final : public EngineModule {
  public:
    void Taps(World& world) override;
};

}  // namespace zapper
