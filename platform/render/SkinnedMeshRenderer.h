#pragma once
// The scene type "SkinnedMeshRenderer" (the robots' screens): a MeshRenderer
// with `skinned` set and nothing else of its own, so GetComponent of either
// type finds it.
#include "platform/render/MeshRenderer.h"

namespace zapper {

class SkinnedMeshRenderer final : public MeshRenderer {
    ZAPPER_COMPONENT(SkinnedMeshRenderer, MeshRenderer)
  public:
    SkinnedMeshRenderer() { skinned = true; }
};

}  // namespace zapper
