#pragma once
// A mesh: vertex positions, normals and texture coordinates, and triangles,
// in the object's local space. Bounds and mesh colliders read the positions;
// the renderer draws the lot.
//
// Triangles are wound clockwise seen from the side their normals face (the
// left-handed rule), and only that side is drawn. Texture coordinates run
// 0..1 with v = 0 at the picture's top row.
//
// Names: the world's meshes, the makers registered in code, and the
// primitives every world has, all centred on the origin:
//   "Cube"       1 × 1 × 1; each face shows the whole texture, upright
//   "Sphere"     diameter 1; the texture wraps once around y
//   "Capsule"    radius 0.5, height 2, along y
//   "Plane"      10 × 10 in x and z, facing +y
//   "Quad"       1 × 1 in x and y, facing -z (towards a camera looking at it along +z)
//   "SkySphere"  a sphere of diameter 1 seen from inside: scale it up around
//                the camera for a sky, with an "Unlit/Texture" material
//
// A maker or game code that edits a mesh after it was first drawn calls
// MarkChanged(), so the renderer uploads it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Assets.h"
#include "platform/render/GpuResource.h"

namespace zapper {

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;     // one per vertex, or empty (drawn facing the light)
    std::vector<Vector2> uv;          // one per vertex, or empty (all 0)
    std::vector<uint32_t> triangles;  // three vertex indices per triangle

    uint64_t version = 1;  // bumped by MarkChanged
    GpuSlot gpu;           // the renderer's copy

    void MarkChanged() { ++version; }

    // The smallest box holding every vertex; zero for an empty mesh.
    Bounds bounds() const;

    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Capsule(int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> SkySphere(int segments = 32, int rings = 16);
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
