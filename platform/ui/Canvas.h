#pragma once
// The root of a screen-space interface. Everything below the canvas object
// is laid out in canvas units: the reference resolution (1080 × 1920) scaled
// to the screen the way phones do it, keeping the width (match 0), the height
// (match 1) or a blend between them (the scale is interpolated in log space,
// so 0.5 treats a screen twice as wide and half as tall as unscaled).
//
// - The canvas spans the whole screen: its size in canvas units is the
//   screen's size divided by the scale factor. Its own transform is ignored.
// - Canvases draw in `sortingOrder`, then in the order they were enabled;
//   a later canvas is on top, for drawing and for taps.
// - A canvas below another canvas's object is an ordinary element of it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Canvas : public Component {
    ZAPPER_COMPONENT(Canvas, Component)
  public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 keeps the width, 1 the height
    int sortingOrder = 0;

    // Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    // Width and height in canvas units, for the current screen size.
    Vector2 size() const;
    // Screen pixels (bottom-left origin) to canvas units from the canvas's
    // bottom-left corner, and back.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // The scale factor of a screen, without a canvas (tests, tools).
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zapper
