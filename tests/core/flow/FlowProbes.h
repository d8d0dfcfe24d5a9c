#pragma once
// Test components that record what a level start did, and the small scene
// the flow tests play in.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace zapper::testing {

// Counts the start-game raises of its scene's hub, by the scene active at
// the raise. It subscribes in its creation step, so it sees raises made from
// any start step.
class StartEventProbe : public Component {
    ZAPPER_COMPONENT(StartEventProbe, Component)
  public:
    static std::map<std::string, int> raises;
    void Awake() override;
    void Raised();
};

// Counts its object's activations, by "SCENE/OBJECT".
class ShownProbe : public Component {
    ZAPPER_COMPONENT(ShownProbe, Component)
  public:
    static std::map<std::string, int> shown;
    void OnEnable() override;
};

// A hub, a StartEventProbe, an object named "Marker" and, with `ui`, a
// "Canvas" with the panel controller over its five panels: "Start" (down,
// with a ShownProbe), "GameOver", "ClearRoom", "InPlay" and "Internet" (up).
Json FlowScene(bool ui = true);

}  // namespace zapper::testing
