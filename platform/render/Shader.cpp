/*
 * Resolves shader names to two function-local statics, made on the first lookup, so equal names
 * give the same pointer, and reads scene JSON through that same lookup.
 */
#include "platform/render/Shader.h"

namespace zapper {

const Shader* Shader::Find(std::string_view name) {
    static const Shader standard("Standard", true);
    static const Shader unlitTexture("Unlit/Texture", false);
    if (name == standard.name()) return &standard;
    if (name == unlitTexture.name()) return &unlitTexture;
    return nullptr;
}

void FieldCodec<const Shader*>::Read(const Json& j, const Shader*& v, LoadContext& ctx) {
    // Cleared first, so a JSON null leaves no shader instead of the previous one.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected a shader name or null, got " + j.dump());
    v = Shader::Find(j.get<std::string>());
    if (!v)
        ctx.Fail("unknown shader " + j.dump() + " (there are \"Standard\" and \"Unlit/Texture\")");
}

}  // namespace zapper
