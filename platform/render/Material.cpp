/*
 * Makes materials in code, copies them for a single holder, and converts them to and from JSON. A
 * material in JSON is either a name, resolved through Assets, or an inline object; a named one may
 * come from a file under materials/, which goes through the same reader as the inline form.
 */
#include "platform/render/Material.h"

#include "platform/core/World.h"

namespace zapper {

MaterialRef Material::Create(std::string name, const Shader* shader, TextureRef mainTexture) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    // A null shader keeps the one a new Material starts with.
    if (shader) m->shader = shader;
    m->mainTexture = std::move(mainTexture);
    return m;
}

MaterialRef Material::Instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

// Copies on first use: `own` remembers the copy made for this holder, so later calls return it
// unchanged. Assigning another material to `shared` breaks the match, and the next call copies
// that one; null gets a fresh default.
Material& OwnMaterial(MaterialRef& shared, std::weak_ptr<Material>& own) {
    if (!shared || own.lock() != shared) {
        shared = shared ? shared->Instance() : Material::Create("Default-Material (Instance)");
        own = shared;
    }
    return *shared;
}

MaterialRef ReadMaterialObject(const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a material name, an inline material or null, got " + j.dump());
    auto m = std::make_shared<Material>();
    std::string outer = ctx.field;
    for (auto& [key, value] : j.items()) {
        // Extends the field path for error messages: "material" and key "color" give
        // "material.color".
        ctx.field = outer.empty() ? key : outer + "." + key;
        if (key == "name")
            FieldCodec<std::string>::Read(value, m->name, ctx);
        else if (key == "shader")
            FieldCodec<const Shader*>::Read(value, m->shader, ctx);
        else if (key == "texture")
            FieldCodec<TextureRef>::Read(value, m->mainTexture, ctx);
        else if (key == "color")
            FieldCodec<Color>::Read(value, m->color, ctx);
        else
            ctx.Fail("unknown material key (there are name, shader, texture and color)");
    }
    // The caller goes on using ctx, so its own path must be put back.
    ctx.field = outer;
    return m;
}

Json WriteMaterialObject(const Material& m) {
    return Json{{"name", m.name},
                {"shader", FieldCodec<const Shader*>::Write(m.shader)},
                {"texture", FieldCodec<TextureRef>::Write(m.mainTexture)},
                {"color", FieldCodec<Color>::Write(m.color)}};
}

MaterialRef AssetKind<Material>::Load(Assets& assets, const std::string& name) {
    if (!Assets::SafeName(name)) return nullptr;
    std::string relative = "materials/" + name + ".json";
    const Json* doc = assets.Document(relative);
    if (!doc) return nullptr;
    LoadContext ctx;
    ctx.file = assets.contentRoot() + "/" + relative;
    MaterialRef m = ReadMaterialObject(*doc, ctx);
    return m;
}

std::string AssetKind<Material>::Places(const Assets& assets, const std::string& name) {
    return "no maker in code and no file " + assets.contentRoot() + "/materials/" + name + ".json";
}

void FieldCodec<MaterialRef>::Read(const Json& j, MaterialRef& v, LoadContext& ctx) {
    if (j.is_object()) {
        v = ReadMaterialObject(j, ctx);
        return;
    }
    Assets::ReadByName(j, v, ctx);
}

Json FieldCodec<MaterialRef>::Write(const MaterialRef& v) {
    if (!v) return nullptr;
    World* world = World::CurrentOrNull();
    Assets* assets = world ? world->GetModule<Assets>() : nullptr;
    // Only a material that Assets holds can be found again by name; others, such as an Instance()
    // copy, are written out in full.
    if (assets && assets->Holds(v.get())) return v->name;
    return WriteMaterialObject(*v);
}

}  // namespace zapper
