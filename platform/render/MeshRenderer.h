#pragma once
// Draws a mesh with a material. Render data only for now: nothing is drawn,
// but the game sets materials, shaders and textures on it as it would on a
// drawn one, and tests read them.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace zapper {

class MeshRenderer : public Component {
    ZAPPER_COMPONENT(MeshRenderer, Component)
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
