#pragma once
// Something a canvas draws: an image or a text. A graphic draws when its
// object is active under a canvas and the component is enabled; its colour
// is multiplied by the alpha of every canvas group above it.
//
// A graphic that is a raycast target takes the taps that land on its
// rectangle: the topmost one under the pointer wins, passes the press to the
// nearest button on its object or above it, and keeps the tap from reaching
// the world's colliders even when no button takes it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/AlphaTarget.h"

namespace zapper {

struct GraphicMesh;

class Graphic : public Component, public IAlphaTarget {
    ZAPPER_COMPONENT(Graphic, Component)
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Alpha tweens fade the colour's alpha.
    float alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // Appends this graphic's triangles for the element's rectangle (see
    // GraphicMesh.h); called by the canvas while it draws.
    virtual void Populate(GraphicMesh& mesh) const = 0;
};

}  // namespace zapper
