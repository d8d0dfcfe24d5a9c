#include "platform/render/Mesh.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zapper {

namespace {
// Rings of `segments` vertices from the top pole to the bottom one: a sphere
// of `radius`, its upper half lifted by `halfGap` and its lower half lowered
// by it (a capsule; 0 gives a sphere). A capsule's equator ring is doubled,
// once per half, so the straight side joins them.
MeshRef RoundShape(float radius, float halfGap, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2) & ~1;            // even, so a ring lies on the equator
    std::vector<std::pair<float, float>> rows;  // (height, ring radius)
    for (int r = 0; r <= rings; ++r) {
        float polar = Mathf::PI * float(r) / float(rings);
        float y = std::cos(polar) * radius, ringRadius = std::sin(polar) * radius;
        if (r < rings / 2)
            rows.push_back({y + halfGap, ringRadius});
        else if (r > rings / 2)
            rows.push_back({y - halfGap, ringRadius});
        else if (halfGap > 0)
            rows.insert(rows.end(), {{halfGap, ringRadius}, {-halfGap, ringRadius}});
        else
            rows.push_back({0, ringRadius});
    }
    auto m = std::make_shared<Mesh>();
    for (auto [y, ringRadius] : rows)
        for (int i = 0; i < segments; ++i) {
            float a = 2 * Mathf::PI * float(i) / float(segments);
            m->vertices.push_back({std::sin(a) * ringRadius, y, std::cos(a) * ringRadius});
        }
    const uint32_t n = uint32_t(segments);
    for (uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t a = r * n + i, b = r * n + (i + 1) % n;
            m->triangles.insert(m->triangles.end(), {a, a + n, b, b, a + n, b + n});
        }
    return m;
}
}  // namespace

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0], vertices[0]};
    for (const Vector3& v : vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

MeshRef Mesh::Cube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

MeshRef Mesh::Sphere(int segments, int rings) {
    MeshRef m = RoundShape(0.5f, 0, segments, rings);
    m->name = "Sphere";
    return m;
}

MeshRef Mesh::Capsule(int segments, int rings) {
    MeshRef m = RoundShape(0.5f, 0.5f, segments, rings);
    m->name = "Capsule";
    return m;
}

MeshRef Mesh::Plane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    m->vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    m->triangles = {0, 2, 1, 1, 2, 3};
    return m;
}

MeshRef AssetKind<Mesh>::Load(Assets&, const std::string& name) {
    if (name == "Cube") return Mesh::Cube();
    if (name == "Sphere") return Mesh::Sphere();
    if (name == "Capsule") return Mesh::Capsule();
    if (name == "Plane") return Mesh::Plane();
    return nullptr;
}

std::string AssetKind<Mesh>::Places(const Assets&, const std::string&) {
    return "no maker in code, and not one of the primitives Cube, Sphere, Capsule, Plane";
}

}  // namespace zapper
