#pragma once
// A material: the shader a surface is drawn with, its main texture and a
// colour. Named materials are assets of the world's store, shared by every
// renderer and field that names them; a renderer's `material()` is its own
// copy (see MeshRenderer).
//
// Scene JSON for a material field: a name, found among the world's
// materials, the makers registered in code and the files
// content/materials/NAME.json; or the material itself, inline:
//   { "shader": "Unlit/Texture", "texture": "Face_Ally", "color": [1, 1, 1, 1] }
// (every key optional; "name" too). A file holds the same object.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Assets.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace zapper {

class Material {
  public:
    std::string name;
    const Shader* shader = Shader::Find("Standard");  // null draws nothing
    TextureRef mainTexture;                           // null: plain colour
    Color color = Color::white();

    static std::shared_ptr<Material> Create(std::string name, const Shader* shader = nullptr,
                                            TextureRef mainTexture = nullptr);
    void SetTexture(TextureRef texture) { mainTexture = std::move(texture); }
    // A copy that belongs to one renderer, named "NAME (Instance)".
    std::shared_ptr<Material> Instance() const;
};

using MaterialRef = std::shared_ptr<Material>;

// A renderer's own copy of `shared`: made on the first call, and again once
// `shared` has been replaced; `own` remembers which copy is the renderer's.
// A renderer without a material gets a fresh default one.
Material& OwnMaterial(MaterialRef& shared, std::weak_ptr<Material>& own);

// Reads the inline form above; unknown keys and missing textures fail at `ctx`.
MaterialRef ReadMaterialObject(const Json& j, LoadContext& ctx);
Json WriteMaterialObject(const Material& m);

template <>
struct AssetKind<Material> {
    static constexpr const char* label = "material";
    static MaterialRef Load(Assets& assets, const std::string& name);
    static std::string Places(const Assets& assets, const std::string& name);
};

// Written by name when it is a material of the world's store, else inline.
template <>
struct FieldCodec<MaterialRef> {
    static void Read(const Json& j, MaterialRef& v, LoadContext& ctx);
    static Json Write(const MaterialRef& v);
};

}  // namespace zapper
