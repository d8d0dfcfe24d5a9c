/*
 * Collects flat triangles into shared vertex and index arrays, with commands that each name a
 * texture and a run of indices. Quads go through AddTriangles, which merges commands as they are
 * appended; BatchEnd later groups the remaining ones for drawing without changing the list.
 */
#include "platform/render/DrawList2D.h"

#include <memory>

#include "platform/core/World.h"

namespace zapper {

DrawList2D& DrawList2D::Of(World& world) {
    if (auto* list = world.GetModule<DrawList2D>()) return *list;
    return world.AddModule(std::make_unique<DrawList2D>());
}

void DrawList2D::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

void DrawList2D::AddTriangles(const Texture* texture, const Vertex2D* vs, uint32_t vertexCount,
                              const uint32_t* is, uint32_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    auto base = static_cast<uint32_t>(vertices.size());
    auto first = static_cast<uint32_t>(indices.size());
    vertices.insert(vertices.end(), vs, vs + vertexCount);
    // Indices arrive relative to the caller's vertices: with 4 vertices already stored, index 2
    // becomes 6.
    for (uint32_t i = 0; i < indexCount; ++i) indices.push_back(base + is[i]);
    if (!commands.empty() && commands.back().texture == texture &&
        commands.back().firstIndex + commands.back().indexCount == first) {
        commands.back().indexCount += indexCount;
    } else {
        commands.push_back({texture, first, indexCount});
    }
}

// The caller must pass a valid command index. Contiguous commands plain, A, plain, B give 3 from
// 0, with texture A, and the next batch starts at B.
size_t DrawList2D::BatchEnd(size_t first, const Texture*& texture) const {
    texture = commands[first].texture;
    uint32_t next = commands[first].firstIndex + commands[first].indexCount;
    // The first command is taken unchecked, so the result is at least first + 1 and a loop over
    // batches always advances.
    size_t end = first + 1;
    for (; end < commands.size(); ++end) {
        const DrawCommand2D& c = commands[end];
        if (c.firstIndex != next || size_t(next) + c.indexCount > indices.size()) break;
        if (c.texture && texture && c.texture != texture) break;
        if (c.texture) texture = c.texture;
        next += c.indexCount;
    }
    return end;
}

void DrawList2D::AddQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin,
                         Vector2 uvMax, Color color) {
    // uv v runs down from the top row, screen y runs up: the top edge (max.y)
    // takes uvMin.y.
    const Vertex2D vs[4] = {
        {{min.x, min.y}, {uvMin.x, uvMax.y}, color},
        {{max.x, min.y}, {uvMax.x, uvMax.y}, color},
        {{max.x, max.y}, {uvMax.x, uvMin.y}, color},
        {{min.x, max.y}, {uvMin.x, uvMin.y}, color},
    };
    const uint32_t is[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, vs, 4, is, 6);
}

}  // namespace zapper
