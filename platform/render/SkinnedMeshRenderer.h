#pragma once
// Draws a mesh that bends with a skeleton (the robots' screens). Render data
// only for now, like MeshRenderer: the game sets the face texture on its
// material and tests read it. Bones come with the renderer.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace zapper {

class SkinnedMeshRenderer : public Component {
    ZAPPER_COMPONENT(SkinnedMeshRenderer, Component)
  public:
    MeshRef mesh;                // scene field "mesh"; null draws nothing
    MaterialRef sharedMaterial;  // scene field "material": the asset, shared with all who name it

    // This renderer's own copy of its material, made from sharedMaterial on
    // the first call (and again after sharedMaterial is replaced): changes
    // to it touch this renderer only.
    Material& material() { return OwnMaterial(sharedMaterial, own_); }
    // Draws with `m` itself from now on, shared, without a copy.
    void SetMaterial(MaterialRef m) { sharedMaterial = std::move(m); }

  private:
    std::weak_ptr<Material> own_;
};

}  // namespace zapper
