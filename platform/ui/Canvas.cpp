#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIModule.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Canvas, [](FieldList<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortingOrder", &Canvas::sortingOrder);
});

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    match = Mathf::Clamp01(match);
    float byWidth = std::log2(screen.x / reference.x);
    float byHeight = std::log2(screen.y / reference.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor({float(Screen::width()), float(Screen::height())}, referenceResolution,
                          matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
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
