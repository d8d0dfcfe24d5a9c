#pragma once
// The shaders a material can use, found by name. There are two: "Standard"
// (lit) and "Unlit/Texture" (the texture as it is, no lighting). They live
// for the whole run, so a `const Shader*` may be kept anywhere.
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace zapper {

class Shader {
  public:
    // Null for any other name (names are compared exactly).
    static const Shader* Find(std::string_view name);

    const std::string& name() const { return name_; }
    bool lit() const { return lit_; }

    Shader(std::string name, bool lit) : name_(std::move(name)), lit_(lit) {}
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

  private:
    std::string name_;
    bool lit_;
};

// Scene JSON: a shader name, or null.
template <>
struct FieldCodec<const Shader*> {
    static void Read(const Json& j, const Shader*& v, LoadContext& ctx);
    static Json Write(const Shader* const& v) { return v ? Json(v->name()) : Json(nullptr); }
};

}  // namespace zapper
