#include "platform/render/MeshRenderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(MeshRenderer, [](FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("material", &MeshRenderer::sharedMaterial);
});

}  // namespace zapper
