#include "platform/render/SkinnedMeshRenderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(SkinnedMeshRenderer, [](FieldList<SkinnedMeshRenderer>& f) {
    f.Field("mesh", &SkinnedMeshRenderer::mesh);
    f.Field("material", &SkinnedMeshRenderer::sharedMaterial);
});

}  // namespace zapper
