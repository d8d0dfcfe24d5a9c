/*
 * Lists the light's fields for scene data and has the light join the current world's Renderer when
 * enabled and leave it when disabled; without a Renderer both do nothing.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Light, [](FieldList<Light>& f) {
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("ambient", &Light::ambient);
});

void Light::OnEnable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Add(*this);
}

void Light::OnDisable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Remove(*this);
}

}  // namespace zapper
