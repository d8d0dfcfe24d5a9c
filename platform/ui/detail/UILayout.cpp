/*
 * Works out where an object lies on its canvas and on the screen. PlaceInParent does one
 * parent-to-child step; LocalRectOf and ScreenMapOf recurse up to the canvas root and apply that
 * step on the way back down. Nothing is cached, so a result holds only until a transform in the
 * chain changes.
 */
#include "platform/ui/detail/UILayout.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace zapper::detail {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Canvas* DrawingCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Does not stop at the first canvas: one found higher up replaces it.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetEnabledComponent<Canvas>()) found = c;
    return found;
}

bool IsCanvasRoot(const GameObject& object) {
    Canvas* c = DrawingCanvasOf(object);
    return c && &c->gameObject() == &object;
}

Rect CanvasRect(const Canvas& canvas) {
    return canvas.rect();
}

Affine2D CanvasToScreenMap(const Canvas& canvas) {
    float s = canvas.scaleFactor();
    // Canvas origin is the screen centre: on a 1000 by 500 screen at scale 2, (10, 0) maps to
    // (520, 250).
    return {s, 0, 0, s, float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f};
}

Affine2D PlaceInParent(const GameObject& child, const Rect& parentRect, Rect& childRect) {
    // Without a RectTransform the child fills its parent, pivoted at the centre.
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
    }
    const Transform& tr = child.transform();
    Vector2 lo = parentRect.min() + Mul(parentRect.size(), anchorMin);
    Vector2 hi = parentRect.min() + Mul(parentRect.size(), anchorMax);
    // In a parent 100 wide, anchors 0 and 1 with a size delta of -20 give 80; equal anchors give
    // the size delta alone.
    Vector2 size = (hi - lo) + sizeDelta;
    Vector2 reference = lo + Mul(hi - lo, pivot);
    Vector3 p = tr.localPosition();
    Vector2 origin = reference + Vector2{p.x, p.y};
    // The pivot lies at the origin of this rectangle, so the rotation and scale below act about
    // it.
    childRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    Affine2D map = Affine2D::Translation(origin);
    Quaternion q = tr.localRotation();
    if (q.x != 0 || q.y != 0 || q.z != 0) map = map * Affine2D::RotationDegrees(q.EulerAngles().z);
    Vector3 s = tr.localScale();
    if (s.x != 1 || s.y != 1) map = map * Affine2D::Scale({s.x, s.y});
    return map;
}

Rect LocalRectOf(const GameObject& object) {
    if (const Canvas* c = object.GetEnabledComponent<Canvas>(); c && IsCanvasRoot(object))
        return CanvasRect(*c);
    const Transform* parent = object.transform().parent();
    if (!parent) {
        Vector2 pivot{0.5f, 0.5f}, size{0, 0};
        if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
            pivot = rt->pivot;
            size = rt->sizeDelta;
        }
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    Rect parentRect = LocalRectOf(parent->gameObject());
    Rect rect;
    PlaceInParent(object, parentRect, rect);
    return rect;
}

bool ScreenMapOf(const GameObject& object, Affine2D& map, Rect& rect) {
    Canvas* canvas = DrawingCanvasOf(object);
    if (!canvas) return false;
    if (&canvas->gameObject() == &object) {
        map = CanvasToScreenMap(*canvas);
        rect = CanvasRect(*canvas);
        return true;
    }
    Affine2D parentMap;
    Rect parentRect;
    // The parent exists: the canvas was found, and not on this object, so it must be above.
    if (!ScreenMapOf(object.transform().parent()->gameObject(), parentMap, parentRect))
        return false;
    map = parentMap * PlaceInParent(object, parentRect, rect);
    return true;
}

}  // namespace zapper::detail
