#pragma once
// Draws a mesh with a material, every frame while it is enabled on an active
// object, from the main camera (see Renderer).
//
// The robots' screens come in scenes as "SkinnedMeshRenderer": the same
// renderer with `skinned` set (SkinnedMeshRenderer.h). The game does not
// bend meshes, so the flag changes nothing in how it is drawn; it says what
// the content asked for.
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
    bool skinned = false;        // made as a SkinnedMeshRenderer

    // This renderer's own copy of its material, made from sharedMaterial on
    // the first call (and again after sharedMaterial is replaced): changes
    // to it touch this renderer only.
    Material& material() { return OwnMaterial(sharedMaterial, own_); }
    // Draws with `m` itself from now on, shared, without a copy.
    void SetMaterial(MaterialRef m) { sharedMaterial = std::move(m); }

    // Enabled on an active object: on the renderer's list.
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::weak_ptr<Material> own_;
};

}  // namespace zapper
