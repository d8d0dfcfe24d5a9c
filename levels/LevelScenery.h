#pragma once
// The look of a generated level, laid out from its plan the way the
// hand-made levels are: sun and sky, a tiled floor and side walls for each
// room, a wall with a doorway where the path enters the next room, and a
// dash on the floor every 1.5 units along the path. None of it has a
// collider, a tag or a layer, so play is the same with or without it.
#include "levels/LevelPlan.h"
#include "platform/core/Fields.h"

namespace zapper::levels {

// The objects to add to the scene; `backZ` (tenths) is where the last room
// ends, behind everything that stands in it.
Json SceneryFromPlan(const LevelPlan& plan, int backZ);

}  // namespace zapper::levels
