#pragma once
// A mesh: vertex positions and triangles, in the object's local space. Only
// the shape is kept (for bounds and, later, convex hulls of mesh colliders);
// nothing is drawn yet.
//
// Names: the world's meshes, the makers registered in code, and the
// primitives every world has: "Cube" (1 × 1 × 1), "Sphere" (diameter 1),
// "Capsule" (radius 0.5, height 2, along y) and "Plane" (10 × 10 in x and z,
// facing +y), all centred on the origin.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Assets.h"

namespace zapper {

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle

    // The smallest box holding every vertex; zero for an empty mesh.
    Bounds bounds() const;

    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Plane();
};

using MeshRef = std::shared_ptr<Mesh>;

template <>
struct AssetKind<Mesh> {
    static constexpr const char* label = "mesh";
    static MeshRef Load(Assets& assets, const std::string& name);  // the primitives
    static std::string Places(const Assets& assets, const std::string& name);
};

// Scene JSON: a mesh name, or null.
template <>
struct FieldCodec<MeshRef> {
    static void Read(const Json& j, MeshRef& v, LoadContext& ctx) { Assets::ReadByName(j, v, ctx); }
    static Json Write(const MeshRef& v) { return Assets::WriteByName(v); }
};

}  // namespace zapper
