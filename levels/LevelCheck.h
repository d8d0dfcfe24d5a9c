#pragma once
// The checks every level scene must pass, hand-made or generated: the
// objects the game needs once each, a path with waypoints, room entries and
// robots whose room numbers the path reaches and who stand ahead of the
// player's view, known tags and layers, templates that exist, robot kinds
// that match their classes, and something to beat (a hostile robot or a
// boss). Each fault is one line naming the scene and the object.
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace zapper {
class Content;
}

namespace zapper::levels {

std::vector<std::string> CheckLevelScene(const std::string& sceneName, const Json& scene,
                                         Content& content);

}  // namespace zapper::levels
