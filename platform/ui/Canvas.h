#pragma once
// The root of a screen-space interface. Everything below the canvas object
// is laid out in canvas units: the reference resolution (1080 × 1920) scaled
// to the screen the way phones do it, keeping the width (match 0), the height
// (match 1) or a blend between them (the scale is interpolated in log space,
// so 0.5 treats a screen twice as wide and half as tall as unscaled), or
// expanding (the largest scale that keeps the whole reference on the screen,
// so the canvas is at least the reference in both directions).
//
// - The canvas spans the whole screen: its size in canvas units is the
//   screen's size divided by the scale factor. Its own transform is ignored.
// - With `fitSafeArea` the canvas's own rectangle, which its children are
//   laid out in, is the screen's safe area (Screen.h) instead: controls
//   anchored to an edge stay clear of notches and home bars. Children that
//   should reach the screen's edges (a shade) extend past it themselves.
// - Canvases draw in `sortingOrder`, then in the order they were enabled;
//   a later canvas is on top, for drawing and for taps.
// - A canvas below another canvas's object is an ordinary element of it.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace zapper {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array names{"MatchWidthOrHeight", "Expand"};
};

class Canvas : public Component {
    ZAPPER_COMPONENT(Canvas, Component)
  public:
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 keeps the width, 1 the height
    bool fitSafeArea = false;      // the canvas's rectangle is the safe area
    int sortingOrder = 0;

    // Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    // Width and height of the canvas's rectangle in canvas units, for the
    // current screen: the screen's, or its safe area's with fitSafeArea.
    Vector2 size() const;
    // The canvas's rectangle in canvas units from the screen's centre.
    Rect rect() const;
    // Screen pixels (bottom-left origin) to canvas units from the canvas's
    // bottom-left corner, and back.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // The scale factor of a screen, without a canvas (tests, tools).
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                float match);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zapper
