#include "platform/ui/Image.h"

#include <cmath>

#include "platform/ui/GraphicMesh.h"
#include "platform/ui/detail/AccessorField.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Image, [](FieldList<Image>& f) {
    f.Field("sprite", &Image::sprite);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    detail::AccessorField(f, "fillAmount", &Image::fillAmount, &Image::SetFillAmount);
});

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0 ? Mathf::Clamp01(amount) : 0;  // NaN reads as 0
}

namespace {

// Texture coordinates of an own-space point of the rectangle (v = 0 at the top).
Vector2 UvAt(const Rect& r, Vector2 p) {
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height != 0 ? 1 - (p.y - r.y) / r.height : 0;
    return {u, v};
}

// Where a ray from the rectangle's centre at `deg` leaves it.
Vector2 EdgePoint(const Rect& r, float deg) {
    float rad = deg * Mathf::Deg2Rad;
    float dx = Mathf::Cos(rad), dy = Mathf::Sin(rad);
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float t = INFINITY;
    if (std::fabs(dx) > 1e-6f) t = std::fmin(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::fmin(t, hh / std::fabs(dy));
    if (!std::isfinite(t)) t = 0;
    Vector2 c = r.center();
    return {c.x + dx * t, c.y + dy * t};
}

// Keeps `kept` of the span [lo, hi] along one axis, measured from its high
// end when `fromHigh`, from its low end otherwise.
void CutAlongAxis(float& lo, float& hi, float kept, bool fromHigh) {
    if (fromHigh)
        lo = hi - kept;
    else
        hi = lo + kept;
}

void RadialFill(const Image& image, GraphicMesh& mesh, const Texture* texture, Color color) {
    const Rect& r = mesh.rect;
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kOriginAngle[image.fillOrigin & 3];
    float sweep = 360 * image.fillAmount();
    float dir = image.fillClockwise ? -1.0f : 1.0f;

    // Angles of the corners seen from the centre, counter-clockwise from +x.
    float ca = Mathf::Atan2(r.height, r.width) * Mathf::Rad2Deg;
    const float corners[4] = {ca, 180 - ca, 180 + ca, 360 - ca};

    Vertex2D fan[GraphicMesh::kMaxFan];
    uint32_t n = 0;
    auto add = [&](Vector2 p) { fan[n++] = {p, UvAt(r, p), color}; };
    add(r.center());
    add(EdgePoint(r, start));
    // Corners passed on the way, in sweep order: the distance from the start,
    // measured in the fill's direction, orders them.
    float passed[4];
    int count = 0;
    for (float corner : corners) {
        float d = Mathf::Repeat((corner - start) * dir, 360);
        if (d > 0 && d < sweep) passed[count++] = d;
    }
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j)
            std::swap(passed[j], passed[j - 1]);
    for (int i = 0; i < count; ++i) add(EdgePoint(r, start + dir * passed[i]));
    add(EdgePoint(r, start + dir * sweep));
    mesh.AddFan(texture, fan, n);
}

}  // namespace

void Image::Populate(GraphicMesh& mesh) const {
    const Rect& r = mesh.rect;
    const Texture* texture = sprite.get();
    Color c = mesh.Tint(color);
    float amount = fillAmount_;
    if (fillMethod == FillMethod::None || amount >= 1) {
        mesh.AddQuad(texture, r.min(), r.max(), {0, 0}, {1, 1}, c);
        return;
    }
    if (amount <= 0) return;
    Vector2 lo = r.min(), hi = r.max();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            CutAlongAxis(lo.x, hi.x, r.width * amount, fillOrigin == 1);
            break;
        case FillMethod::Vertical:
            CutAlongAxis(lo.y, hi.y, r.height * amount, fillOrigin == 1);
            break;
        case FillMethod::Radial360:
            RadialFill(*this, mesh, texture, c);
            return;
        case FillMethod::None:
            break;
    }
    Vector2 uvLo = UvAt(r, lo), uvHi = UvAt(r, hi);
    // UvAt gives v from the top: the lower corner has the larger v.
    mesh.AddQuad(texture, lo, hi, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, c);
}

}  // namespace zapper
