#include "platform/render/Mesh.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zapper {

namespace {
// Turns every triangle so that it is wound clockwise seen from the side its
// vertices' normals face (in left-handed axes the cross product of two edges
// then points at the viewer).
void OrientByNormals(Mesh& m) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        Vector3 cross =
            Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (Vector3::Dot(cross, n) < 0) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
}

// Rings of `segments` + 1 vertices (the last repeats the first with u = 1,
// so the texture's seam is clean) from the top pole to the bottom one: a
// sphere of `radius`, its upper half lifted by `halfGap` and its lower half
// lowered by it (a capsule; 0 gives a sphere). A capsule's equator ring is
// doubled, once per half, so the straight side joins them. `inward` turns
// the normals (and so the drawn side) inside.
MeshRef RoundShape(float radius, float halfGap, int segments, int rings, bool inward = false) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2) & ~1;  // even, so a ring lies on the equator
    struct Row {
        float y, ringRadius, offset, v;
    };
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        float polar = Mathf::PI * float(r) / float(rings);
        float y = Mathf::Cos(polar) * radius, ringRadius = Mathf::Sin(polar) * radius;
        float v = float(r) / float(rings);
        if (r < rings / 2)
            rows.push_back({y, ringRadius, halfGap, v});
        else if (r > rings / 2)
            rows.push_back({y, ringRadius, -halfGap, v});
        else if (halfGap > 0)
            rows.insert(rows.end(), {{0, ringRadius, halfGap, v}, {0, ringRadius, -halfGap, v}});
        else
            rows.push_back({0, ringRadius, 0, v});
    }
    auto m = std::make_shared<Mesh>();
    const uint32_t n = uint32_t(segments) + 1;
    for (const Row& row : rows)
        for (uint32_t i = 0; i < n; ++i) {
            float u = float(i) / float(segments);
            float a = 2 * Mathf::PI * u;
            Vector3 onSphere{Mathf::Sin(a) * row.ringRadius, row.y, Mathf::Cos(a) * row.ringRadius};
            m->vertices.push_back(onSphere + Vector3(0, row.offset, 0));
            Vector3 normal = onSphere.Normalized();
            m->normals.push_back(inward ? -normal : normal);
            m->uv.push_back({u, row.v});
        }
    for (uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t a = r * n + i, b = a + 1;
            m->triangles.insert(m->triangles.end(), {a, a + n, b, b, a + n, b + n});
        }
    // Triangles at a pole have two vertices in one place; drop them so that
    // none is degenerate and the winding test below has an edge to go by.
    std::vector<uint32_t> kept;
    kept.reserve(m->triangles.size());
    for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
        const Vector3& p = m->vertices[m->triangles[t]];
        const Vector3& q = m->vertices[m->triangles[t + 1]];
        const Vector3& s = m->vertices[m->triangles[t + 2]];
        if (Vector3::Cross(q - p, s - p).SqrMagnitude() < 1e-14f) continue;
        kept.insert(kept.end(), m->triangles.begin() + long(t), m->triangles.begin() + long(t) + 3);
    }
    m->triangles = std::move(kept);
    OrientByNormals(*m);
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
    // Four vertices a face, so each face has its own normal and its own
    // whole picture. `right` and `up` span the face as seen from outside.
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards -z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    };
    for (const Face& f : faces) {
        auto base = uint32_t(m->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            m->vertices.push_back(f.normal * 0.5f + f.right * (c[0] * 0.5f) + f.up * (c[1] * 0.5f));
            m->normals.push_back(f.normal);
            m->uv.push_back({(c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        m->triangles.insert(m->triangles.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    OrientByNormals(*m);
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

MeshRef Mesh::SkySphere(int segments, int rings) {
    MeshRef m = RoundShape(0.5f, 0, segments, rings, true);
    m->name = "SkySphere";
    return m;
}

MeshRef Mesh::Plane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    m->vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    m->normals.assign(4, Vector3::up());
    m->uv = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    m->triangles = {0, 2, 1, 1, 2, 3};
    OrientByNormals(*m);
    return m;
}

MeshRef Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, Vector3::back());
    m->uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    OrientByNormals(*m);
    return m;
}

MeshRef AssetKind<Mesh>::Load(Assets&, const std::string& name) {
    if (name == "Cube") return Mesh::Cube();
    if (name == "Sphere") return Mesh::Sphere();
    if (name == "Capsule") return Mesh::Capsule();
    if (name == "Plane") return Mesh::Plane();
    if (name == "Quad") return Mesh::Quad();
    if (name == "SkySphere") return Mesh::SkySphere();
    return nullptr;
}

std::string AssetKind<Mesh>::Places(const Assets&, const std::string&) {
    return "no maker in code, and not one of the primitives Cube, Sphere, Capsule, Plane, Quad, "
           "SkySphere";
}

}  // namespace zapper
