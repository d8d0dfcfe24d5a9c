/*
 * Converts between screen pixels and canvas units and gives the canvas's rectangle. The sizes and
 * conversions derive from scaleFactor, which is worked out from the current screen size on each
 * call, so no cached value can go stale. Enabling and disabling enter the canvas in the current
 * world's UIModule and take it out again.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIModule.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Canvas, [](FieldList<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("screenMatchMode", &Canvas::screenMatchMode);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("fitSafeArea", &Canvas::fitSafeArea);
    f.Field("sortingOrder", &Canvas::sortingOrder);
});

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    // A size of zero or less has no usable ratio or logarithm, so it counts as unscaled.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    match = Mathf::Clamp01(match);
    float byWidth = std::log2(screen.x / reference.x);
    float byHeight = std::log2(screen.y / reference.y);
    // Ratios of 2 (width) and 0.5 (height) have logs 1 and -1; match 0.5 blends them to 0, a scale
    // of 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    if (mode == ScreenMatchMode::MatchWidthOrHeight)
        return ScaleFactorFor(screen, reference, match);
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 1080 × 2400 screen with a 1080 × 1920 reference gives min(1, 1.25) = 1, so the canvas
    // grows to 2400 units high.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor({float(Screen::width()), float(Screen::height())}, referenceResolution,
                          screenMatchMode, matchWidthOrHeight);
}

Rect Canvas::rect() const {
    const float s = scaleFactor();
    const float w = float(Screen::width()), h = float(Screen::height());
    if (!fitSafeArea) return {-w * 0.5f / s, -h * 0.5f / s, w / s, h / s};
    const Screen::PixelRect safe = Screen::safeArea();
    // Subtracting half the screen moves the origin to its centre, so an uneven safe area gives an
    // off-centre rectangle.
    return {(safe.x - w * 0.5f) / s, (safe.y - h * 0.5f) / s, safe.width / s, safe.height / s};
}

Vector2 Canvas::size() const {
    return rect().size();
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    return screenPoint * (1 / scaleFactor());
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    return canvasPoint * scaleFactor();
}

void Canvas::OnEnable() {
    if (World* world = World::CurrentOrNull()) UIModule::Of(*world).Register(*this);
}

void Canvas::OnDisable() {
    if (World* world = World::CurrentOrNull())
        if (UIModule* ui = world->GetModule<UIModule>()) ui->Unregister(*this);
}

}  // namespace zapper
