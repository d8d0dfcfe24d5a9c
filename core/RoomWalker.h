#pragma once
// What the robots know of the walking player: the room it stands in, which
// decides whether a summoner of that room may summon. The walk itself belongs
// to the player, above the robots.
#include "platform/core/Component.h"

namespace zapper {

class RoomWalker : public Component {
    ZAPPER_COMPONENT(RoomWalker, Component)
  public:
    virtual int RoomIn() const = 0;
};

}  // namespace zapper
