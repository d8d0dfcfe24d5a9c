#pragma once
// The rectangle of a user-interface element inside its parent's rectangle.
//
// - The anchors (anchorMin, anchorMax; 0..1 of the parent's rectangle) mark
//   a point or an area of the parent. The element's size is that area's size
//   plus `sizeDelta` (with both anchors at one point, `sizeDelta` is the size).
// - The element's pivot (0..1 of its own rectangle) sits at the anchors'
//   reference point (the anchor area's point at the pivot's fraction) moved
//   by the object's local position (x, y; z is ignored), in canvas units. So
//   position tweens move UI elements, and with centred anchors inside a
//   parent pivoted at its centre the local position is the offset from the
//   parent's centre.
// - The object's local scale (x, y) scales the element about its pivot, its
//   local rotation's z angle turns it about the pivot; both reach the children.
// - An object under a canvas without a RectTransform fills its parent's
//   rectangle (anchors 0..1, no size delta, pivot at the centre), moved and
//   scaled by its transform like any other element.
// - On the canvas object itself the rectangle is the canvas's (see Canvas.h)
//   and the fields here are ignored.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Canvas;

// A rectangle in canvas units: (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class RectTransform : public Component {
    ZAPPER_COMPONENT(RectTransform, Component)
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // The pivot's offset from the anchors' reference point: the local
    // position's x and y.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The element's rectangle in its own space, relative to its pivot, in
    // canvas units: x = -pivot.x × width, and so on. The canvas object's
    // rectangle is the canvas, pivoted at its centre.
    Rect rect() const;
    // The four corners in screen pixels: lower-left, upper-left, upper-right,
    // lower-right. All at (0, 0) when the object is under no canvas.
    void GetScreenCorners(Vector2 out[4]) const;
    // The canvas this element is drawn by, or null.
    Canvas* canvas() const;
};

}  // namespace zapper
