#pragma once
// Builds objects from content JSON. They are made asleep; callers wake them
// with World::ReleaseWake (or discard them if building failed).
//
// Scene file:    { "objects": [ object, ... ] }
// Template file: one object.
// Object:        { "name": "Robot", "tag": "Enemy", "layer": "Enemy", "active": true,
//                  "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//                  "scale": [x, y, z],
//                  "components": [ { "type": "TvNormal", "enabled": true, "speed": 1.5 } ],
//                  "children": [ object, ... ] }
// An object may instead start from a template, "template": "NAME"; its other
// keys then override the template's (a component of a type the template has
// gets its fields set, any other is added).
//
// Handle fields hold object paths: in a scene from the scene's roots
// ("Path/Point 2"), in a template from the template's root ("" is the root
// itself, "Head/Face" a descendant).
#include <string_view>
#include <vector>

namespace zapper {

class World;
class GameObject;

// Both throw ContentError naming the file, the object and the field.
void BuildScene(World& world, std::string_view sceneName, std::vector<GameObject*>& built);
GameObject* BuildTemplateInstance(World& world, std::string_view templateName,
                                  std::vector<GameObject*>& built);

}  // namespace zapper
