/*
 * Keeps the current world's Renderer list in step with when this component is enabled, and skips
 * that quietly in a world that has no Renderer module.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(MeshRenderer, [](FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("material", &MeshRenderer::sharedMaterial);
});

void MeshRenderer::OnEnable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Remove(*this);
}

}  // namespace zapper
