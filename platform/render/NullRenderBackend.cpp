/*
 * Records a frame's draws and counts the batches they would need, with no GPU; BeginFrame resets
 * all but the running frame count.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderScale.h"

namespace zapper {

void NullRenderBackend::BeginFrame(const RenderFrame& f) {
    frame = f;
    meshes.clear();
    meshBatches = 0;
    screenCommands = 0;
    stats_ = {};
    stats_.sceneWidth = ScaledPixels(f.width, f.sceneScale);
    stats_.sceneHeight = ScaledPixels(f.height, f.sceneScale);
    ++frames;
}

void NullRenderBackend::DrawMeshes(const MeshDraw* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Only neighbours within one call are compared, so each non-empty call opens a new batch.
        if (i == 0 || !SameBatch(items[i - 1], items[i])) {
            ++meshBatches;
            ++stats_.drawCalls;
        }
        meshes.push_back(items[i]);
    }
}

void NullRenderBackend::DrawScreen(const DrawList2D& list) {
    screenCommands += int(list.commands.size());
    const Texture* texture = nullptr;
    // Each pass jumps to the index where the next batch starts.
    for (size_t first = 0; first < list.commands.size(); first = list.BatchEnd(first, texture))
        ++stats_.drawCalls;
}

}  // namespace zapper
