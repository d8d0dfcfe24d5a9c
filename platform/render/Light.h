#pragma once
// A directional light: parallel rays along its object's forward axis (+z),
// like the sun. "Standard" materials are lit by the first enabled light on
// an active object (in the order the lights were enabled) plus its ambient
// colour; "Unlit/Texture" ignores lights.
//
// Without any light the renderer uses its default: white light of intensity
// 1 falling steeply towards -z (the rotation Euler(50, 150, 0)), so a
// player who looks down -z along the path sees lit fronts, with an ambient
// of 0.4 grey.
//
// Scene fields: "color", "intensity", "ambient". For example
//   {"type": "Light", "color": [1, 0.95, 0.9, 1], "intensity": 1.1, "ambient": [0.35, 0.38, 0.45,
//   1]}
// on an object with "rotation": [50, 150, 0].
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Light final : public Component {
    ZAPPER_COMPONENT(Light, Component)
  public:
    Color color = Color::white();
    float intensity = 1;                 // multiplies color
    Color ambient{0.4f, 0.4f, 0.4f, 1};  // added to every lit surface, facing the light or not

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zapper
