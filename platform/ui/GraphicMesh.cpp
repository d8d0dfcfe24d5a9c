/*
 * Turns own-space quads and fans into indexed triangles on the draw list, mapping each position
 * through toScreen first. Without a list both helpers do nothing.
 */
#include "platform/ui/GraphicMesh.h"

namespace zapper {

void GraphicMesh::AddQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin,
                          Vector2 uvMax, Color color) {
    if (!list) return;
    // uv v runs down from the top row, own-space y runs up: the top edge
    // (max.y) takes uvMin.y, as in DrawList2D::AddQuad.
    const Vertex2D vs[4] = {
        {toScreen.Apply({min.x, min.y}), {uvMin.x, uvMax.y}, color},
        {toScreen.Apply({max.x, min.y}), {uvMax.x, uvMax.y}, color},
        {toScreen.Apply({max.x, max.y}), {uvMax.x, uvMin.y}, color},
        {toScreen.Apply({min.x, max.y}), {uvMin.x, uvMin.y}, color},
    };
    // Two triangles that share the diagonal from the lower-left to the upper-right corner.
    const uint32_t is[6] = {0, 1, 2, 0, 2, 3};
    list->AddTriangles(texture, vs, 4, is, 6);
}

void GraphicMesh::AddFan(const Texture* texture, const Vertex2D* ownSpace, uint32_t count) {
    if (!list || count < 3) return;
    // Vertices past kMaxFan are dropped, because the arrays below have that fixed capacity.
    if (count > kMaxFan) count = kMaxFan;
    Vertex2D vs[kMaxFan];
    uint32_t is[(kMaxFan - 2) * 3];
    for (uint32_t i = 0; i < count; ++i) {
        vs[i] = ownSpace[i];
        vs[i].position = toScreen.Apply(ownSpace[i].position);
    }
    uint32_t n = 0;
    // Each step joins vertex 0 to the next edge: 5 vertices give (0,1,2), (0,2,3), (0,3,4).
    for (uint32_t i = 1; i + 1 < count; ++i) {
        is[n++] = 0;
        is[n++] = i;
        is[n++] = i + 1;
    }
    list->AddTriangles(texture, vs, count, is, n);
}

}  // namespace zapper
