#pragma once
// The layout rules of RectTransform.h, shared by the element queries and
// the UI module's walk over a canvas.
#include "platform/ui/Affine2D.h"
#include "platform/ui/RectTransform.h"

namespace zapper {
class Canvas;
class GameObject;
}  // namespace zapper

namespace zapper::detail {

// The enabled canvas that draws `object`: the outermost enabled canvas on it
// or above it; null when there is none.
Canvas* DrawingCanvasOf(const GameObject& object);
// True when `object` carries the canvas that draws it.
bool IsCanvasRoot(const GameObject& object);

// The canvas's own rectangle (Canvas::rect) and its map to the screen.
Rect CanvasRect(const Canvas& canvas);
Affine2D CanvasToScreenMap(const Canvas& canvas);

// Places `child` inside its parent's rectangle: returns the map from the
// child's own space to the parent's, and sets the child's own rectangle.
Affine2D PlaceInParent(const GameObject& child, const Rect& parentRect, Rect& childRect);

// The object's own rectangle, following the rules up to its canvas (or, under
// no canvas, its size delta alone).
Rect LocalRectOf(const GameObject& object);
// The map from the object's own space to screen pixels; false under no canvas.
bool ScreenMapOf(const GameObject& object, Affine2D& map, Rect& rect);

}  // namespace zapper::detail
