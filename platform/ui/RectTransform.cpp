/*
 * Gives code access to an element's placement. The position is stored in the object's transform,
 * not in this component, while rectangles, screen corners and the drawing canvas come from the
 * shared layout helpers.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/detail/UILayout.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(RectTransform, [](FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
});

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector3 p = transform().localPosition();
    // Passes the old z back, so moving the element in its plane does not reset it.
    transform().SetLocalPosition({position.x, position.y, p.z});
}

Rect RectTransform::rect() const {
    return detail::LocalRectOf(gameObject());
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Affine2D map;
    Rect r;
    if (!detail::ScreenMapOf(gameObject(), map, r)) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    // Corners are mapped one by one, so a rotated element yields its turned outline, not an
    // upright bounding box.
    out[0] = map.Apply({r.x, r.y});
    out[1] = map.Apply({r.x, r.y + r.height});
    out[2] = map.Apply({r.x + r.width, r.y + r.height});
    out[3] = map.Apply({r.x + r.width, r.y});
}

Canvas* RectTransform::canvas() const {
    return detail::DrawingCanvasOf(gameObject());
}

}  // namespace zapper
